#include "writers/tabledefworkbook.h"
#include "common/zu_dates.h"
#include "common/zu_msg.h"
#include "common/zu_workenv.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/zu_query.h"
#include "spreadsheet/zu_exceladv2.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString CnsContentsSheet = QStringLiteral("表名一覧");
const QString CnsTitle = QStringLiteral("テーブル情報表示 Ver 0.98SA");
const QString CnsFooterFont = QStringLiteral("&\"ＭＳ ゴシック\"&8");
// Beside a contents row: what could not be read of that table.
constexpr int CnsMarkColumn = 4;
const QString CnsCountFailure = QStringLiteral("件数を取得できません");
// The first sheet row of the index lines; the structure's header row follows them after a blank row.
constexpr int CnsIndexRow = 5;
constexpr int CnsStructureGap = 2;

// The structure grid's columns that a table sheet shows, in the sheet's column order.
struct TSheetColumn {
    int GridColumn;
    const char16_t *Header;
    int Width;
    bool Number;
};
constexpr std::array<TSheetColumn, 7> CnsSheetColumns{{
    {CnsRetuNo, u"No", 5, true},
    {CnsRetuItemName, u"項目名", 20, false},
    {CnsRetuKata, u"型", 10, false},
    {CnsRetuIndex, u"Index", 6, false},
    {CnsRetuComment, u"コメント", 24, false},
    {CnsRetuKeta, u"桁数", 6, true},
    {CnsRetuDecimal, u"小数", 6, true},
}};
constexpr int CnsLastSheetColumn = int(CnsSheetColumns.size()) - 1;

// A grid cell as a number: its trimmed text as an integer, 0 when it is none.
int cellNumber(const QString &ArgText)
{
    bool ok = false;
    const int value = ArgText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void pageSetup(const QString &ArgLeft, const QString &ArgStamp)
{
    Zue_SetSetMargin(15, 5, 15, 15);
    Zue_SheetFooter(ArgLeft, CnsFooterFont + QStringLiteral("P &P/&N"),
                    CnsFooterFont + QStringLiteral("&A 作成日：") + ArgStamp);
}

void writeContentsHead()
{
    Zue_SetCellsValue(0, 0, QStringLiteral("Ledgrin"));
    Zue_SetCellsValue(0, 2, QStringLiteral("表仕様書 "));
    const QStringList heads{QStringLiteral("No"), QStringLiteral("表ＩＤ"), QStringLiteral("表名コメント"),
                            QStringLiteral("登録件数")};
    const std::array<int, 4> widths{6, 30, 30, 10};
    for (int col = 0; col < int(heads.size()); ++col) {
        Zue_SetCellsValue(1, col, heads[col]);
        Zue_SetColumnWidth(col, widths[size_t(col)]);
    }
    Zue_SetAlignment(1, 0, 1, 2, phCenter);
    Zue_SetLineX(1, 0, 1, 3, lsNormal);
}

void writeTableSheet(const TTableListEntry &ArgTable, const TTableDefInfo &ArgInfo, bool ArgTandoku)
{
    if (ArgTandoku)
        Zue_SetCellsValue(0, 0, CnsTitle);
    else
        Zue_SetCellsLink(0, 0, CnsContentsSheet, CnsTitle);
    // A structure that could not be read is marked: the sheet shows only what was read.
    if (!ArgInfo.Structure.Failure.isEmpty())
        Zue_SetCellsValue(1, 0, QStringLiteral("*E:") + ArgInfo.Structure.Failure);
    Zue_SetCellsValue(2, 0, QStringLiteral("表名："));
    Zue_SetCellsValue(2, 1, ArgTable.Name);
    Zue_SetCellsValue(2, 2, ArgTable.Second);
    Zue_SetCellsValue(4, 0, QStringLiteral("インデックス情報"));
    const QStringList &lines = ArgInfo.Indexes.Lines;
    for (int i = 0; i < int(lines.size()); ++i)
        Zue_SetCellsValue(CnsIndexRow + i, 1, lines[i]);

    const int head = CnsIndexRow + CnsStructureGap + int(lines.size());
    for (int col = 0; col <= CnsLastSheetColumn; ++col) {
        const TSheetColumn &column = CnsSheetColumns[size_t(col)];
        Zue_SetColumnWidth(col, column.Width);
        Zue_SetCellsValue(head, col, QString::fromUtf16(column.Header));
    }
    Zue_SetAlignment(head, 0, head, CnsLastSheetColumn, phCenter);
    const QList<TStructureRow> &rows = ArgInfo.Structure.Rows;
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int col = 0; col <= CnsLastSheetColumn; ++col) {
            const TSheetColumn &column = CnsSheetColumns[size_t(col)];
            const QString &text = rows[r][size_t(column.GridColumn)];
            Zue_SetCellsValue(head + 1 + r, col, column.Number ? QVariant(cellNumber(text)) : QVariant(text));
        }
    }
    Zue_SetLineX(head, 0, head + int(rows.size()), CnsLastSheetColumn, lsNormal);
}

