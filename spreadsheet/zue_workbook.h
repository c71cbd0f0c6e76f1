#pragma once
// The workbook kept in memory until it is saved: sheets in page order, the current sheet, the
// styles that cells share and the default font. Sheets can be renamed and revisited freely; the
// file is written in one pass at the end (ZueWriteXlsx).
#include "spreadsheet/zue_sheet.h"
#include "spreadsheet/zue_style.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ZueWorkBook {
public:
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

    // Renames the current sheet; the file carries a valid name unique in the book.
    void renameCurrent(const QString &ArgName);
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

private:
    QStringList namesBut(int ArgIndex) const;

    bool m_open = false;
    QString m_fileName;
    QString m_fontName;
    double m_fontSize = 0;
    std::vector<ZueSheet> m_sheets;
    int m_current = 0;
    ZueStyleTable m_styles;
};

// Writes the book to its file: first to a file beside it, which then replaces the target, so that a
// failed write never leaves a broken workbook under the target's name. False with the reason in
// ArgError when anything fails.
bool ZueWriteXlsx(const ZueWorkBook &ArgBook, QString &ArgError);
