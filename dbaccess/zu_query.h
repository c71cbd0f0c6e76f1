#pragma once
// The query runner: every statement outside the main grid goes through these routines, which turn
// the data-access layer's failures into a false result.
#include "dbaccess/db_dataset.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Rows affected by the last statement run through Zu_QueryExecADO or Zu_QueryOpenADO2B.
extern std::int32_t GVemraComWrk_QueryExRet;
// The data-access layer's message for the last failure of Zu_QueryOpenADO or Zu_QueryExecADO, for a
// window that reports it; emptied when either succeeds.
extern QString GVemraComWrk_QueryErrMsg;

// The kind tag of the database behind the query (its connection's kind, or its own string's):
// 1 PostgreSQL, 2 SQL Server, 3 Access, 0 Oracle and every other kind.
int Zu_QueryKindTag(const DbDataset &ArgQuery);

bool Zu_QueryOpenADO(DbDataset &ArgQuery, const QString &ArgSql);
bool Zu_QueryExecADO(DbDataset &ArgQuery, const QString &ArgSql);
bool Zu_QueryExecNoCheckADO(DbDataset &ArgQuery, const QString &ArgSql);
// ArgParm: "NAME:TYPE,..." with the types INT..., NUMBER or CURRENCY, DATE/DATETIME/TIMESTAMP, else text.
bool Zu_QueryOpenADO2A(DbDataset &ArgQuery, const QString &ArgSql, const QString &ArgParm);
bool Zu_QueryOpenADO2B(DbDataset &ArgQuery, const QStringList &ArgKeys, const QStringList &ArgItems,
                       int ArgErrOption);
bool Zu_QueryExecAdo2(DbDataset &ArgQuery, const QStringList &ArgKeys, const QStringList &ArgItems,
                      int ArgErrOption);
bool Zu_DropTableOraNoCheckADO(DbDataset &ArgQuery, const QString &ArgID);
