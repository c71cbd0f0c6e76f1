#pragma once
// Values as SQL literals in the dialect of the target database.
// Value type codes: "CH" text, "NU" number, "DA" date, "DT" date and time, "TI" time, "BL" boolean.
#include <QString>

// ArgDBType: "MSACCESS", "PARADOX", "POSTGRESQL", "SQLITE"; anything else is Oracle;
// empty: the default database type GVemraComWrk_DBType1.
QString Zu_SqlAddSepa(const QString &ArgDBType, const QString &ArgType, const QString &ArgStr);
QString Zu_OraSqlAddSepa(const QString &ArgType, const QString &ArgStr);
QString Zu_AccSqlAddSepa(const QString &ArgType, const QString &ArgStr);
QString Zu_PostSqlAddSepa(const QString &ArgType, const QString &ArgStr);
QString Zu_ParaSqlAddSepa(const QString &ArgType, const QString &ArgStr);
QString Zu_SqliteSqlAddSepa(const QString &ArgType, const QString &ArgStr);
