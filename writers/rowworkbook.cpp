/*
 * Writes a data set's rows into a new workbook's one sheet: a title row, the column labels in row
 * 2, then the comments in row 3 when any comment is non-empty, then one sheet row per record from
 * the data set's current row to its end. Each value is taken as the field's edit text and turned
 * back into a typed cell by RowCellValue. A read failure ends the rows, but the book is still
 * saved and closed.
 */
#include "writers/rowworkbook.h"
#include "dbaccess/db_dataset.h"
#include "spreadsheet/zu_exceladv2.h"

namespace {

// The progress is reported every this many sheet rows.
constexpr int CnsEventRows = 1024;

} // namespace

QString RowFieldText(DbDataset &ArgDataset, int ArgField, std::string &ArgHold)
{
    // The returned view may point into ArgHold, so it is copied into the QString before ArgHold is
    // reused for the next field.
    const std::string_view text = RowEditText(ArgDataset.field(ArgField).dataType(), ArgDataset.currentCell(ArgField), ArgHold);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

RowWorkbookResult RowWriteWorkbook(DbDataset &ArgDataset, const RowWorkbookOptions &ArgOptions, const RowProgress &ArgProgress)
{
    RowWorkbookResult result;
    Zue_FileName = ArgOptions.File;
    Zue_Open(nullptr);
    Zue_BookCreate();
    Zue_ChangeOrMakeSheet(0, ArgOptions.TableText);
    Zue_SetSetMargin(15, 5, 15, 15);
    Zue_SetCellsValue(0, 0, QStringLiteral("Ledgrin"));
    Zue_SetCellsValue(0, 2, QStringLiteral("テーブル内容 "));
    Zue_SetCellsValue(0, 4, ArgOptions.TableText);
    const QString font = QStringLiteral("&\"ＭＳ ゴシック\"&8");
    Zue_SheetHeader(font, font, font);
    Zue_SheetFooter(font, font + QStringLiteral(" P.&P / &N"), font + QStringLiteral(" &A 印刷日：&D &T"));
    const int count = static_cast<int>(ArgOptions.Labels.size());
    for (int i = 0; i < count; ++i)
        Zue_SetCellsValue(2, i, ArgOptions.Labels[i]);
    Zue_SetAlignment(2, 0, 2, count - 1, phCenter);
    bool comments = false;
    for (int i = 0; i < count; ++i) {
        // QList::value gives an empty optional past the list's end, so fields without an entry get
        // no comment cell.
        if (const std::optional<QString> &comment = ArgOptions.Comments.value(i)) {
            Zue_SetCellsValue(3, i, *comment);
            comments = comments || !comment->isEmpty();
        }
    }
    if (comments)
        Zue_SetAlignment(3, 0, 3, count - 1, phCenter);
    try {
        std::string hold;
        for (int row = comments ? 4 : 3; !ArgDataset.eof(); ++row) {
            // Progress is asked only on sheet rows that are multiples of CnsEventRows (1024, 2048,
            // …); a false leaves that row and the data set's current record unwritten.
            if (row % CnsEventRows == 0 && !ArgProgress(row)) {
                result.Aborted = true;
                break;
            }
            for (int i = 0; i < count; ++i) {
                const DbField &field = ArgDataset.field(i);
                Zue_SetCellsValue(row, i, RowCellValue(field.dataType(), RowFieldText(ArgDataset, i, hold), field.isNull()));
            }
            ArgDataset.next();
        }
    } catch (const DbError &e) {
        result.ReadError = e.message();
    }
    // The book is saved even after an abort or a read error, keeping the rows already written.
    if (!Zue_BookSave())
        result.SaveError = Zue_LastError();
    Zue_Close();
    return result;
}
