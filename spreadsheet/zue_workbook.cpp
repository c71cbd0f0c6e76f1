#include "spreadsheet/zue_workbook.h"

#include "spreadsheet/zue_names.h"
#include "spreadsheet/zue_xlsxfile.h"
#include "common/zu_readonly.h"

#include <unordered_map>

namespace {

// A book of up to this many sheets is written in the library's mode that holds no cells (see save).
constexpr int CnsConstantMemorySheets = 32;

} // namespace

ZueWorkBook::ZueWorkBook() = default;
ZueWorkBook::~ZueWorkBook() = default;

void ZueWorkBook::create(const QString &ArgFileName, const QString &ArgFontName, double ArgFontSize)
{
    discard();
    m_open = true;
    m_fileName = ArgFileName;
    m_fontName = ArgFontName;
    m_fontSize = ArgFontSize;
    m_sheets.emplace_back(QStringLiteral("Sheet1"), QStringLiteral("Sheet1"));
}

void ZueWorkBook::discard()
{
    m_open = false;
    m_fileName.clear();
    m_fontName.clear();
    m_fontSize = 0;
    m_sheets.clear();
    m_current = 0;
    m_styles = ZueStyleTable();
    m_file.reset();
}

QStringList ZueWorkBook::namesBut(int ArgIndex) const
{
    QStringList names;
    for (int i = 0; i < sheetCount(); ++i) {
        if (i != ArgIndex)
            names.append(m_sheets[size_t(i)].name);
    }
    return names;
}

bool ZueWorkBook::renameCurrent(const QString &ArgName)
{
    if (m_file && m_current < m_file->sheetCount())
        return false;
    ZueSheet &sheet = current();
    sheet.name = Zue_UniqueSheetName(ArgName, namesBut(m_current));
    sheet.requested = ArgName;
    return true;
}

void ZueWorkBook::addSheet(const QString &ArgName)
{
    m_sheets.emplace_back(Zue_UniqueSheetName(ArgName, namesBut(-1)), ArgName);
    m_current = sheetCount() - 1;
}

int ZueWorkBook::findSheet(const QString &ArgName) const
{
    // The names callers asked for come first: a mended name may equal another sheet's own name.
    for (const auto name : {&ZueSheet::requested, &ZueSheet::name}) {
        for (int i = 0; i < sheetCount(); ++i) {
            if (m_sheets[size_t(i)].*name == ArgName)
                return i;
        }
    }
    return -1;
}

QString ZueWorkBook::linkSheetName(const QString &ArgName) const
{
    const int index = findSheet(ArgName);
    return index < 0 ? Zue_ValidSheetName(ArgName) : m_sheets[size_t(index)].name;
}

void ZueWorkBook::restyle(const ZueRect &ArgRect, const std::function<void(ZueStyle &)> &ArgChange)
{
    // One change meets few distinct styles; remembering their results spares a table look-up per cell.
    std::unordered_map<std::uint32_t, std::uint32_t> changed;
    current().restyle(ArgRect, [&](std::uint32_t ArgOld) {
        const auto found = changed.find(ArgOld);
        if (found != changed.end())
            return found->second;
        ZueStyle style = m_styles.at(ArgOld);
        ArgChange(style);
        const std::uint32_t index = m_styles.intern(style, ArgOld);
        changed.emplace(ArgOld, index);
        return index;
    });
}

void ZueWorkBook::writeSheetsAsDone()
{
    // The library's mode that holds no cells keeps an open file and a row buffer of 128 KB per sheet
    // instead, far more than the cells of a small sheet.
    if (!m_file)
        m_file = std::make_unique<ZueXlsxFile>(*this, false);
}

bool ZueWorkBook::addSheetsTo(int ArgIndex, QString &ArgError)
{
    while (m_file->sheetCount() <= ArgIndex) {
        if (!m_file->addSheet(ArgError))
            return false;
    }
    return true;
}

bool ZueWorkBook::sheetDone(QString &ArgError)
{
    if (!m_file || current().written())
        return true;
    if (!addSheetsTo(m_current, ArgError) || !m_file->writeSheet(m_current, ArgError))
        return false;
    current().setWritten();
    return true;
}

bool ZueWorkBook::save(QString &ArgError)
{
    if (Zu_FileReadOnly(fileName())) {
        ArgError = GVemraComCns_ReadOnlyReason;
        return false;
    }
    // Held cells would double a large sheet's memory; each sheet's open file and row buffer is
    // affordable for a few sheets.
    if (!m_file)
        m_file = std::make_unique<ZueXlsxFile>(*this, sheetCount() <= CnsConstantMemorySheets);
    if (!addSheetsTo(sheetCount() - 1, ArgError))
        return false;
    for (int i = 0; i < sheetCount(); ++i) {
        if (!sheet(i).written() && !m_file->writeSheet(i, ArgError))
            return false;
    }
    return m_file->finish(ArgError);
}
