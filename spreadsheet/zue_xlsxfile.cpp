/*
 * Writes the workbook model to an xlsx file through libxlsxwriter. The constructor opens a library
 * workbook on a ".part" file beside the target, named with the process id. addSheet adds
 * worksheets in book order, and writeSheet sends one sheet's column widths, margins, header,
 * footer and cells. finish closes the library workbook, syncs the part file and renames it over
 * the target. Formats turns a cell's style index, plus its date kind, into a library format that
 * is made once and then reused.
 */
#include "spreadsheet/zue_xlsxfile.h"
#include "spreadsheet/zue_workbook.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <xlsxwriter.h>

#include <unistd.h>

namespace {

// Print margins are given in millimetres; the file keeps inches.
constexpr double CnsMmPerInch = 25.4;

// Number formats for dates and times that carry no format of their own.
const char *defaultDateFormat(ZueKind ArgKind)
{
    switch (ArgKind) {
    case ZueKind::Date: return "yyyy/mm/dd";
    case ZueKind::DateTime: return "yyyy/mm/dd hh:mm:ss";
    case ZueKind::Time: return "hh:mm:ss";
    default: return nullptr;
    }
}

std::uint8_t lxwAlign(ZueAlign ArgAlign)
{
    switch (ArgAlign) {
    case ZueAlign::Left: return LXW_ALIGN_LEFT;
    case ZueAlign::Center: return LXW_ALIGN_CENTER;
    case ZueAlign::Right: return LXW_ALIGN_RIGHT;
    case ZueAlign::General: break;
    }
    return LXW_ALIGN_NONE;
}

lxw_error writeCell(lxw_worksheet *ArgSheet, const ZueSheet &ArgModel, const ZueCell &ArgCell, lxw_format *ArgFormat)
{
    const lxw_row_t row = ArgCell.row;
    const lxw_col_t col = lxw_col_t(ArgCell.col);
    switch (ArgCell.cellKind()) {
    // Numbers and the three date kinds fall through to write_number; a date differs from a number
    // only in its format.
    case ZueKind::Blank:
        return worksheet_write_blank(ArgSheet, row, col, ArgFormat);
    case ZueKind::Text:
        return worksheet_write_string(ArgSheet, row, col, ArgModel.text(ArgCell), ArgFormat);
    case ZueKind::Formula:
        return worksheet_write_formula(ArgSheet, row, col, ArgModel.text(ArgCell), ArgFormat);
    case ZueKind::Bool:
        // setBool stores 1 or 0 in the payload.
        return worksheet_write_boolean(ArgSheet, row, col, int(ArgCell.payload), ArgFormat);
    case ZueKind::Number:
    case ZueKind::Date:
    case ZueKind::DateTime:
    case ZueKind::Time:
        break;
    }
    return worksheet_write_number(ArgSheet, row, col, ArgCell.number(), ArgFormat);
}

QString lxwReason(lxw_error ArgError)
{
    return QString::fromUtf8(lxw_strerror(ArgError));
}

bool syncFile(const QString &path, QString &error)
{
    // The file is opened again here because the library has already closed its own handle; fsync
    // pushes the written data to disk.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

// The library's formats, made once for each style and date kind the cells use.
class ZueXlsxFile::Formats {
public:
    Formats(lxw_workbook *ArgWorkbook, const ZueWorkBook &ArgBook)
        : m_workbook(ArgWorkbook), m_book(ArgBook), m_fontName(ArgBook.fontName().toUtf8())
    {
    }

    lxw_format *formatFor(const ZueCell &ArgCell)
    {
        const ZueStyle &style = m_book.styles().at(ArgCell.style);
        // A default date format applies only when the style has no format of its own. A Date cell
        // with style 0 gets "yyyy/mm/dd", while one whose style has format 3 keeps format 3.
        const char *dateFormat = style.numFmt == 0 ? defaultDateFormat(ArgCell.cellKind()) : nullptr;
        // Null leaves the cell to the library's default format; this happens only when there is
        // nothing to set.
        if (ArgCell.style == 0 && !dateFormat && m_fontName.isEmpty() && m_book.fontSize() == 0)
            return nullptr;
        // The style goes above the 4 kind bits, and the kind counts only when a default date
        // format applies. Style 2 on a Date cell (kind 5) gives 37, while style 2 on a Number or
        // Text cell gives 32, so those two share one format.
        const std::uint64_t key = (std::uint64_t(ArgCell.style) << 4) | (dateFormat ? ArgCell.kind : 0);
        auto &format = m_formats[key];
        // operator[] inserts a null pointer the first time, so makeFormat runs once per key.
        if (!format)
            format = makeFormat(style, dateFormat);
        return format;
    }

private:
    lxw_format *makeFormat(const ZueStyle &ArgStyle, const char *ArgDateFormat)
    {
        // The format belongs to the library workbook and is freed with it.
        lxw_format *format = workbook_add_format(m_workbook);
        if (!m_fontName.isEmpty())
            format_set_font_name(format, m_fontName.constData());
        if (m_book.fontSize() != 0)
            format_set_font_size(format, m_book.fontSize());
        if (ArgStyle.numFmt != 0)
            format_set_num_format(format, m_book.styles().numFmtText(ArgStyle.numFmt).constData());
        else if (ArgDateFormat)
            format_set_num_format(format, ArgDateFormat);
        // Border values pass through unchanged, with 0 meaning no border.
        format_set_top(format, ArgStyle.top);
        format_set_bottom(format, ArgStyle.bottom);
        format_set_left(format, ArgStyle.left);
        format_set_right(format, ArgStyle.right);
        format_set_align(format, lxwAlign(ArgStyle.align));
        return format;
    }

    lxw_workbook *m_workbook;
    const ZueWorkBook &m_book;
    QByteArray m_fontName;
    std::unordered_map<std::uint64_t, lxw_format *> m_formats;
};

ZueXlsxFile::ZueXlsxFile(const ZueWorkBook &ArgBook, bool ArgConstantMemory)
    : m_book(ArgBook), m_part(ArgBook.fileName() + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid()))
{
    lxw_workbook_options options{};
    options.constant_memory = ArgConstantMemory ? LXW_TRUE : LXW_FALSE;
    // On failure this is null, Formats is not made, and both addSheet and finish report an
    // allocation failure.
    m_workbook = workbook_new_opt(QFile::encodeName(m_part).constData(), &options);
    if (m_workbook)
        m_formats = std::make_unique<Formats>(m_workbook, ArgBook);
}

ZueXlsxFile::~ZueXlsxFile()
{
    // A file not finished is dropped with whatever the library has written of it.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    QFile::remove(m_part);
}

bool ZueXlsxFile::addSheet(QString &ArgError)
{
    if (!m_workbook) {
        ArgError = lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
    // Sheets are added in book order: the next one is the model at index sheetCount().
    const ZueSheet &model = m_book.sheet(sheetCount());
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, model.name.toUtf8().constData());
    // The library returns null for a name it refuses.
    if (!sheet) {
        ArgError = QStringLiteral("sheet \"%1\" rejected").arg(model.name);
        return false;
    }
    m_sheets.push_back(sheet);
    return true;
}

bool ZueXlsxFile::writeSheet(int ArgIndex, QString &ArgError)
{
    const ZueSheet &model = m_book.sheet(ArgIndex);
    // addSheet must already have run for this index.
    lxw_worksheet *sheet = m_sheets[size_t(ArgIndex)];
    for (const auto &[col, width] : model.colWidths)
        worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr);
    if (model.margins) {
        const auto &m = *model.margins;
        // A margin of 20 mm becomes about 0.787 inches.
        worksheet_set_margins(sheet, m[0] / CnsMmPerInch, m[1] / CnsMmPerInch, m[2] / CnsMmPerInch, m[3] / CnsMmPerInch);
    }
    lxw_error error = LXW_NO_ERROR;
    if (!model.header.isEmpty())
        error = worksheet_set_header(sheet, model.header.toUtf8().constData());
    if (!error && !model.footer.isEmpty())
        error = worksheet_set_footer(sheet, model.footer.toUtf8().constData());
    // Cells go out in row-then-column order, which the library's constant-memory mode needs.
    // Writing stops at the first error.
    for (auto cell = model.cells().begin(); !error && cell != model.cells().end(); ++cell)
        error = writeCell(sheet, model, *cell, m_formats->formatFor(*cell));
    if (error) {
        ArgError = QStringLiteral("sheet \"%1\": %2").arg(model.name, lxwReason(error));
        return false;
    }
    return true;
}

bool ZueXlsxFile::finish(QString &ArgError)
{
    if (!m_workbook) {
        ArgError = lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
    // Closing writes the file and frees the workbook, whatever its result.
    const lxw_error error = workbook_close(std::exchange(m_workbook, nullptr));
    if (error) {
        ArgError = lxwReason(error);
        return false;
    }
    // On disk before it takes the old file's place: a failure leaves the old file as it was.
    if (!syncFile(m_part, ArgError))
        return false;
    // The rename comes only after a successful sync; on POSIX it replaces an existing target.
    if (std::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_book.fileName()).constData()) != 0) {
        ArgError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
