/*
 * Serves rows held in memory as a read-only result of text columns, each column as wide as its
 * longest value. Fetch hands out rows in order from a position kept between calls, turning each
 * value into UTF-8 for the row store.
 */
#include "dbaccess/db_listcursor.h"

namespace {

class ListCursor : public DbCursor {
public:
    ListCursor(const QStringList &columns, const QList<QStringList> &rows) : m_rows(rows)
    {
        for (const QString &name : columns) {
            DbColumnInfo info;
            info.name = name;
            info.type = ftString;
            info.readOnly = true;
            for (const QStringList &row : rows)
                info.size = std::max<int>(info.size, static_cast<int>(row.value(m_columns.size()).size()));
            info.displayWidth = std::max(info.size, 1);
            m_columns << info;
        }
    }

    const QList<DbColumnInfo> &columns() const override { return m_columns; }

    bool fetch(DbRowStore &store, qint64 maxRows) override
    {
        std::vector<QByteArray> bytes(static_cast<std::size_t>(m_columns.size()));
        std::vector<DbCell> cells(bytes.size());
        for (; maxRows > 0 && m_next < m_rows.size(); --maxRows) {
            const QStringList &row = m_rows[m_next++];
            for (int c = 0; c < m_columns.size(); ++c) {
                const QString value = row.value(c);
                bytes[c] = value.toUtf8();
                // Cells point into bytes, which keeps each value alive until appendRow takes the
                // row; a null QString becomes a null cell.
                cells[c] = value.isNull() ? DbCell{} : DbCell{bytes[c].constData(), quint32(bytes[c].size()), false};
            }
            store.appendRow(cells.data());
        }
        // With 5 rows and maxRows 3, the first call returns true; the next gives the last 2 and
        // returns false.
        return m_next < m_rows.size();
    }

private:
    QList<DbColumnInfo> m_columns;
    QList<QStringList> m_rows;
    qsizetype m_next = 0;
};

} // namespace

std::unique_ptr<DbCursor> DbMakeListCursor(const QStringList &columns, const QList<QStringList> &rows)
{
    return std::make_unique<ListCursor>(columns, rows);
}
