/*
 * Runs the table-definition workbook job for the -S: switch: reads -S: and -C:, opens the
 * connection, lists its tables and hands them to WriteSpecWorkbook, mapping the failure of each
 * stage to its own exit code. Every message goes to standard error through printLine.
 */
#include "shell/speccommand.h"
#include "catalog/specworkbook.h"
#include "catalog/tablelist.h"
#include "common/zu_com09.h"
#include "dbaccess/db_connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

void printLine(const QString &ArgText)
{
    // Texts are converted to the local 8-bit encoding for the console.
    std::fprintf(stderr, "%s\n", ArgText.toLocal8Bit().constData());
}

// The value of switch ArgSwitch: the rest of its argument (the whole of it, however long), without
// one pair of enclosing double quotes; the last such argument counts.
QString switchValue(const QStringList &ArgArgs, const QString &ArgSwitch)
{
    QString value;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < ArgArgs.size(); ++i) {
        if (Zu_ArgSwitch(ArgArgs[i], ArgSwitch))
            value = Zu_DelDQ(ArgArgs[i].mid(ArgSwitch.size()));
    }
    return value;
}

} // namespace

bool SpecCommandAsked(const QStringList &ArgArgs)
{
    for (int i = 1; i < ArgArgs.size(); ++i) {
        if (Zu_ArgSwitch(ArgArgs[i], QStringLiteral("-S:")))
            return true;
    }
    return false;
}

int SpecCommandRun(const QStringList &ArgArgs)
{
    const QString file = switchValue(ArgArgs, QStringLiteral("-S:"));
    const QString connect = switchValue(ArgArgs, QStringLiteral("-C:"));
    // A switch given with nothing after it counts as missing, so both must carry a value.
    if (file.isEmpty() || connect.isEmpty()) {
        printLine(QStringLiteral("*E:使い方: ledgrin -S:出力ファイル.xlsx -C:\"接続文字列\""));
        return CnsSpecUsage;
    }
    // The ODBC driver names of the providers are kept in the work folder's program settings file.
    GComWrkPATH = ChosenWorkFolder();
    DbConnection::setSettingsFile(ProgramIniFile());

    DbConnection connection;
    try {
        connection.setConnectionString(connect);
        connection.open();
    } catch (const DbError &e) {
        printLine(QStringLiteral("*E:データベースに接続できません: ") + e.message());
        return CnsSpecNoConnect;
    }
    // Example: a connection string holding "Data Source=excel" counts as a workbook source, since
    // the match ignores case.
    const bool excel = connect.contains(QLatin1String("Source=Excel"), Qt::CaseInsensitive);
    const TTableList list = ReadTableList(connection, excel);
    // Failing to list the tables shares the exit code of failing to connect.
    if (!list.Failure.isEmpty()) {
        printLine(QStringLiteral("*E:表名を取得できませんでした") + (list.Detail.isEmpty() ? QString() : QStringLiteral(": ") + list.Detail));
        return CnsSpecNoConnect;
    }

    TSpecWorkbookJob job;
    job.File = QFileInfo(file).absoluteFilePath();
    job.Tables = list.Entries;
    job.Connect = &connection;
    job.Reader = SpecStructureReader(connection, true, true);
    job.Progress = printLine;
    const TSpecWorkbookResult result = WriteSpecWorkbook(job);
    // Tables that could not be read are reported but do not change the exit code; only a failed
    // save does.
    for (const QString &failure : result.Failures)
        printLine(QStringLiteral("*E:") + failure);
    if (!result.SaveError.isEmpty()) {
        printLine(result.SaveError);
        return CnsSpecNoWrite;
    }
    printLine(result.File);
    return CnsSpecOk;
}

std::optional<int> SpecCommandMain(int argc, char *argv[])
{
    QStringList args;
    // The arguments are scanned before any Qt application object exists, so they are decoded here;
    // the run itself uses QCoreApplication::arguments() once core exists.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!SpecCommandAsked(args))
        return std::nullopt;
    const QCoreApplication core(argc, argv);
    return SpecCommandRun(QCoreApplication::arguments());
}