// The table's name as the count statement writes it.
QString countedName(const DbConnection &ArgConnect, const TTableListEntry &ArgTable)
{
    const DbNameCase fold = DbNameCaseOf(ArgConnect.kind());
    QString name = DbSqlName(ArgTable.TableName(), fold);
    if (!ArgTable.Schema.isEmpty())
        name = DbSqlName(ArgTable.Schema, fold) + QLatin1Char('.') + name;
    return name;
}

// The table's row count; none when the statement fails.
std::optional<qint64> rowCount(DbConnection &ArgConnect, const TTableListEntry &ArgTable)
{
    DbDataset query(DbDataset::Query);
    query.setConnection(&ArgConnect);
    if (!Zu_QueryOpenADO(query, QStringLiteral("SELECT COUNT(*) AS KENSU FROM ") + countedName(ArgConnect, ArgTable)))
        return std::nullopt;
    try {
        bool ok = false;
        const qint64 count = query.eof() ? 0 : query.fieldByName(QStringLiteral("KENSU")).asString().toLongLong(&ok);
        if (ok)
            return count;
    } catch (const DbError &) {
    }
    return std::nullopt;
}

// Tables counted by one statement where the database counts many at once.
constexpr int CnsCountsAtOnce = 100;

// The row counts of the tables, in their order; none where a count fails. On PostgreSQL one statement
// counts a run of tables, each run whose statement fails table by table.
QList<std::optional<qint64>> rowCounts(DbConnection *ArgConnect, const QList<TTableListEntry> &ArgTables)
{
    QList<std::optional<qint64>> counts(ArgTables.size());
    if (!ArgConnect)
        return counts;
    const int step = ArgConnect->kind() == DbKind::Postgre ? CnsCountsAtOnce : 1;
    for (int from = 0; from < int(ArgTables.size()); from += step) {
        const int to = std::min(from + step, int(ArgTables.size()));
        if (step > 1) {
            QStringList parts;
            for (int i = from; i < to; ++i) {
                parts << QStringLiteral("SELECT %1 AS N, COUNT(*) AS KENSU FROM ").arg(i)
                        + countedName(*ArgConnect, ArgTables[i]);
            }
            DbDataset query(DbDataset::Query);
            query.setConnection(ArgConnect);
            // A run that fails is counted again table by table, where the failing one shows itself.
            const QScopedValueRollback<std::uint16_t> quiet(GVemraComWrk_Debug_Mode, 0);
            if (Zu_QueryOpenADO(query, parts.join(QStringLiteral(" UNION ALL ")))) {
                for (query.first(); !query.eof(); query.next()) {
                    counts[query.fieldByName(QStringLiteral("N")).asString().toInt()] =
                        query.fieldByName(QStringLiteral("KENSU")).asString().toLongLong();
                }
                continue;
            }
        }
        for (int i = from; i < to; ++i)
            counts[i] = rowCount(*ArgConnect, ArgTables[i]);
    }
    return counts;
}

