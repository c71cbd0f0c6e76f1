/*
 * Builds the SQL literal of ArgNow, with or without the clock time, in the form the named database
 * type reads, and gives the bare text for any other type.
 */
#include "workbench/fmemo.h"

#include <QDateTime>

QString MemoDateLiteral(const QString &ArgDBType, const QDateTime &ArgNow, bool ArgWithTime)
{
    if (ArgDBType == QLatin1String("SQLITE")) {
        // SQLite's date functions read ISO text.
        return QLatin1Char('\'') + ArgNow.toString(ArgWithTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                 : QStringLiteral("yyyy-MM-dd"))
            + QLatin1Char('\'');
    }
    // Every type but SQLite gets slash-separated dates and a 24-hour clock, and the pattern gives
    // the conversion function that layout.
    const QString value = ArgNow.toString(ArgWithTime ? QStringLiteral("yyyy/MM/dd HH:mm:ss") : QStringLiteral("yyyy/MM/dd"));
    const QString pattern = ArgWithTime ? QStringLiteral("YYYY/MM/DD HH24:MI:SS") : QStringLiteral("YYYY/MM/DD");
    // PostgreSQL's TO_DATE drops the clock time, so PostgreSQL gets TO_TIMESTAMP.
    if (ArgDBType == QLatin1String("POSTGRE"))
        return QStringLiteral(" TO_TIMESTAMP( '%1','%2' )").arg(value, pattern);
    if (ArgDBType == QLatin1String("ORACLE"))
        return QStringLiteral(" TO_DATE( '%1','%2' )").arg(value, pattern);
    if (ArgDBType == QLatin1String("SQLSERVER"))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    if (ArgDBType == QLatin1String("ACCESS"))
        return QLatin1Char('#') + value + QLatin1Char('#');
    return value;
}
