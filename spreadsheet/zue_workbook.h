#pragma once
// The workbook kept in memory until it is saved: sheets in page order, the current sheet, the
// styles that cells share and the default font. Sheets can be renamed and revisited freely, and the
// file is written in one pass at the end; a book of very many sheets can instead write each sheet as
// it is finished (writeSheetsAsDone), so that its memory does not grow with its sheets.
#include "spreadsheet/zue_sheet.h"
#include "spreadsheet/zue_style.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ZueXlsxFile;

class ZueWorkBook {
public:
    ZueWorkBook();
    ~ZueWorkBook();
    ZueWorkBook(const ZueWorkBook &) = delete;
    ZueWorkBook &operator=(const ZueWorkBook &) = delete;

    // Starts a new book of one sheet named "Sheet1" for the file; an earlier book is dropped.
    void create(const QString &ArgFileName, const QString &ArgFontName, double ArgFontSize);
    // Drops the book without writing it.
    void discard();
    bool isOpen() const { return m_open; }

    const QString &fileName() const { return m_fileName; }
    const QString &fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }

    int sheetCount() const { return int(m_sheets.size()); }
    const ZueSheet &sheet(int ArgIndex) const { return m_sheets[size_t(ArgIndex)]; }
    ZueSheet &current() { return m_sheets[size_t(m_current)]; }
    void select(int ArgIndex) { m_current = ArgIndex; }

    // Renames the current sheet; the file carries a valid name unique in the book. False for a sheet
    // already in the file.
    bool renameCurrent(const QString &ArgName);
    // Adds a sheet at the end and makes it current.
    void addSheet(const QString &ArgName);
    // The first sheet asked for under the name ArgName, else the first that carries it; -1 for none.
    int findSheet(const QString &ArgName) const;
    // The name a link to the sheet called ArgName must use: the carried name of that sheet, or for
    // a sheet that does not exist (yet) the valid form of ArgName.
    QString linkSheetName(const QString &ArgName) const;

    // Changes the style of every cell of the rectangle on the current sheet.
    void restyle(const ZueRect &ArgRect, const std::function<void(ZueStyle &)> &ArgChange);
    ZueStyleTable &styles() { return m_styles; }
    const ZueStyleTable &styles() const { return m_styles; }

    // From now on sheetDone writes the current sheet to the file at once.
    void writeSheetsAsDone();
    // After writeSheetsAsDone: the current sheet is finished. It is written now, its memory let go, and
    // it takes no more changes; the sheets before it keep their names from now on. Otherwise nothing.
    bool sheetDone(QString &ArgError);
    // Writes the sheets not yet written and puts the file in place of the target.
    bool save(QString &ArgError);

private:
    QStringList namesBut(int ArgIndex) const;
    bool addSheetsTo(int ArgIndex, QString &ArgError);

    bool m_open = false;
    QString m_fileName;
    QString m_fontName;
    double m_fontSize = 0;
    std::vector<ZueSheet> m_sheets;
    int m_current = 0;
    ZueStyleTable m_styles;
    // The file, from the first sheet written (or the save) on.
    std::unique_ptr<ZueXlsxFile> m_file;
};
