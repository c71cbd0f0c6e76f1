/*
 * Runs the -B: job. It reads a list of copy-information files and hands each to copyOne, which
 * returns a reason text or an empty one. copyOne checks the file's settings, opens and inspects
 * both tables through prepareSide, builds the column mapping, runs the copy and writes one timing
 * line. RunCopyBatch prefixes and reports each reason, goes on with the next file, and ends with
 * CopyBatchNoList, CopyBatchDone, or CopyBatchFailed with a summary count.
 */
#include "shell/copybatchcommand.h"
#include "copyengine/copyinfo.h"
#include "copyengine/copymapping.h"
#include "copyengine/copyrun.h"
#include "catalog/tablelist.h"
#include "catalog/tablestructure.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"
#include "shell/commandline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// Opens one side of a copy and reads its table's structure into ArgStructure; the reason when the
// table is not exactly there.
QString prepareSide(const QString &ArgCaption, const QString &ArgConnect, const QString &ArgTable,
                    DbConnection &ArgConnection, TTableStructure &ArgStructure,
                    const std::function<QString(const QString &)> &ArgMasked)
{
    // A failed connection becomes a returned reason, never an exception leaving the job, and its
    // message is masked.
    try {
        ArgConnection.setConnectionString(ArgConnect);
        ArgConnection.open();
    } catch (const DbError &e) {
        return QStringLiteral("%1に接続できません: %2").arg(ArgCaption, ArgMasked(e.message()));
    }
    const TTableList list = ReadTableList(ArgConnection);
    if (!list.Failure.isEmpty())
        return ArgCaption + QStringLiteral(": ") + list.Failure + QStringLiteral(": ") + ArgMasked(list.Detail);
    // Only the very table named: a batch never copies into whatever table happens to be near.
    if (std::none_of(list.Entries.begin(), list.Entries.end(),
                     [&](const TTableListEntry &entry) { return entry.Name == ArgTable; }))
        return QStringLiteral("%1の表がありません(%2)").arg(ArgCaption, ArgTable);
    ArgStructure = ReadTableStructure(ArgConnection, ArgTable);
    // A structure whose kind reads "ERROR" counts as unreadable, just as a reported failure does.
    if (!ArgStructure.Failure.isEmpty() || ArgStructure.KindText == QLatin1String("ERROR"))
        return QStringLiteral("表情報抽出で原因不明のエラー発生(") + ArgTable + QLatin1Char(')');
    return QString();
}

// Runs the copy of one copy-information file: the reason it was skipped or did not complete without
// an error, or an empty text. The copy's line goes to ArgErr.
QString copyOne(const QString &ArgFile, QTextStream &ArgErr)
{
    // A missing file is reported before any attempt to read it.
    if (!QFileInfo::exists(ArgFile))
        return QStringLiteral("ファイルがありません");
    TCopySetup setup;
    QString error;
    if (!ReadCopyInfo(ArgFile, setup, error))
        return error;
    if (setup.SourceConnect.isEmpty() || setup.DestConnect.isEmpty())
        return QStringLiteral("ＤＢ接続文を確認");
    if (setup.DestKind.isEmpty())
        return QStringLiteral("コピー先ＤＢタイプを確認");
    // The copy is refused only when both the connection and the table are the same; another table
    // of the same database is allowed.
    if (setup.SourceConnect == setup.DestConnect && setup.SourceTable == setup.DestTable)
        return QStringLiteral("入出ファイルが同じです");
    // A database's message may echo a connection string: its passwords stay hidden.
    const auto masked = [&](const QString &ArgText) {
        return MaskConnectPassword(MaskConnectPassword(ArgText, setup.SourceConnect), setup.DestConnect);
    };
    DbConnection source;
    DbConnection dest;
    TTableStructure sourceStructure;
    TTableStructure destStructure;
    QString reason = prepareSide(QStringLiteral("コピー元"), setup.SourceConnect, setup.SourceTable, source,
                                 sourceStructure, masked);
    if (reason.isEmpty())
        reason = prepareSide(QStringLiteral("コピー先"), setup.DestConnect, setup.DestTable, dest, destStructure, masked);
    if (!reason.isEmpty())
        return reason;

    TCopyJob job;
    job.Source = &source;
    job.Dest = &dest;
    job.SourceConnect = setup.SourceConnect;
    job.DestConnect = setup.DestConnect;
    job.SourceTable = setup.SourceTable;
    job.DestTable = setup.DestTable;
    job.DestKind = setup.DestKind;
    job.Condition = setup.Condition;
    job.Truncate = setup.Truncate;
    job.Mapping = BuildCopyMapping(sourceStructure.Rows, destStructure.Rows);
    for (const QStringList &line : std::as_const(setup.MappingLines))
        ApplyCopyMappingLine(job.Mapping, line);

    QElapsedTimer clock;
    clock.start();
    const TCopyResult result = RunCopy(job);
    // Milliseconds become seconds with one decimal: 12345 becomes "12.3".
    const QString seconds = QString::number(double(clock.elapsed()) / 1000.0, 'f', 1);
    // The line is written for every copy that ran, failed or not.
    ArgErr << QStringLiteral("%1: %2 → %3 %4 %5秒")
                  .arg(ArgFile, setup.SourceTable, setup.DestTable, CopyCountLine(result), seconds)
           << Qt::endl;
    if (!result.Failure.isEmpty())
        return result.Failure.mid(result.Failure.startsWith(QLatin1String("*E:")) ? 3 : 0)
             + (result.Detail.isEmpty() ? QString() : QStringLiteral(": ") + masked(result.Detail));
    if (result.Errors > 0)
        return QStringLiteral("%1件でエラー発生しています").arg(result.Errors);
    return QString();
}

} // namespace

int RunCopyBatch(const QString &ArgFile, QTextStream &ArgErr)
{
    QStringList files;
    QString error;
    if (!ReadCopyBatchList(ArgFile, files, error)) {
        ArgErr << QStringLiteral("*E:") << error << Qt::endl;
        return CopyBatchNoList;
    }
    // An unreadable list returns CopyBatchNoList before any process set-up.
    PrepareCommandRun();

    int failed = 0;
    // Every file is tried, whatever happened to the earlier ones.
    for (const QString &file : std::as_const(files)) {
        const QString reason = copyOne(file, ArgErr);
        if (reason.isEmpty())
            continue;
        ++failed;
        ArgErr << QStringLiteral("*E:") << reason << QStringLiteral(" (") << file << QLatin1Char(')') << Qt::endl;
    }
    if (failed == 0)
        return CopyBatchDone;
    // Example: with 5 files and 2 failures, the summary gives 5 and 2, and the exit is
    // CopyBatchFailed.
    ArgErr << QStringLiteral("*E:%1件中%2件のコピーがエラーなしで終わりませんでした").arg(files.size()).arg(failed)
           << Qt::endl;
    return CopyBatchFailed;
}

std::optional<int> CopyBatchCommandMain(int argc, char *argv[])
{
    const std::optional<QString> file = CommandSwitch(CommandArguments(argc, argv), QStringLiteral("-B:"));
    if (!file)
        return std::nullopt;
    // No display is needed: a scheduled job has none.
    const QCoreApplication core(argc, argv);
    QTextStream err(stderr);
    return RunCopyBatch(*file, err);
}
