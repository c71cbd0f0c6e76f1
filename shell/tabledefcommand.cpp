/*
 * Same pipeline as the spec command, but switch parsing and run setup come from the shared
 * command-line helpers, and an incomplete workbook gets its own exit code. Exit codes: 1 usage, 2
 * no connection or no table list, 3 save failed, 4 saved with unreadable tables.
 */
#include "shell/tabledefcommand.h"
#include "writers/tabledefworkbook.h"
#include "catalog/tablelist.h"
#include "dbaccess/db_connection.h"
#include "shell/commandline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

void printLine(const QString &ArgText)
{
    std::fprintf(stderr, "%s\n", ArgText.toLocal8Bit().constData());
}

} // namespace

int TableDefCommandRun(const QStringList &ArgArgs)
{
    // A missing switch becomes an empty text, which the check below treats as a usage error.
    const QString file = CommandSwitch(ArgArgs, QStringLiteral("-S:")).value_or(QString());
    const QString connect = CommandSwitch(ArgArgs, QStringLiteral("-C:")).value_or(QString());
    if (file.isEmpty() || connect.isEmpty()) {
        printLine(QStringLiteral("*E:使い方: ledgrin -S:出力ファイル.xlsx -C:\"接続文字列\""));
        return CnsTableDefUsage;
    }
    PrepareCommandRun();

    DbConnection connection;
    try {
        connection.setConnectionString(connect);
        connection.open();
    } catch (const DbError &e) {
        printLine(QStringLiteral("*E:データベースに接続できません: ") + e.message());
        return CnsTableDefNoConnect;
    }
    const bool excel = connect.contains(QLatin1String("Source=Excel"), Qt::CaseInsensitive);
    const TTableList list = ReadTableList(connection, excel);
    if (!list.Failure.isEmpty()) {
        printLine(QStringLiteral("*E:表名を取得できませんでした") + (list.Detail.isEmpty() ? QString() : QStringLiteral(": ") + list.Detail));
        return CnsTableDefNoConnect;
    }

    TTableDefWorkbookJob job;
    job.File = QFileInfo(file).absoluteFilePath();
    job.Tables = list.Entries;
    job.Connect = &connection;
    job.Reader = TableDefStructureReader(connection, true, true);
    job.Progress = printLine;
    const TTableDefWorkbookResult result = WriteTableDefWorkbook(job);
    for (const QString &failure : result.Failures)
        printLine(QStringLiteral("*E:") + CommandLineText(failure));
    if (!result.SaveError.isEmpty()) {
        printLine(result.SaveError);
        return CnsTableDefNoWrite;
    }
    printLine(result.File);
    // The path is printed first, so a caller sees the written file even when the exit code is 4;
    // example: two unreadable tables give the count 2 and exit 4.
    if (!result.Failures.isEmpty()) {
        printLine(QStringLiteral("*E:表の構造または件数を読めなかったところが%1件あります(上記)。ワークブックには印を付けてあります")
                      .arg(result.Failures.size()));
        return CnsTableDefIncomplete;
    }
    return CnsTableDefOk;
}

std::optional<int> TableDefCommandMain(int argc, char *argv[])
{
    // Without -S: main goes on to the next job or the windows; the Qt application object is made
    // only when this job runs.
    if (!CommandSwitch(CommandArguments(argc, argv), QStringLiteral("-S:")))
        return std::nullopt;
    const QCoreApplication core(argc, argv);
    return TableDefCommandRun(QCoreApplication::arguments());
}
