/*
 * Holds one workbook in file-level state and acts on it through free functions that all reach it
 * via openBook or openSheet, so any call before Zue_BookCreate or after Zue_BookSave or Zue_Close
 * does nothing or returns false, and the cell and layout routines also refuse a sheet already
 * written. Cell routines turn QVariant values into numbers, Excel day numbers or texts on the
 * current sheet; rectangle routines clip the rectangle and hand one style change to the book.
 * Zue_BookSave and Zue_SheetDone leave failure texts in lastError for Zue_LastError.
 */
#include "spreadsheet/zu_exceladv2.h"

#include "spreadsheet/zue_pagetext.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>

std::unique_ptr<ZueWorkBook> Zue_WorkBook;
QString Zue_FileName;
bool Zue_OpenFlg = false;
QString Zue_DefFontName;
double Zue_DefFontSize = 0;

namespace {

// Shared by Zue_BookSave and Zue_SheetDone; only a successful save clears it.
QString lastError;

// Largest magnitude up to which every integer is exact in a workbook's numbers.
constexpr qint64 CnsExactIntMax = qint64(1) << 53;
constexpr int CnsWidthMin = 1;
constexpr int CnsWidthMax = 50;
// The highest border style Excel knows.
constexpr int CnsLineStyleMax = 13;

ZueWorkBook *openBook()
{
    // A writer that exists but holds no created book counts as closed, so every routine below
    // fails quietly before Zue_BookCreate or after Zue_BookSave.
    return Zue_WorkBook && Zue_WorkBook->isOpen() ? Zue_WorkBook.get() : nullptr;
}

// The current sheet while it takes changes: not once it is written.
ZueSheet *openSheet()
{
    ZueWorkBook *book = openBook();
    return book && !book->current().written() ? &book->current() : nullptr;
}

bool insideSheet(int ArgRow, int ArgCol)
{
    // Both limits are exclusive: row CnsZueMaxRows already lies outside.
    return ArgRow >= 0 && ArgRow < CnsZueMaxRows && ArgCol >= 0 && ArgCol < CnsZueMaxCols;
}

// The day number Excel gives the date; none for dates it cannot show (before 1900).
std::optional<double> excelDay(QDate ArgDate)
{
    static const QDate first(1900, 1, 1);
    static const QDate afterFalseLeapDay(1900, 3, 1);
    static const QDate epoch(1899, 12, 30);
    if (!ArgDate.isValid() || ArgDate < first || ArgDate.year() > 9999)
        return std::nullopt;
    // Worked: 1 March 1900 is 61 days after the epoch and stays 61; 1 January 1900 is 2 days after
    // it, and minus 1 gives Excel's day 1.
    double days = double(epoch.daysTo(ArgDate));
    // Excel counts a 29 February 1900 that never was, so its earlier days are one lower.
    if (ArgDate < afterFalseLeapDay)
        days -= 1;
    return days;
}

double dayFraction(QTime ArgTime)
{
    // Example: 12:00 is 43200000 ms, half of 86400000, giving 0.5.
    return ArgTime.msecsSinceStartOfDay() / 86400000.0;
}

// Applies a style change to the rectangle of the current sheet.
void restyle(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, const std::function<void(ZueStyle &)> &ArgChange)
{
    // A rectangle wholly outside the sheet gives no clipped result, and nothing changes.
    const auto rect = ZueClipRect(ArgStRow, ArgStCol, ArgEndRow, ArgEndCol);
    if (openSheet() && rect)
        Zue_WorkBook->restyle(*rect, ArgChange);
}

} // namespace

void Zue_Open(QObject *AOwner)
{
    Q_UNUSED(AOwner);
    // Replacing the unique_ptr destroys an earlier writer together with any book it still held,
    // unsaved.
    Zue_WorkBook = std::make_unique<ZueWorkBook>();
    Zue_OpenFlg = false;
}

