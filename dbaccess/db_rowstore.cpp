/*
 * Keeps a result's rows as packed byte blocks in large chunks, each row found through one 64-bit
 * entry in an index vector. pack writes a row's block at the end of the current chunk and returns
 * its entry; append, insert and replace store that entry and remove drops it, so blocks never move
 * and are freed only by reset. cell decodes an entry back to its block, so the pointers it returns
 * stay valid until reset.
 */
#include "dbaccess/db_rowstore.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kChunkBytes = 4u << 20;
// A row whose cells together take less than 32 KiB keeps its cell ends in 16 bits, others in 32;
// the top bit of an end marks a null cell, the top bit of the row's index entry a narrow row.
constexpr std::uint64_t kNarrowRow = std::uint64_t(1) << 63;
constexpr quint32 kNarrowLimit = 0x8000u;

template<typename End>
void writeEnds(char *block, const DbCell *cells, int columns)
{
    // With 16-bit ends the top bit is the null flag, so real offsets must stay under 0x8000, which
    // the narrow limit keeps.
    constexpr End nullBit = End(1) << (sizeof(End) * 8 - 1);
    char *data = block + sizeof(End) * static_cast<std::size_t>(columns);
    End end = 0;
    for (int c = 0; c < columns; ++c) {
        // A null cell still records the running end, so the next cell finds its start in this
        // entry.
        End mark = end | nullBit;
        if (!cells[c].null) {
            if (cells[c].size)
                std::memcpy(data + end, cells[c].data, cells[c].size);
            end = static_cast<End>(end + cells[c].size);
            mark = end;
        }
        std::memcpy(block + sizeof(End) * static_cast<std::size_t>(c), &mark, sizeof mark);
    }
}

template<typename End>
DbCell readCell(const char *block, int column, int columns)
{
    constexpr End nullBit = End(1) << (sizeof(End) * 8 - 1);
    End mark = 0, start = 0;
    std::memcpy(&mark, block + sizeof(End) * static_cast<std::size_t>(column), sizeof mark);
    if (mark & nullBit)
        return {};
    // Column 0 starts at offset 0, any other at the previous entry with its null flag cleared:
    // cells "ab", null, "xyz" give ends 2, 0x8002, 5, so column 2 reads data bytes 2 to 5.
    if (column > 0) {
        std::memcpy(&start, block + sizeof(End) * static_cast<std::size_t>(column - 1), sizeof start);
        start = static_cast<End>(start & ~nullBit);
    }
    return {block + sizeof(End) * static_cast<std::size_t>(columns) + start, quint32(mark - start), false};
}
} // namespace

void DbRowStore::reset(int columnCount)
{
    m_columns = columnCount;
    m_chunks.clear();
    m_rows.clear();
    // Clearing the chunks frees every row block at once; shrink_to_fit also gives back the index's
    // capacity.
    m_rows.shrink_to_fit();
    m_chunkUsed = m_chunkSize = 0;
}

std::uint64_t DbRowStore::pack(const DbCell *cells)
{
    std::size_t data = 0;
    for (int c = 0; c < m_columns; ++c)
        data += cells[c].null ? 0 : cells[c].size;
    const bool narrow = data < kNarrowLimit;
    const std::size_t bytes = (narrow ? sizeof(quint16) : sizeof(quint32)) * static_cast<std::size_t>(m_columns) + data;
    // A row that does not fit leaves the rest of the current chunk unused; a row over 4 MiB gets a
    // chunk of exactly its size.
    if (m_chunks.empty() || m_chunkUsed + bytes > m_chunkSize) {
        m_chunkSize = std::max(kChunkBytes, bytes);
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char *block = m_chunks.back().get() + m_chunkUsed;
    if (narrow)
        writeEnds<quint16>(block, cells, m_columns);
    else
        writeEnds<quint32>(block, cells, m_columns);
    // The narrow flag goes in bit 63, the chunk index from bit 32 and the offset in the chunk in
    // the low 32 bits.
    const std::uint64_t where = (std::uint64_t(m_chunks.size() - 1) << 32) | m_chunkUsed | (narrow ? kNarrowRow : 0);
    m_chunkUsed += bytes;
    return where;
}

void DbRowStore::appendRow(const DbCell *cells)
{
    m_rows.push_back(pack(cells));
}

void DbRowStore::insertRow(qint64 row, const DbCell *cells)
{
    const std::uint64_t where = pack(cells);
    // row runs from 0 to rowCount(); the block is packed before the index is touched.
    m_rows.insert(m_rows.begin() + row, where);
}

// The old block stays in its chunk until the store is reset: edits are rare next to fetched rows.
void DbRowStore::replaceRow(qint64 row, const DbCell *cells)
{
    m_rows[static_cast<std::size_t>(row)] = pack(cells);
}

void DbRowStore::removeRow(qint64 row)
{
    // Only the index entry goes; the block stays in its chunk until reset.
    m_rows.erase(m_rows.begin() + row);
}

DbCell DbRowStore::cell(qint64 row, int column) const
{
    const std::uint64_t where = m_rows[static_cast<std::size_t>(row)];
    // The narrow bit is cleared before the shift so it cannot reach the chunk index.
    const char *block = m_chunks[(where & ~kNarrowRow) >> 32].get() + (where & 0xffffffffu);
    return (where & kNarrowRow) ? readCell<quint16>(block, column, m_columns)
                                : readCell<quint32>(block, column, m_columns);
}
