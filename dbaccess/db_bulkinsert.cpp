// The bulk insert that every backend can do: one INSERT per row, each batch in a transaction, so a
// batch costs one commit and a failing row leaves none of its batch behind.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"

#include <utility>

namespace {

class StatementBulkInsert : public DbDirectBulkInsert {
public:
    StatementBulkInsert(DbBackend &backend, const QString &table, const QStringList &columns)
        : m_backend(backend), m_columns(columns.size())
    {
        // Names and rights are checked by a read that returns no row: nothing is written yet.
        m_backend.open(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table
                           + QStringLiteral(" WHERE 1=0"),
                       {}, 1);
        m_sql = DbInsertSql(table, columns, backend.numberedPlaceholders());
    }

protected:
    qint64 writeNow(const std::vector<DbValue> &values) override
    {
        qint64 written = 0;
        bool told = true;
        m_backend.begin();
        try {
            std::vector<DbValue> row(static_cast<std::size_t>(m_columns));
            for (std::size_t at = 0; at + row.size() <= values.size(); at += row.size()) {
                for (std::size_t c = 0; c < row.size(); ++c) {
                    row[c] = values[at + c];
                    // The backends' statements read texts up to their NUL.
                    row[c].text.detach();
                }
                const qint64 rows = m_backend.execute(m_sql, row);
                told = told && rows >= 0;
                written += std::max<qint64>(rows, 0);
            }
            m_backend.commit();
        } catch (...) {
            m_backend.rollback();
            throw;
        }
        return told ? written : -1;
    }

private:
    DbBackend &m_backend;
    int m_columns;
    QString m_sql;
};

} // namespace

void DbDirectBulkInsert::send(const std::vector<DbValue> &values)
{
    m_failure = nullptr;
    try {
        m_written = writeNow(values);
    } catch (const DbError &) {
        m_failure = std::current_exception();
    }
}

qint64 DbDirectBulkInsert::finish()
{
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return m_written;
}

QString DbInsertSql(const QString &table, const QStringList &columns, bool numbered)
{
    QStringList marks;
    for (int i = 1; i <= columns.size(); ++i)
        marks << (numbered ? QStringLiteral("$%1").arg(i) : QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
        + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

std::unique_ptr<DbBulkInsert> DbBackend::bulkInsert(const QString &table, const QStringList &columns)
{
    return std::make_unique<StatementBulkInsert>(*this, table, columns);
}