QString Zue_XlsxFileName(const QString &ArgFileName)
{
    // Examples: "a.XLS" becomes "a.xlsx", "a.xlsx" stays, "a.csv" becomes "a.csv.xlsx".
    if (ArgFileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return ArgFileName;
    if (ArgFileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return ArgFileName.chopped(4) + QLatin1String(".xlsx");
    return ArgFileName + QLatin1String(".xlsx");
}

void Zue_BookCreate()
{
    // Does nothing before Zue_Open, leaving Zue_OpenFlg false.
    if (!Zue_WorkBook)
        return;
    Zue_FileName = Zue_XlsxFileName(Zue_FileName);
    Zue_WorkBook->create(Zue_FileName, Zue_DefFontName, Zue_DefFontSize);
    Zue_OpenFlg = true;
}

bool Zue_ChangeOrMakeSheet(int ArgPage, const QString &ArgSheetName)
{
    ZueWorkBook *book = openBook();
    if (!book || ArgPage < 0)
        return false;
    // Any page at or past the sheet count adds a single sheet at the end: page 5 of a two-sheet
    // book becomes the third sheet.
    if (ArgPage < book->sheetCount()) {
        book->select(ArgPage);
        return Zue_SetSheetName(ArgSheetName);
    }
    return Zue_MakeSheet(ArgSheetName);
}

bool Zue_ChangeSheet(const QString &ArgSheet)
{
    ZueWorkBook *book = openBook();
    // With no book the index is -1, so the return below comes before book is used.
    const int index = book ? book->findSheet(ArgSheet) : -1;
    if (index < 0)
        return false;
    book->select(index);
    return true;
}

bool Zue_SetSheetName(const QString &ArgSheet)
{
    ZueWorkBook *book = openBook();
    return book && book->renameCurrent(ArgSheet);
}

bool Zue_MakeSheet(const QString &ArgSheet)
{
    ZueWorkBook *book = openBook();
    if (!book)
        return false;
    book->addSheet(ArgSheet);
    return true;
}

QString Zue_SheetName()
{
    ZueWorkBook *book = openBook();
    return book ? book->current().name : QString();
}

bool Zue_SetCellsValue(int ArgRow, int ArgCol, const QVariant &ArgValue)
{
    ZueSheet *open = openSheet();
    if (!open || !insideSheet(ArgRow, ArgCol))
        return false;
    ZueSheet &sheet = *open;
    std::optional<double> number;
    ZueKind kind = ZueKind::Number;
    // Each case either fills number and the kind that styles it, or leaves number empty, which
    // sends the value on to the null or text branch below.
    switch (ArgValue.typeId()) {
    case QMetaType::Bool:
        sheet.setBool(ArgRow, ArgCol, ArgValue.toBool());
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Example: 2^53 + 1 fails this bound and is written as text.
        if (const qint64 value = ArgValue.toLongLong(); value >= -CnsExactIntMax && value <= CnsExactIntMax)
            number = double(value);
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (const quint64 value = ArgValue.toULongLong(); value <= quint64(CnsExactIntMax))
            number = double(value);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (const double value = ArgValue.toDouble(); std::isfinite(value))
            number = value;
        break;
    case QMetaType::QDate:
        number = excelDay(ArgValue.toDate());
        kind = ZueKind::Date;
        break;
    case QMetaType::QDateTime: {
        const QDateTime value = ArgValue.toDateTime();
        // A date before 1900 leaves number empty, so the whole date-time goes in as text.
        if (const auto day = excelDay(value.date()))
            number = *day + dayFraction(value.time());
        kind = ZueKind::DateTime;
        break;
    }
    case QMetaType::QTime:
        if (const QTime value = ArgValue.toTime(); value.isValid())
            number = dayFraction(value);
        kind = ZueKind::Time;
        break;
    default:
        break;
    }
    // Booleans returned above; a value that is neither a number nor null is stored as its
    // toString() text.
    if (number)
        sheet.setNumber(ArgRow, ArgCol, *number, kind);
    else if (ArgValue.isNull())
        sheet.clearValue(ArgRow, ArgCol);
    else
        sheet.setText(ArgRow, ArgCol, ArgValue.toString());
    return true;
}

bool Zue_SetCellsFormula(int ArgRow, int ArgCol, const QString &ArgFormula)
{
    ZueSheet *sheet = openSheet();
    if (!sheet || !insideSheet(ArgRow, ArgCol))
        return false;
    sheet->setText(ArgRow, ArgCol, ArgFormula, ZueKind::Formula);
    return true;
}

bool Zue_SetCellsLink(int ArgRow, int ArgCol, const QString &ArgSheet, const QString &ArgCaption)
{
    ZueWorkBook *book = openBook();
    if (!book)
        return false;
    // A text constant in a formula holds at most 255 characters.
    constexpr int CnsFormulaTextMax = 255;
    QString caption = ArgCaption.left(CnsFormulaTextMax);
    // Cutting at 255 may split a surrogate pair; dropping the lone high half keeps the caption
    // valid UTF-16.
    if (caption.size() > 0 && caption.back().isHighSurrogate())
        caption.chop(1);
    // Inside the link a sheet name stands in single quotes; the whole target, like the caption, is a
    // text constant in double quotes.
    QString target = QStringLiteral("#'%1'!A1").arg(book->linkSheetName(ArgSheet).replace(u'\'', QLatin1String("''")));
    target.replace(u'"', QLatin1String("\"\""));
    caption.replace(u'"', QLatin1String("\"\""));
    return Zue_SetCellsFormula(ArgRow, ArgCol, QStringLiteral("=HYPERLINK(\"%1\",\"%2\")").arg(target, caption));
}

void Zue_SetColumnWidth(int ArgCol, int ArgMojiSu)
{
    ZueSheet *sheet = openSheet();
    // Only the column is checked; example: a width of 80 becomes 50, and 0 becomes 1.
    if (sheet && insideSheet(0, ArgCol))
        sheet->colWidths[ArgCol] = std::clamp(ArgMojiSu, CnsWidthMin, CnsWidthMax);
}

void Zue_SetFormat(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, const QString &ArgFormat)
{
    ZueWorkBook *book = openBook();
    if (!book)
        return;
    // The format's index is looked up once for all cells, before the rectangle is clipped.
    const std::uint32_t numFmt = book->styles().numFmtIndex(ArgFormat);
    restyle(ArgStRow, ArgStCol, ArgEndRow, ArgEndCol, [numFmt](ZueStyle &style) { style.numFmt = numFmt; });
}

void Zue_SetLineX(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, int ArgLine)
{
    // Example: lsNormal is 1 << 24, giving style 1, thin solid; styles above 13 leave the cells
    // unchanged, and the colour byte is not read.
    const int lineStyle = (ArgLine >> 24) & 0xFF;
    if (lineStyle > CnsLineStyleMax)
        return;
    const auto line = std::uint8_t(lineStyle);
    restyle(ArgStRow, ArgStCol, ArgEndRow, ArgEndCol, [line](ZueStyle &style) {
        style.top = style.bottom = style.left = style.right = line;
    });
}

void Zue_SetAlignment(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, int ArgMode)
{
    static constexpr ZueAlign aligns[] = {ZueAlign::General, ZueAlign::Left, ZueAlign::Center, ZueAlign::Right};
    constexpr int CnsFirstMode = 20;
    // Example: phCenter (22) gives index 2, Center.
    const int index = ArgMode - CnsFirstMode;
    if (index < 0 || index >= int(std::size(aligns)))
        return;
    const ZueAlign align = aligns[index];
    restyle(ArgStRow, ArgStCol, ArgEndRow, ArgEndCol, [align](ZueStyle &style) { style.align = align; });
}

void Zue_SetSetMargin(int ArgLeft, int ArgRight, int ArgTop, int ArgBottom)
{
    if (ZueSheet *sheet = openSheet())
        sheet->margins = std::array<int, 4>{ArgLeft, ArgRight, ArgTop, ArgBottom};
}

void Zue_SheetHeader(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight)
{
    if (ZueSheet *sheet = openSheet())
        sheet->header = Zue_PageText(ArgLeft, ArgCenter, ArgRight);
}

void Zue_SheetFooter(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight)
{
    if (ZueSheet *sheet = openSheet())
        sheet->footer = Zue_PageText(ArgLeft, ArgCenter, ArgRight);
}

bool Zue_BookSave()
{
    ZueWorkBook *book = openBook();
    if (!book) {
        lastError = QStringLiteral("*E:保存するワークブックがありません。");
        return false;
    }
    QString reason;
    const bool saved = book->save(reason);
    // The book is discarded and Zue_OpenFlg cleared whether or not the save worked, so a failed
    // book cannot be saved again.
    lastError = saved ? QString() : QStringLiteral("*E:ワークブックを保存できません。%1 (%2)").arg(book->fileName(), reason);
    book->discard();
    Zue_OpenFlg = false;
    return saved;
}

void Zue_WriteSheetsAsDone()
{
    if (ZueWorkBook *book = openBook())
        book->writeSheetsAsDone();
}

bool Zue_SheetDone()
{
    ZueWorkBook *book = openBook();
    if (!book)
        return false;
    QString reason;
    // On success lastError keeps whatever an earlier failure left there.
    if (book->sheetDone(reason))
        return true;
    lastError = QStringLiteral("*E:ワークブックを保存できません。%1 (%2)").arg(book->fileName(), reason);
    return false;
}

const QString &Zue_LastError()
{
    return lastError;
}

void Zue_Close()
{
    Zue_WorkBook.reset();
    Zue_OpenFlg = false;
}
