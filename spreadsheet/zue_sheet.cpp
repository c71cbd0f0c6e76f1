/*
 * Keeps a sheet's cells in m_cells, sorted by key, with the row placed above 14 column bits. A
 * binary search finds any cell, and appending in row order is cheap. Each setter goes through
 * cellAt, which appends or inserts a blank cell with style 0 before the value is set. Texts are
 * appended to m_texts with a NUL terminator, and the cell keeps their offset. restyle walks a
 * rectangle once against the sorted array and merges new blank cells in, and setWritten releases
 * all storage.
 */
#include "spreadsheet/zue_sheet.h"
#include "spreadsheet/zue_names.h"

#include <algorithm>
#include <bit>

double ZueCell::number() const
{
    // The bits come from setNumber's bit_cast; they only mean a number for the numeric kinds.
    return std::bit_cast<double>(payload);
}

std::optional<ZueRect> ZueClipRect(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol)
{
    // Corners (5,3) and (-2,8) give rows 0..5 and columns 3..8.
    const int stRow = std::max(std::min(ArgStRow, ArgEndRow), 0);
    const int endRow = std::min(std::max(ArgStRow, ArgEndRow), CnsZueMaxRows - 1);
    const int stCol = std::max(std::min(ArgStCol, ArgEndCol), 0);
    const int endCol = std::min(std::max(ArgStCol, ArgEndCol), CnsZueMaxCols - 1);
    // The result is empty only when the rectangle lies wholly beyond one edge, for example with
    // both rows negative.
    if (stRow > endRow || stCol > endCol)
        return std::nullopt;
    return ZueRect{stRow, stCol, endRow, endCol};
}

static ZueCell blankCell(int ArgRow, int ArgCol, std::uint32_t ArgStyle)
{
    ZueCell cell{};
    cell.row = std::uint32_t(ArgRow);
    cell.col = std::uint32_t(ArgCol);
    cell.kind = std::uint32_t(ZueKind::Blank);
    cell.style = ArgStyle;
    return cell;
}

static std::uint64_t keyOf(int ArgRow, int ArgCol)
{
    // The column fits in 14 bits (16384 columns), so keys sort by row, then column, matching
    // ZueCell::key.
    return (std::uint64_t(ArgRow) << 14) | std::uint64_t(ArgCol);
}

static bool keyLess(const ZueCell &ArgCell, std::uint64_t ArgKey)
{
    return ArgCell.key() < ArgKey;
}

ZueCell &ZueSheet::cellAt(int ArgRow, int ArgCol)
{
    const std::uint64_t key = keyOf(ArgRow, ArgCol);
    // Callers write row by row, so the new cell nearly always belongs at the end.
    if (m_cells.empty() || m_cells.back().key() < key) {
        m_cells.push_back(blankCell(ArgRow, ArgCol, 0));
        return m_cells.back();
    }
    // Here the key is no greater than the last cell's, so lower_bound never returns the end and at
    // can be read.
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), key, keyLess);
    if (at->key() == key)
        return *at;
    // Inserting keeps the order but moves every later cell.
    return *m_cells.insert(at, blankCell(ArgRow, ArgCol, 0));
}

std::uint64_t ZueSheet::storeText(const QString &ArgText)
{
    // A character that the file's XML cannot hold would leave a workbook that no reader opens.
    const QString text = Zue_XmlText(ArgText, CnsZueMaxCellChars);
    // The buffer's size before the append is where the new text starts; text() reads from there up
    // to the NUL.
    const std::uint64_t offset = m_texts.size();
    m_texts += text.toUtf8().toStdString();
    // Zue_XmlText escapes U+0000, so this terminator is the only NUL in the text.
    m_texts += '\0';
    return offset;
}

void ZueSheet::setNumber(int ArgRow, int ArgCol, double ArgValue, ZueKind ArgKind)
{
    ZueCell &cell = cellAt(ArgRow, ArgCol);
    cell.kind = std::uint32_t(ArgKind);
    cell.payload = std::bit_cast<std::uint64_t>(ArgValue);
}

void ZueSheet::setBool(int ArgRow, int ArgCol, bool ArgValue)
{
    ZueCell &cell = cellAt(ArgRow, ArgCol);
    cell.kind = std::uint32_t(ZueKind::Bool);
    cell.payload = ArgValue ? 1 : 0;
}

void ZueSheet::setText(int ArgRow, int ArgCol, const QString &ArgText, ZueKind ArgKind)
{
    // An empty text clears the value instead of storing anything, and clearValue keeps a styled
    // cell.
    if (ArgText.isEmpty()) {
        clearValue(ArgRow, ArgCol);
        return;
    }
    // An overwritten cell's earlier text stays in the buffer: callers write each cell about once.
    const std::uint64_t offset = storeText(ArgText);
    ZueCell &cell = cellAt(ArgRow, ArgCol);
    cell.kind = std::uint32_t(ArgKind);
    cell.payload = offset;
}

void ZueSheet::clearValue(int ArgRow, int ArgCol)
{
    const std::uint64_t key = keyOf(ArgRow, ArgCol);
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), key, keyLess);
    if (at == m_cells.end() || at->key() != key)
        return;
    // A styled cell stays as a blank to keep its look; an unstyled one is removed.
    if (at->style == 0) {
        m_cells.erase(at);
        return;
    }
    at->kind = std::uint32_t(ZueKind::Blank);
    at->payload = 0;
}

void ZueSheet::restyle(const ZueRect &ArgRect, const std::function<std::uint32_t(std::uint32_t)> &ArgRestyle)
{
    // Existing cells are changed in place; missing ones are collected in order and merged in once,
    // so a rectangle over a large sheet costs one pass rather than one insertion per cell.
    std::vector<ZueCell> added;
    auto from = m_cells.begin();
    for (int row = ArgRect.stRow; row <= ArgRect.endRow; ++row) {
        // Rows only increase, so each search starts where the last one ended and covers only the
        // rest of the array.
        from = std::lower_bound(from, m_cells.end(), keyOf(row, ArgRect.stCol), keyLess);
        for (int col = ArgRect.stCol; col <= ArgRect.endCol; ++col) {
            // from walks this row's cells in column order. A cell past endCol is never matched,
            // and the next row's lower_bound skips over it.
            if (from != m_cells.end() && from->key() == keyOf(row, col)) {
                from->style = ArgRestyle(from->style);
                ++from;
            } else {
                // The loops run row by row, then column by column, so added is already in key
                // order.
                added.push_back(blankCell(row, col, ArgRestyle(0)));
            }
        }
    }
    if (added.empty())
        return;
    // If every new key lies above the last existing one, the appended run is already sorted.
    // Otherwise the two sorted runs are merged; an existing cell at (0,5) and added cells
    // (0,0)..(0,3) need the merge.
    const bool atEnd = m_cells.empty() || m_cells.back().key() < added.front().key();
    const auto middle = m_cells.insert(m_cells.end(), added.begin(), added.end());
    if (!atEnd) {
        std::inplace_merge(m_cells.begin(), middle, m_cells.end(),
                           [](const ZueCell &a, const ZueCell &b) { return a.key() < b.key(); });
    }
}

void ZueSheet::setWritten()
{
    m_written = true;
    // Swapping with an empty vector gives the capacity back, which clear would keep.
    std::vector<ZueCell>().swap(m_cells);
    std::string().swap(m_texts);
    colWidths.clear();
    margins.reset();
    header.clear();
    footer.clear();
}
