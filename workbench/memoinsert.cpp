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
    const QString value = ArgNow.toString(ArgWithTime ? QStringLiteral("yyyy/MM/dd HH:mm:ss") : QStringLiteral("yyyy/MM/dd"));
    const QString pattern = ArgWithTime ? QStringLiteral("YYYY/MM/DD HH24:MI:SS") : QStringLiteral("YYYY/MM/DD");
    if (ArgDBType == QLatin1String("ORACLE") || ArgDBType == QLatin1String("POSTGRE")) {
        // PostgreSQL's TO_DATE yields a date and drops the clock time: a date and time needs TO_TIMESTAMP.
        const QString function = ArgWithTime && ArgDBType == QLatin1String("POSTGRE") ? QStringLiteral("TO_TIMESTAMP")
                                                                                       : QStringLiteral("TO_DATE");
        return QStringLiteral(" %1( '%2','%3' )").arg(function, value, pattern);
    }
    if (ArgDBType == QLatin1String("SQLSERVER"))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    if (ArgDBType == QLatin1String("ACCESS"))
        return QLatin1Char('#') + value + QLatin1Char('#');
    return value;
}
