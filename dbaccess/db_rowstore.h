#pragma once
// Rows of a result kept compactly: each row is one block of cell end offsets (16 or 32 bits) then the cell
// bytes, blocks packed into large chunks; a row index gives each row's block, so edits, inserts and
// deletes only touch the index.
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

// One cell as a backend hands it over or as the store gives it back; data is not owned.
struct DbCell {
    const char *data = nullptr;
    quint32 size = 0;
    bool null = true;
};

class DbRowStore {
public:
    void reset(int columnCount);
    int columnCount() const { return m_columns; }
    qint64 rowCount() const { return static_cast<qint64>(m_rows.size()); }

    // cells holds columnCount() cells.
    void appendRow(const DbCell *cells);
    void insertRow(qint64 row, const DbCell *cells);
    void replaceRow(qint64 row, const DbCell *cells);
    void removeRow(qint64 row);

    DbCell cell(qint64 row, int column) const;

private:
    std::uint64_t pack(const DbCell *cells);

    int m_columns = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
    std::vector<std::uint64_t> m_rows; // narrow flag | chunk index << 32 | offset in the chunk
};
