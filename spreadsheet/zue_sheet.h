#pragma once
// One sheet of the workbook model: its cells in one sorted array of small records, texts in one
// buffer, and the sheet's page settings. A sheet of a million cells costs some 16 MB plus its texts.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Excel's sheet limits.
constexpr int CnsZueMaxRows = 1048576;
constexpr int CnsZueMaxCols = 16384;
// Excel keeps at most this many characters in a cell.
constexpr int CnsZueMaxCellChars = 32767;

enum class ZueKind : std::uint8_t { Blank, Number, Text, Formula, Bool, Date, DateTime, Time };

struct ZueCell {
    std::uint64_t payload;     // the number's bits, a boolean, or the offset of the cell's text
    std::uint32_t row : 20;
    std::uint32_t kind : 4;
    std::uint32_t col : 14;
    std::uint32_t style : 18;  // index into the book's style table

    std::uint64_t key() const { return (std::uint64_t(row) << 14) | col; }
    ZueKind cellKind() const { return ZueKind(kind); }
    double number() const;
};
static_assert(sizeof(ZueCell) == 16, "a cell must stay a 16-byte record");

// An inclusive rectangle of cells, already inside the sheet's limits.
struct ZueRect {
    int stRow, stCol, endRow, endCol;
};
// The part of the rectangle given by two corners (in either order) that lies inside the sheet;
// nothing when it lies wholly outside.
std::optional<ZueRect> ZueClipRect(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol);

class ZueSheet {
public:
    ZueSheet(const QString &ArgName, const QString &ArgRequested) : name(ArgName), requested(ArgRequested) {}

    QString name;       // the name the file carries: valid and unique in the book
    QString requested;  // the name the caller asked for

    // Value setters keep the cell's style. The row and column must lie inside the sheet.
    void setNumber(int ArgRow, int ArgCol, double ArgValue, ZueKind ArgKind = ZueKind::Number);
    void setBool(int ArgRow, int ArgCol, bool ArgValue);
    void setText(int ArgRow, int ArgCol, const QString &ArgText, ZueKind ArgKind = ZueKind::Text);
    void clearValue(int ArgRow, int ArgCol);

    // Gives every cell of the rectangle the style that ArgRestyle makes of its current style; cells
    // that do not exist yet are made as blank cells.
    void restyle(const ZueRect &ArgRect, const std::function<std::uint32_t(std::uint32_t)> &ArgRestyle);

    const std::vector<ZueCell> &cells() const { return m_cells; }
    // Once the sheet is in the file: its cells and settings are let go and it takes no more changes.
    bool written() const { return m_written; }
    void setWritten();
    const char *text(const ZueCell &ArgCell) const { return m_texts.data() + ArgCell.payload; }

    std::map<int, int> colWidths;             // column -> width in characters
    std::optional<std::array<int, 4>> margins;  // left, right, top, bottom in millimetres
    QString header, footer;                    // complete header and footer code texts

private:
    ZueCell &cellAt(int ArgRow, int ArgCol);
    std::uint64_t storeText(const QString &ArgText);

    std::vector<ZueCell> m_cells;  // sorted by row, then column
    std::string m_texts;           // NUL-terminated UTF-8 texts, one after another
    bool m_written = false;
};
