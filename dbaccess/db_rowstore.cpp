#include "dbaccess/db_rowstore.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kChunkBytes = 4u << 20;
constexpr quint32 kNullBit = 0x80000000u;
} // namespace

void DbRowStore::reset(int columnCount)
{
    m_columns = columnCount;
    m_chunks.clear();
    m_rows.clear();
    m_chunkUsed = m_chunkSize = 0;
}

std::uint64_t DbRowStore::pack(const DbCell *cells)
{
    const std::size_t header = sizeof(quint32) * static_cast<std::size_t>(m_columns);
    std::size_t bytes = header;
    for (int c = 0; c < m_columns; ++c)
        bytes += cells[c].null ? 0 : cells[c].size;
    bytes = (bytes + 3) & ~std::size_t(3); // keeps every block's offsets 4-byte aligned
    if (m_chunks.empty() || m_chunkUsed + bytes > m_chunkSize) {
        m_chunkSize = std::max(kChunkBytes, bytes);
        m_chunks.push_back(std::make_unique<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char *block = m_chunks.back().get() + m_chunkUsed;
    quint32 end = 0;
    for (int c = 0; c < m_columns; ++c) {
        quint32 mark = end;
        if (cells[c].null) {
            mark |= kNullBit;
        } else {
            if (cells[c].size)
                std::memcpy(block + header + end, cells[c].data, cells[c].size);
            end += cells[c].size;
            mark = end;
        }
        std::memcpy(block + sizeof(quint32) * c, &mark, sizeof mark);
    }
    const std::uint64_t where = (std::uint64_t(m_chunks.size() - 1) << 32) | m_chunkUsed;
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
    m_rows.insert(m_rows.begin() + row, where);
}

// The old block stays in its chunk until the store is reset: edits are rare next to fetched rows.
void DbRowStore::replaceRow(qint64 row, const DbCell *cells)
{
    m_rows[static_cast<std::size_t>(row)] = pack(cells);
}

void DbRowStore::removeRow(qint64 row)
{
    m_rows.erase(m_rows.begin() + row);
}

DbCell DbRowStore::cell(qint64 row, int column) const
{
    const std::uint64_t where = m_rows[static_cast<std::size_t>(row)];
    const char *block = m_chunks[where >> 32].get() + (where & 0xffffffffu);
    quint32 mark = 0, start = 0;
    std::memcpy(&mark, block + sizeof(quint32) * column, sizeof mark);
    if (mark & kNullBit)
        return {};
    if (column > 0) {
        std::memcpy(&start, block + sizeof(quint32) * (column - 1), sizeof start);
        start &= ~kNullBit;
    }
    return {block + sizeof(quint32) * m_columns + start, mark - start, false};
}
