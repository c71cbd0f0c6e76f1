/*
 * Runs the -K: job. It reads the copy-information file, requires two connection strings that are
 * present and differ as texts, then sets up the process and compares the two databases. A
 * comparison failure returns CheckDBFailed with a masked detail. Otherwise the report lines go to
 * standard output, each escaped, and each unreadable table goes to standard error. Unreadable
 * tables outrank differences in the exit status.
 */
#include "shell/checkdbcommand.h"
#include "copyengine/copyinfo.h"
#include "copyengine/dbcompare.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"
#include "shell/commandline.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int RunCheckDB(const QString &ArgFile, QTextStream &ArgOut, QTextStream &ArgErr)
{
    TCopySetup setup;
    QString error;
    if (!ReadCopyInfo(ArgFile, setup, error)) {
        ArgErr << QStringLiteral("*E:") << error << Qt::endl;
        return CheckDBFailed;
    }
    if (setup.SourceConnect.isEmpty() || setup.DestConnect.isEmpty()) {
        ArgErr << QStringLiteral("*E:ＤＢ接続文を確認") << Qt::endl;
        return CheckDBFailed;
    }
    if (setup.SourceConnect == setup.DestConnect) {
        ArgErr << QStringLiteral("*E:比較対処ＤＢ接続文が同じです") << Qt::endl;
        return CheckDBFailed;
    }
    // Set-up comes only after the file has passed its checks, so a bad file fails before any
    // global setting changes.
    PrepareCommandRun();

    DbConnection from;
    DbConnection to;
    from.setConnectionString(setup.SourceConnect);
    to.setConnectionString(setup.DestConnect);
    const TCompareReport report = CompareDatabases(from, to);
    if (!report.Failure.isEmpty()) {
        // The database's message may echo a connection string: its passwords stay hidden.
        const QString detail = MaskConnectPassword(MaskConnectPassword(report.Detail, setup.SourceConnect), setup.DestConnect);
        ArgErr << QStringLiteral("*E:") << report.Failure << QStringLiteral(": ") << detail << Qt::endl;
        return CheckDBFailed;
    }
    for (const QString &line : report.Lines)
        ArgOut << CommandLineText(line) << '\n';
    // Standard output is flushed before the unreadable-table messages go to standard error.
    ArgOut.flush();
    for (const QString &table : report.Unreadable)
        ArgErr << QStringLiteral("*E:表情報抽出で原因不明のエラー発生(") << CommandLineText(table) << QLatin1Char(')') << Qt::endl;
    // The report has been printed, yet any unreadable table still makes the run a failure.
    if (!report.Unreadable.isEmpty())
        return CheckDBFailed;
    return report.Differences > 0 ? CheckDBDiffers : CheckDBSame;
}

std::optional<int> CheckDBCommandMain(int argc, char *argv[])
{
    const std::optional<QString> file = CommandSwitch(CommandArguments(argc, argv), QStringLiteral("-K:"));
    if (!file)
        return std::nullopt;
    // No display is needed: a scheduled job has none.
    const QCoreApplication core(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCheckDB(*file, out, err);
}