// Rows 2 onwards of the contents sheet: every entry, linked to the sheet it was given. An entry
// whose structure (ArgMarks) or row count could not be read is marked beside its row, and a count
// that failed joins ArgResult's failures.
void writeContentsRows(const TTableDefWorkbookJob &ArgJob, const QStringList &ArgSheets, QStringList ArgMarks,
                       TTableDefWorkbookResult &ArgResult)
{
    const int count = int(ArgJob.Tables.size());
    const QList<std::optional<qint64>> counts = rowCounts(ArgJob.Connect, ArgJob.Tables);
    for (int i = 0; i < count; ++i) {
        const TTableListEntry &table = ArgJob.Tables[i];
        const int row = 2 + i;
        Zue_SetCellsValue(row, 0, i + 1);
        Zue_SetCellsLink(row, 1, ArgSheets[i].isEmpty() ? table.Name : ArgSheets[i], table.Name);
        Zue_SetCellsValue(row, 2, table.Second);
        if (counts[i]) {
            Zue_SetCellsValue(row, 3, *counts[i]);
        } else if (ArgJob.Connect) {
            ArgResult.Failures << table.Name + QStringLiteral(": ") + CnsCountFailure;
            ArgMarks[i] += (ArgMarks[i].isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("*E:") + CnsCountFailure;
        }
        Zue_SetCellsValue(row, CnsMarkColumn, ArgMarks[i]);
    }
    if (count > 0)
        Zue_SetFormat(2, 3, 1 + count, 3, QStringLiteral("#,##0_ "));
    Zue_SetLineX(1, 0, 1 + count, 3, lsNormal);
}

} // namespace

QString TableDefWorkbookDefaultFile()
{
    return GComWrkPATH + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral(".xlsx");
}

TTableDefWorkbookResult WriteTableDefWorkbook(const TTableDefWorkbookJob &ArgJob)
{
    TTableDefWorkbookResult result;
    const auto progress = [&](const QString &ArgText) {
        if (ArgJob.Progress)
            ArgJob.Progress(ArgText);
    };
    progress(QStringLiteral("エクセルファイルを生成中"));
    Zue_FileName = ArgJob.File.isEmpty() ? TableDefWorkbookDefaultFile() : ArgJob.File;
    Zue_Open(nullptr);
    const auto closeBook = qScopeGuard([] { Zue_Close(); });
    Zue_BookCreate();
    result.File = Zue_FileName;
    // "&" opens a code in a footer; the path's own ones are doubled to print as they are.
    const QString footerLeft = CnsFooterFont + QString(Zue_FileName).replace(QLatin1Char('&'), QLatin1String("&&"));
    const QString stamp = Zu_FormatDateTime(Zu_Now(), Zu_GetConst(QStringLiteral("GVemraComCns_YYMMDDOHHMMSS")));

    int page = 0;
    if (!ArgJob.Tandoku) {
        // A whole database's tables: each sheet goes to the file as soon as it is written.
        Zue_WriteSheetsAsDone();
        Zue_ChangeOrMakeSheet(page++, CnsContentsSheet);
        pageSetup(footerLeft, stamp);
        writeContentsHead();
    }
    const int count = int(ArgJob.Tables.size());
    // The name each entry's sheet was given, empty for an entry without a sheet; the mark of a
    // structure that could not be read.
    QStringList sheets(count);
    QStringList marks(count);
    for (int i = 0; i < count; ++i) {
        progress(QStringLiteral("エクセルファイルを生成中(%1/%2)").arg(i + 1).arg(count));
        if (ArgJob.Tandoku && i != ArgJob.Chosen)
            continue;
        const TTableListEntry &table = ArgJob.Tables[i];
        TTableDefInfo info;
        try {
            info = ArgJob.Reader(table);
        } catch (const DbError &e) {
            info.Structure.Failure = e.message();
        }
        if (!info.Structure.Failure.isEmpty()) {
            result.Failures << table.Name + QStringLiteral(": ") + info.Structure.Failure;
            marks[i] = QStringLiteral("*E:") + info.Structure.Failure;
        }
        Zue_ChangeOrMakeSheet(page++, table.Name);
        sheets[i] = Zue_SheetName();
        pageSetup(footerLeft, stamp);
        writeTableSheet(table, info, ArgJob.Tandoku);
        if (!Zue_SheetDone()) {
            result.SaveError = Zue_LastError();
            return result;
        }
        ++result.TableSheets;
        if (ArgJob.Aborted && ArgJob.Aborted()) {
            result.Aborted = true;
            break;
        }
    }
    if (!ArgJob.Tandoku) {
        Zue_ChangeSheet(CnsContentsSheet);
        writeContentsRows(ArgJob, sheets, marks, result);
    }
    if (!Zue_BookSave()) {
        result.SaveError = Zue_LastError();
        return result;
    }
    progress(QStringLiteral("エクセルファイルを生成完了"));
    return result;
}
