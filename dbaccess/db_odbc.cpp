// The ODBC backend on unixODBC: any source with an ODBC driver (Oracle, SQL Server, Access through
// MDBTools, or a DSN). Each result reads through a statement handle of its own, with the driver's
// row limit set so that the server stops after the limit, in blocks of rows where the driver allows.
// Whatever may wait on the database runs on the connection's worker thread while the wait hook runs
// here, so that a window stays alive and can cancel it (SQLCancel).
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_types.h"

#include <QSet>
#include <algorithm>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <sql.h>
#include <sqlext.h>

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// One ODBC handle of a kind, freed with it.
template<SQLSMALLINT Type>
class Handle {
public:
    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle()
    {
        if (m_handle)
            SQLFreeHandle(Type, m_handle);
    }
    SQLHANDLE *out() { return &m_handle; }
    SQLHANDLE get() const { return m_handle; }

private:
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

using Env = Handle<SQL_HANDLE_ENV>;
using Dbc = Handle<SQL_HANDLE_DBC>;
using Stmt = Handle<SQL_HANDLE_STMT>;

std::u16string wide(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

SQLWCHAR *wptr(std::u16string &text)
{
    return reinterpret_cast<SQLWCHAR *>(text.data());
}

// A name that a driver wrote into a zeroed buffer, up to its end: the SQLite driver counts the
// length of a name in bytes of UTF-8, which is more than its characters outside ASCII.
QString nameFrom(const SQLWCHAR *buffer, std::size_t capacity)
{
    const auto *text = reinterpret_cast<const char16_t *>(buffer);
    return QString::fromUtf16(text, std::find(text, text + capacity - 1, u'\0') - text);
}

QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList lines;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, i, state, &native, text, 1024, &length)))
            break;
        lines << QStringLiteral("[%1] %2")
                     .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5),
                          QString::fromUtf16(reinterpret_cast<const char16_t *>(text), std::min<int>(length, 1023)));
    }
    return lines.isEmpty() ? QStringLiteral("ODBCの処理に失敗しました") : lines.join(QLatin1Char('\n'));
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const QString &what = QString())
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    const QString message = diagnostics(type, handle);
    throw DbError(DbError::Ole, what.isEmpty() ? message : what + QStringLiteral(": ") + message);
}

void checkStmt(SQLRETURN rc, const Stmt &stmt)
{
    check(rc, SQL_HANDLE_STMT, stmt.get());
}

// The SQL type's name in the shared type table.
QString sqlTypeName(SQLSMALLINT type)
{
    switch (type) {
    case SQL_CHAR: return QStringLiteral("CHAR");
    case SQL_VARCHAR: return QStringLiteral("VARCHAR");
    case SQL_LONGVARCHAR: return QStringLiteral("LONGVARCHAR");
    case SQL_WCHAR: return QStringLiteral("NCHAR");
    case SQL_WVARCHAR: return QStringLiteral("NVARCHAR");
    case SQL_WLONGVARCHAR: return QStringLiteral("WLONGVARCHAR");
    case SQL_DECIMAL:
    case SQL_NUMERIC: return QStringLiteral("NUMERIC");
    case SQL_TINYINT: return QStringLiteral("TINYINT");
    case SQL_SMALLINT: return QStringLiteral("SMALLINT");
    case SQL_INTEGER: return QStringLiteral("INTEGER");
    case SQL_BIGINT: return QStringLiteral("BIGINT");
    case SQL_REAL: return QStringLiteral("REAL");
    case SQL_FLOAT:
    case SQL_DOUBLE: return QStringLiteral("DOUBLE");
    case SQL_BIT: return QStringLiteral("BIT");
    case SQL_DATE:
    case SQL_TYPE_DATE: return QStringLiteral("DATE");
    case SQL_TIME:
    case SQL_TYPE_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_BINARY: return QStringLiteral("BINARY");
    case SQL_VARBINARY: return QStringLiteral("VARBINARY");
    case SQL_LONGVARBINARY: return QStringLiteral("LONGVARBINARY");
    case SQL_GUID: return QStringLiteral("GUID");
    default: return QString();
    }
}

// How a value is bound: its C and SQL types, column size and decimal digits.
struct ParamType {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
};

// The SQL type of the value's field type; units is its length in UTF-16 units (bytes when binary).
// Decimals keep every digit they are given.
ParamType paramType(const DbValue &value, SQLULEN units)
{
    ParamType type;
    type.size = std::max<SQLULEN>(1, units);
    switch (value.type) {
    case ftSmallint: case ftWord: type.sqlType = SQL_SMALLINT; break;
    case ftInteger: case ftAutoInc: type.sqlType = SQL_INTEGER; break;
    case ftLargeint: type.sqlType = SQL_BIGINT; break;
    case ftFloat: type.sqlType = SQL_DOUBLE; break;
    case ftCurrency: case ftBCD: case ftFMTBcd: {
        type.sqlType = SQL_DECIMAL;
        const qsizetype point = value.text.indexOf('.');
        type.digits = static_cast<SQLSMALLINT>(point < 0 ? 0 : value.text.size() - point - 1);
        type.size = std::max<SQLULEN>(1, std::count_if(value.text.begin(), value.text.end(), [](char c) { return c >= '0' && c <= '9'; }));
        break;
    }
    case ftDate: type.sqlType = SQL_TYPE_DATE; break;
    case ftTime: type.sqlType = SQL_TYPE_TIME; break;
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: type.sqlType = SQL_TYPE_TIMESTAMP; type.size = 19; break;
    default:
        if (DbIsBinaryType(value.type)) {
            type.cType = SQL_C_BINARY;
            type.sqlType = SQL_VARBINARY;
        }
    }
    return type;
}

// A type that binds the values of both: the larger whole part, the more decimal digits.
ParamType widened(ParamType type, const ParamType &other)
{
    const SQLULEN whole = std::max(type.size - std::min<SQLULEN>(type.size, type.digits),
                                   other.size - std::min<SQLULEN>(other.size, other.digits));
    type.digits = std::max(type.digits, other.digits);
    type.size = std::max<SQLULEN>(1, whole + static_cast<SQLULEN>(type.digits));
    return type;
}

// Parameters bound as UTF-16 text (raw bytes for binary types) with the SQL type of the field type.
class BoundParams {
public:
    BoundParams(const Stmt &stmt, const std::vector<DbValue> &params)
    {
        m_texts.reserve(params.size());
        m_lengths.reserve(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            const DbValue &value = params[i];
            const bool binary = DbIsBinaryType(value.type);
            m_texts.push_back(binary ? std::u16string() : wide(QString::fromUtf8(value.text)));
            const SQLLEN bytes = binary ? value.text.size() : static_cast<SQLLEN>(m_texts.back().size() * sizeof(char16_t));
            m_lengths.push_back(value.null ? SQL_NULL_DATA : bytes);
            const ParamType type = paramType(value, binary ? static_cast<SQLULEN>(value.text.size()) : m_texts.back().size());
            void *data = binary ? const_cast<char *>(value.text.constData()) : static_cast<void *>(wptr(m_texts.back()));
            checkStmt(SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, type.cType,
                                       type.sqlType, type.size, type.digits, data, bytes, &m_lengths.back()),
                      stmt);
        }
    }

private:
    std::vector<std::u16string> m_texts;
    std::vector<SQLLEN> m_lengths;
};

// The calls that may wait on the database run on one thread of the connection's own, while the
// caller's thread turns the wait hook; a cancel from there reaches the statement (SQLCancel).
class OdbcWorker {
public:
    OdbcWorker() : m_thread([this] { serve(); }) {}
    ~OdbcWorker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    OdbcWorker(const OdbcWorker &) = delete;
    OdbcWorker &operator=(const OdbcWorker &) = delete;

    // Hands call (work on stmt, which may throw DbError) to the worker and returns at once.
    void start(SQLHSTMT stmt, std::function<SQLRETURN()> call)
    {
        // The wait hook of a call on this connection must not start another one.
        if (DbStatementWaiting())
            throw DbError(DbError::Ado, QStringLiteral("ほかのSQL文の実行中です"));
        std::unique_lock lock(m_mutex);
        m_free.wait(lock, [this] { return !m_busy; }); // a call from another thread ends first
        m_busy = true;
        m_done = false;
        m_call = std::move(call);
        m_stmt = stmt;
        m_wake.notify_all();
    }

    // Waits for the call started last, turning the wait hook, and gives its answer.
    SQLRETURN wait()
    {
        std::unique_lock lock(m_mutex);
        while (!m_finished.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; })) {
            lock.unlock();
            DbWaiting();
            lock.lock();
        }
        m_busy = false;
        m_stmt = nullptr;
        m_free.notify_one();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        return m_result;
    }

    SQLRETURN run(SQLHSTMT stmt, std::function<SQLRETURN()> call)
    {
        start(stmt, std::move(call));
        return wait();
    }

    void cancel()
    {
        const std::lock_guard lock(m_mutex);
        if (m_stmt && !m_done)
            SQLCancel(m_stmt);
    }

    // From a call that runs several statements: the one that a cancel now reaches.
    void executing(SQLHSTMT stmt)
    {
        const std::lock_guard lock(m_mutex);
        m_stmt = stmt;
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_call; });
            if (m_quit)
                return;
            const std::function<SQLRETURN()> call = std::exchange(m_call, nullptr);
            lock.unlock();
            SQLRETURN result = SQL_ERROR;
            std::exception_ptr failure;
            try {
                result = call();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_result = result;
            m_failure = failure;
            m_done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished, m_free;
    std::function<SQLRETURN()> m_call;
    SQLHSTMT m_stmt = nullptr;
    SQLRETURN m_result = SQL_SUCCESS;
    std::exception_ptr m_failure;
    bool m_busy = false;
    bool m_done = true;
    bool m_quit = false;
    std::thread m_thread;
};

class OdbcBackend;

// A cell in pieces of any length, read with SQLGetData: text as UTF-8, binary types as raw bytes.
QByteArray readCell(SQLHSTMT stmt, SQLUSMALLINT column, bool binary, bool &null)
{
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, binary ? SQL_C_BINARY : SQL_C_WCHAR, buffer, sizeof buffer, &length);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, stmt);
        if (length == SQL_NULL_DATA) {
            null = true;
            return {};
        }
        const SQLLEN room = binary ? SQLLEN(sizeof buffer) : SQLLEN(sizeof buffer - sizeof(char16_t));
        const SQLLEN got = (length == SQL_NO_TOTAL || length > room) ? room : length;
        bytes.append(buffer, got);
        if (rc == SQL_SUCCESS)
            break;
    }
    if (binary)
        return bytes;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).toUtf8();
}

// Rows at most in one block of bound columns, and the bytes a block's buffers may take.
constexpr SQLULEN CnsBlockRows = 1000;
constexpr std::size_t CnsBlockBytes = 4 << 20;
// The characters of a bound text buffer; a longer value is read again whole.
constexpr SQLLEN CnsBoundChars = 256;
// Rows of one multi-row INSERT at most.
constexpr int CnsGroupRows = 100;
// Rows read one by one (SQLGetData) in one call on the worker.
constexpr qint64 CnsRowsPerCall = 500;

class OdbcCursor : public DbCursor {
public:
    // readAll: the driver allows one active statement per connection (SQL Server without MARS), so
    // the first fetch reads the whole result and frees the connection for postings.
    OdbcCursor(OdbcBackend &backend, SQLHDBC dbc, const QString &sql, const std::vector<DbValue> &params, qint64 maxRows,
               bool readAll);
    const QList<DbColumnInfo> &columns() const override { return m_columns; }
    QString baseTable() const override { return m_baseTable; }

    bool fetch(DbRowStore &store, qint64 maxRows) override
    {
        if (m_done)
            return false;
        if (m_readAll)
            maxRows = std::numeric_limits<qint64>::max();
        for (qint64 n = 0; !m_done && n < maxRows;) {
            qint64 want = std::min(maxRows - n, m_bound.empty() ? CnsRowsPerCall : m_blockRows);
            if (m_maxRows > 0)
                want = std::min(want, m_maxRows - m_delivered);
            const qint64 got = want <= 0 ? 0 : m_bound.empty() ? fetchRows(store, want) : fetchBlock(store, want);
            n += got;
            m_delivered += got;
            // A short block or run of rows is the result's last.
            m_done = got < want || want <= 0;
        }
        if (m_done)
            m_worker.run(m_stmt.get(), [this] { return SQLCloseCursor(m_stmt.get()); });
        return !m_done;
    }

private:
    // A column bound to a buffer of its own, one element per row of a block.
    struct Bound {
        bool binary = false;
        SQLLEN width = 0; // bytes per element
        std::vector<char> data;
        std::vector<SQLLEN> lengths;
    };

    // Rows one by one, each cell through SQLGetData.
    qint64 fetchRows(DbRowStore &store, qint64 want)
    {
        const std::size_t columns = static_cast<std::size_t>(m_columns.size());
        std::vector<QByteArray> values;
        std::vector<char> nulls;
        qint64 rows = 0;
        m_worker.run(m_stmt.get(), [&] {
            for (; rows < want; ++rows) {
                const SQLRETURN rc = SQLFetch(m_stmt.get());
                if (rc == SQL_NO_DATA)
                    break;
                checkStmt(rc, m_stmt);
                for (std::size_t c = 0; c < columns; ++c) {
                    bool null = false;
                    values.push_back(readCell(m_stmt.get(), static_cast<SQLUSMALLINT>(c + 1),
                                              DbIsBinaryType(m_columns[static_cast<qsizetype>(c)].type), null));
                    nulls.push_back(null);
                }
            }
            return SQL_SUCCESS;
        });
        std::vector<DbCell> cells(columns);
        for (std::size_t at = 0; at < values.size(); at += columns) {
            for (std::size_t c = 0; c < columns; ++c) {
                const QByteArray &value = values[at + c];
                cells[c] = nulls[at + c] ? DbCell{} : DbCell{value.constData(), static_cast<quint32>(value.size()), false};
            }
            store.appendRow(cells.data());
        }
        return rows;
    }

    // One block of rows into the bound buffers; values longer than their buffer are read again whole.
    qint64 fetchBlock(DbRowStore &store, qint64 want)
    {
        const std::size_t columns = m_bound.size();
        std::vector<std::pair<std::size_t, QByteArray>> whole; // cell index (row * columns + column), value
        m_worker.run(m_stmt.get(), [&] {
            if (static_cast<SQLULEN>(want) != m_arrayRows) {
                m_arrayRows = static_cast<SQLULEN>(want);
                checkStmt(SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_arrayRows), 0),
                          m_stmt);
            }
            m_fetched = 0;
            const SQLRETURN rc = SQLFetchScroll(m_stmt.get(), SQL_FETCH_NEXT, 0);
            if (rc == SQL_NO_DATA) {
                m_fetched = 0;
                return rc;
            }
            checkStmt(rc, m_stmt);
            for (SQLULEN r = 0; r < m_fetched; ++r) {
                if (m_status[r] == SQL_ROW_ERROR)
                    throw DbError(DbError::Ole, diagnostics(SQL_HANDLE_STMT, m_stmt.get()));
                for (std::size_t c = 0; c < columns; ++c) {
                    const Bound &bound = m_bound[c];
                    const SQLLEN length = bound.lengths[r];
                    const SQLLEN room = bound.binary ? bound.width : bound.width - SQLLEN(sizeof(char16_t));
                    if (length == SQL_NULL_DATA || (length != SQL_NO_TOTAL && length <= room))
                        continue;
                    checkStmt(SQLSetPos(m_stmt.get(), static_cast<SQLSETPOSIROW>(r + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
                              m_stmt);
                    bool null = false;
                    whole.emplace_back(r * columns + c,
                                       readCell(m_stmt.get(), static_cast<SQLUSMALLINT>(c + 1), bound.binary, null));
                }
            }
            return rc;
        });
        std::vector<DbCell> cells(columns);
        auto next = whole.cbegin();
        for (SQLULEN r = 0; r < m_fetched; ++r) {
            char *out = m_scratch.data();
            for (std::size_t c = 0; c < columns; ++c) {
                const Bound &bound = m_bound[c];
                const SQLLEN length = bound.lengths[r];
                const char *data = bound.data.data() + r * static_cast<std::size_t>(bound.width);
                if (next != whole.cend() && next->first == r * columns + c) {
                    cells[c] = DbCell{next->second.constData(), static_cast<quint32>(next->second.size()), false};
                    ++next;
                } else if (length == SQL_NULL_DATA) {
                    cells[c] = DbCell{};
                } else if (bound.binary) {
                    cells[c] = DbCell{data, static_cast<quint32>(length), false};
                } else {
                    char *end = m_encoder.appendToBuffer(
                        out, QStringView(reinterpret_cast<const char16_t *>(data), length / SQLLEN(sizeof(char16_t))));
                    cells[c] = DbCell{out, static_cast<quint32>(end - out), false};
                    out = end;
                }
            }
            store.appendRow(cells.data());
        }
        return static_cast<qint64>(m_fetched);
    }

    // Binds every column to a buffer when the driver can read a long value again from a block.
    void bindColumns(bool blockReads)
    {
        if (!blockReads || m_columns.isEmpty())
            return;
        std::vector<Bound> bound(static_cast<std::size_t>(m_columns.size()));
        std::size_t rowBytes = 0, scratch = 0;
        for (std::size_t c = 0; c < bound.size(); ++c) {
            SQLLEN display = 0;
            SQLColAttributeW(m_stmt.get(), static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr,
                             &display);
            // Characters outside the first plane take two UTF-16 units.
            const SQLLEN units = std::clamp<SQLLEN>(display, 1, CnsBoundChars) * 2 + 1;
            bound[c].binary = DbIsBinaryType(m_columns[static_cast<qsizetype>(c)].type);
            bound[c].width = bound[c].binary ? CnsBoundChars : units * SQLLEN(sizeof(char16_t));
            rowBytes += static_cast<std::size_t>(bound[c].width) + sizeof(SQLLEN);
            scratch += bound[c].binary ? 0 : static_cast<std::size_t>(units) * 3;
        }
        m_blockRows = static_cast<qint64>(std::clamp<std::size_t>(CnsBlockBytes / rowBytes, 1, CnsBlockRows));
        m_status.resize(static_cast<std::size_t>(m_blockRows));
        checkStmt(SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), m_stmt);
        checkStmt(SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0), m_stmt);
        for (std::size_t c = 0; c < bound.size(); ++c) {
            Bound &b = bound[c];
            b.data.resize(static_cast<std::size_t>(b.width * m_blockRows));
            b.lengths.resize(static_cast<std::size_t>(m_blockRows));
            checkStmt(SQLBindCol(m_stmt.get(), static_cast<SQLUSMALLINT>(c + 1), b.binary ? SQL_C_BINARY : SQL_C_WCHAR,
                                 b.data.data(), b.width, b.lengths.data()),
                      m_stmt);
        }
        m_scratch.resize(scratch);
        m_bound = std::move(bound);
    }

    void describe(OdbcBackend &backend);

    OdbcWorker &m_worker;
    Stmt m_stmt;
    qint64 m_maxRows;
    bool m_readAll;
    qint64 m_delivered = 0;
    bool m_done = false;
    QList<DbColumnInfo> m_columns;
    QString m_baseTable;
    std::vector<Bound> m_bound; // empty: rows are read one by one
    qint64 m_blockRows = 0;
    SQLULEN m_arrayRows = 1;
    SQLULEN m_fetched = 0;
    std::vector<SQLUSMALLINT> m_status;
    std::vector<char> m_scratch; // one row's texts as UTF-8
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// Rows written through INSERTs prepared once: a batch goes in as arrays of parameters, bound
// column by column, where the driver takes them, else statement by statement; each batch in a
// transaction of its own. Where the database takes several rows in one VALUES list, one statement
// carries a group of rows, so the database parses a statement per group, not per row. The values
// are laid out on the caller's thread, the statements run on the worker.
class OdbcBulkInsert : public DbBulkInsert {
public:
    // group: the rows of one multi-row statement; 1 for none.
    OdbcBulkInsert(OdbcWorker &worker, SQLHDBC dbc, const QString &table, const QStringList &columns, int group)
        : m_worker(worker), m_dbc(dbc), m_columns(static_cast<std::size_t>(columns.size())),
          m_group(static_cast<std::size_t>(std::max(1, group)))
    {
        const QString sql = DbInsertSql(table, columns, false);
        prepare(m_stmt, sql);
        if (m_group > 1) {
            const QString values = sql.mid(sql.lastIndexOf(QStringLiteral(" VALUES ")) + 8);
            QStringList rows(static_cast<qsizetype>(m_group), values);
            prepare(m_multi, sql.left(sql.lastIndexOf(QStringLiteral(" VALUES ")) + 8) + rows.join(QLatin1Char(',')));
        }
        // Arrays of parameters only where the driver tells how it counts their rows: one that does
        // not (the SQLite driver) writes every binary value of an array at the first one's length.
        // A driver without them refuses another set size or keeps its own.
        SQLUINTEGER counts = 0;
        SQLULEN size = 0;
        m_arrays = SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_PARAM_ARRAY_ROW_COUNTS, &counts, sizeof counts, nullptr))
            && (counts == SQL_PARC_BATCH || counts == SQL_PARC_NO_BATCH)
            && SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(2), 0))
            && SQL_SUCCEEDED(SQLGetStmtAttr(m_stmt.get(), SQL_ATTR_PARAMSET_SIZE, &size, 0, nullptr)) && size == 2
            && SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_PARAM_BIND_TYPE,
                                            reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0));
        SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        if (m_arrays && m_group > 1)
            checkStmt(SQLSetStmtAttr(m_multi.get(), SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0),
                      m_multi);
    }

    ~OdbcBulkInsert() override
    {
        // A batch sent but never finished (the copy ended on another failure): its answer goes
        // unread, but its buffers must outlive it.
        if (m_pending) {
            try {
                m_worker.wait();
            } catch (...) {
            }
        }
    }

    void send(const std::vector<DbValue> &values) override
    {
        m_chunks = layOut(values);
        m_worker.start(m_stmt.get(), [this] { return writeChunks(); });
        m_pending = true;
    }

    qint64 finish() override
    {
        if (!std::exchange(m_pending, false))
            return 0;
        const auto release = qScopeGuard([this] { m_chunks.clear(); });
        m_worker.wait();
        return m_written;
    }

private:
    // One column of a run of rows: its binding and its values one after the other.
    struct Column {
        ParamType type;
        SQLLEN width = 0; // bytes per value
        std::vector<char> data;
        std::vector<SQLLEN> lengths;
    };
    // Rows for one statement: single rows, or groups of rows for the multi-row statement, where
    // each column's buffer holds the first rows of all groups, then their second rows, and so on.
    struct Chunk {
        SQLULEN rows = 0;
        bool grouped = false;
        std::vector<Column> columns;
    };

    void prepare(Stmt &stmt, const QString &sql)
    {
        check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, stmt.out()), SQL_HANDLE_DBC, m_dbc);
        std::u16string text = wide(sql);
        checkStmt(m_worker.run(stmt.get(), [&] { return SQLPrepareW(stmt.get(), wptr(text), static_cast<SQLINTEGER>(text.size())); }),
                  stmt);
    }

    // Rows first to end as whole groups, and the rest as single rows.
    void addChunks(std::vector<Chunk> &chunks, const std::vector<DbValue> &values, std::size_t first, std::size_t end,
                   const std::vector<SQLLEN> &widths)
    {
        const std::size_t grouped = m_group > 1 ? (end - first) / m_group * m_group : 0;
        if (grouped > 0)
            chunks.push_back(fill(values, first, first + grouped, widths, true));
        if (first + grouped < end)
            chunks.push_back(fill(values, first + grouped, end, widths, false));
    }

    // The bytes a value takes in its buffer: a text at most as many UTF-16 units as it has UTF-8
    // bytes, and a NUL after.
    static SQLLEN bufferBytes(const DbValue &value)
    {
        if (value.null)
            return SQLLEN(sizeof(char16_t));
        return DbIsBinaryType(value.type) ? value.text.size() : (value.text.size() + 1) * SQLLEN(sizeof(char16_t));
    }

    // The rows cut into runs whose buffers stay within a few megabytes; single rows without arrays.
    std::vector<Chunk> layOut(const std::vector<DbValue> &values)
    {
        const std::size_t rows = m_columns == 0 ? 0 : values.size() / m_columns;
        const std::size_t most = m_arrays ? CnsBlockRows / m_group * m_group : m_group;
        std::vector<Chunk> chunks;
        std::vector<SQLLEN> widths(m_columns), grown(m_columns);
        std::size_t first = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            const DbValue *row = &values[r * m_columns];
            SQLLEN rowBytes = 0;
            for (std::size_t c = 0; c < m_columns; ++c) {
                grown[c] = std::max(widths[c], bufferBytes(row[c]));
                rowBytes += grown[c] + SQLLEN(sizeof(SQLLEN));
            }
            const std::size_t inChunk = r - first;
            if (inChunk > 0 && (inChunk >= most || rowBytes * SQLLEN(inChunk + 1) > SQLLEN(CnsBlockBytes))) {
                addChunks(chunks, values, first, r, widths);
                first = r;
                for (std::size_t c = 0; c < m_columns; ++c)
                    grown[c] = bufferBytes(row[c]);
            }
            widths.swap(grown);
        }
        if (first < rows)
            addChunks(chunks, values, first, rows, widths);
        return chunks;
    }

    // Rows first to end in buffers of the widths given, UTF-8 texts turned into UTF-16. A column
    // is bound as its first value with data says (nulls carry no binary flag), sized for them all.
    Chunk fill(const std::vector<DbValue> &values, std::size_t first, std::size_t end, const std::vector<SQLLEN> &widths,
               bool grouped)
    {
        Chunk chunk;
        chunk.rows = end - first;
        chunk.grouped = grouped;
        chunk.columns.resize(m_columns);
        const std::size_t groups = grouped ? chunk.rows / m_group : chunk.rows;
        for (std::size_t c = 0; c < m_columns; ++c) {
            Column &column = chunk.columns[c];
            column.width = std::max<SQLLEN>(1, widths[c]);
            column.data.resize(static_cast<std::size_t>(column.width) * chunk.rows);
            column.lengths.resize(chunk.rows);
            std::optional<ParamType> type;
            for (std::size_t r = 0; r < chunk.rows; ++r) {
                const DbValue &value = values[(first + r) * m_columns + c];
                const std::size_t at = grouped ? r % m_group * groups + r / m_group : r;
                char *out = column.data.data() + at * static_cast<std::size_t>(column.width);
                if (value.null) {
                    column.lengths[at] = SQL_NULL_DATA;
                    continue;
                }
                SQLULEN units = 0;
                if (DbIsBinaryType(value.type)) {
                    std::copy(value.text.cbegin(), value.text.cend(), out);
                    units = static_cast<SQLULEN>(value.text.size());
                    column.lengths[at] = value.text.size();
                } else {
                    auto *text = reinterpret_cast<QChar *>(out);
                    QChar *stop = m_decoder.appendToBuffer(text, value.text);
                    *stop = QChar();
                    units = static_cast<SQLULEN>(stop - text);
                    column.lengths[at] = static_cast<SQLLEN>(units * sizeof(char16_t));
                }
                type = type ? widened(*type, paramType(value, units)) : paramType(value, units);
            }
            column.type = type.value_or(paramType(values[first * m_columns + c], 0));
        }
        return chunk;
    }

    // On the worker: every run, then one commit; a failing row undoes the batch.
    SQLRETURN writeChunks()
    {
        check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, m_dbc);
        const auto autocommit = qScopeGuard([this] {
            SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        });
        qint64 written = 0;
        bool told = true;
        try {
            for (Chunk &chunk : m_chunks) {
                const qint64 rows = execute(chunk);
                told = told && rows >= 0;
                written += std::max<qint64>(rows, 0);
            }
            check(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT), SQL_HANDLE_DBC, m_dbc);
        } catch (...) {
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            throw;
        }
        m_written = told ? written : -1;
        return SQL_SUCCESS;
    }

    // One run of rows: the rows written, -1 when the driver tells none.
    qint64 execute(Chunk &chunk)
    {
        const Stmt &stmt = chunk.grouped ? m_multi : m_stmt;
        const std::size_t group = chunk.grouped ? m_group : 1;
        const SQLULEN sets = chunk.rows / group;
        std::vector<SQLUSMALLINT> status(sets, SQL_PARAM_UNUSED);
        if (m_arrays) {
            checkStmt(SQLSetStmtAttr(stmt.get(), SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(sets), 0), stmt);
            checkStmt(SQLSetStmtAttr(stmt.get(), SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0), stmt);
        }
        for (std::size_t r = 0; r < group; ++r) {
            for (std::size_t c = 0; c < m_columns; ++c) {
                Column &column = chunk.columns[c];
                const ParamType &type = column.type;
                checkStmt(SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(r * m_columns + c + 1), SQL_PARAM_INPUT,
                                           type.cType, type.sqlType, type.size, type.digits,
                                           column.data.data() + r * sets * static_cast<std::size_t>(column.width),
                                           column.width, column.lengths.data() + r * sets),
                          stmt);
            }
        }
        m_worker.executing(stmt.get());
        const SQLRETURN rc = SQLExecute(stmt.get());
        checkStmt(rc, stmt);
        // A driver that goes on past a failing set of values marks it and answers with a warning.
        if (m_arrays && std::any_of(status.cbegin(), status.cend(), [](SQLUSMALLINT s) { return s == SQL_PARAM_ERROR; }))
            throw DbError(DbError::Ole, diagnostics(SQL_HANDLE_STMT, stmt.get()));
        if (m_arrays)
            SQLSetStmtAttr(stmt.get(), SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
        if (rc == SQL_NO_DATA)
            return 0;
        // One count for the whole array, or one per set of values.
        qint64 rows = 0;
        for (SQLRETURN more = SQL_SUCCESS; SQL_SUCCEEDED(more); more = SQLMoreResults(stmt.get())) {
            SQLLEN count = -1;
            SQLRowCount(stmt.get(), &count);
            if (count < 0 || rows < 0)
                rows = -1;
            else
                rows += count;
        }
        SQLFreeStmt(stmt.get(), SQL_CLOSE);
        return rows;
    }

    OdbcWorker &m_worker;
    SQLHDBC m_dbc;
    std::size_t m_columns;
    std::size_t m_group;
    Stmt m_stmt;
    Stmt m_multi; // the INSERT of a group of rows
    bool m_arrays = false;
    bool m_pending = false;
    std::vector<Chunk> m_chunks;
    qint64 m_written = 0;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

class OdbcBackend : public DbBackend {
public:
    explicit OdbcBackend(const DbTarget &target)
    {
        check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, m_env.out()), SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        check(SQLSetEnvAttr(m_env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, m_env.get());
        check(SQLAllocHandle(SQL_HANDLE_DBC, m_env.get(), m_dbc.out()), SQL_HANDLE_ENV, m_env.get());
        const auto timeout = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(DbConnectTimeoutSeconds()));
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_LOGIN_TIMEOUT, timeout, 0);
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_CONNECTION_TIMEOUT, timeout, 0);
        std::u16string text = wide(target.odbc);
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        check(SQLDriverConnectW(m_dbc.get(), nullptr, wptr(text), static_cast<SQLSMALLINT>(text.size()), out, 1024,
                                &outLength, SQL_DRIVER_NOPROMPT),
              SQL_HANDLE_DBC, m_dbc.get(), QStringLiteral("ODBCで接続できません"));
        m_connected = true;
        m_quote = info(SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
        SQLUSMALLINT activities = 0;
        if (SQL_SUCCEEDED(SQLGetInfoW(m_dbc.get(), SQL_MAX_CONCURRENT_ACTIVITIES, &activities, sizeof activities, nullptr)))
            m_singleActivity = activities == 1;
        // Only where the rows one statement wrote are told right (not by the SQLite driver).
        m_multiRowValues = info(SQL_DBMS_NAME).contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
        SQLUINTEGER getData = 0;
        if (SQL_SUCCEEDED(SQLGetInfoW(m_dbc.get(), SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)))
            m_blockReads = (getData & SQL_GD_BLOCK) && (getData & SQL_GD_BOUND);
    }

    ~OdbcBackend() override
    {
        if (m_connected)
            SQLDisconnect(m_dbc.get());
    }

    bool numberedPlaceholders() const override { return false; }

    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64 maxRows) override
    {
        return std::make_unique<OdbcCursor>(*this, m_dbc.get(), sql, params, maxRows, m_singleActivity);
    }

    std::unique_ptr<DbBulkInsert> bulkInsert(const QString &table, const QStringList &columns) override
    {
        // Names and rights are checked by a read that returns no row: nothing is written yet.
        open(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table
                 + QStringLiteral(" WHERE 1=0"),
             {}, 1);
        // A VALUES list of several rows where the database takes one, with few enough parameters
        // for the strictest of the databases that do (SQL Server: 2100, older SQLite: 999).
        const int group = m_multiRowValues && !columns.isEmpty() ? std::min<int>(CnsGroupRows, 999 / int(columns.size())) : 1;
        return std::make_unique<OdbcBulkInsert>(m_worker, m_dbc.get(), table, columns, group);
    }

    qint64 execute(const QString &sql, const std::vector<DbValue> &params) override
    {
        Stmt stmt;
        check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), stmt.out()), SQL_HANDLE_DBC, m_dbc.get());
        const BoundParams bound(stmt, params);
        const SQLRETURN rc = execDirect(stmt.get(), sql);
        checkStmt(rc, stmt);
        SQLLEN rows = -1;
        if (rc != SQL_NO_DATA)
            SQLRowCount(stmt.get(), &rows);
        else
            rows = 0;
        return rows;
    }

    QStringList tableNames(bool systemTables) override
    {
        Stmt stmt;
        check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), stmt.out()), SQL_HANDLE_DBC, m_dbc.get());
        std::u16string kinds = wide(systemTables ? QStringLiteral("TABLE,VIEW,SYSTEM TABLE") : QStringLiteral("TABLE,VIEW"));
        checkStmt(SQLTablesW(stmt.get(), nullptr, 0, nullptr, 0, nullptr, 0, wptr(kinds),
                             static_cast<SQLSMALLINT>(kinds.size())),
                  stmt);
        QStringList names;
        for (const QStringList &row : rows(stmt))
            names << row.value(2);
        return names;
    }

    QString version() override { return info(SQL_DBMS_NAME) + QLatin1Char(' ') + info(SQL_DBMS_VER); }

    QString quoteIdentifier(const QString &name) const override
    {
        if (m_quote.isEmpty())
            return name;
        return m_quote + QString(name).replace(m_quote, m_quote + m_quote) + m_quote;
    }

    // Values read as text through a driver may have lost digits (floats, fractions of seconds), and
    // long texts often have no equality at all: those are left out, keys excepted.
    QString sameValueSql(const DbColumnInfo &column, const QString &name, const QString &placeholder) const override
    {
        if (column.keyField)
            return DbBackend::sameValueSql(column, name, placeholder);
        switch (column.type) {
        case ftFloat: case ftMemo: case ftWideMemo: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp:
            return QString();
        default:
            return DbBackend::sameValueSql(column, name, placeholder);
        }
    }

    void begin() override
    {
        check(SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, m_dbc.get());
    }
    void commit() override { endTransaction(SQL_COMMIT); }
    void rollback() override { endTransaction(SQL_ROLLBACK); }
    void cancel() override { m_worker.cancel(); }
    bool blockReads() const { return m_blockReads; }
    OdbcWorker &worker() { return m_worker; }

    // Executes sql on stmt, its values bound.
    SQLRETURN execDirect(SQLHSTMT stmt, const QString &sql)
    {
        std::u16string text = wide(sql);
        return m_worker.run(stmt, [&] { return SQLExecDirectW(stmt, wptr(text), static_cast<SQLINTEGER>(text.size())); });
    }

    // Facts of a base table, names upper-cased: its columns, primary key and unique index members.
    struct TableFacts {
        QSet<QString> columns, key, unique;
    };

    TableFacts tableFacts(const QString &catalog, const QString &schema, const QString &table)
    {
        TableFacts facts;
        std::u16string c = wide(catalog), s = wide(schema), t = wide(table);
        auto arg = [](std::u16string &text) { return text.empty() ? nullptr : wptr(text); };
        auto len = [](const std::u16string &text) { return static_cast<SQLSMALLINT>(text.size()); };
        auto catalogRows = [&](const std::function<SQLRETURN(SQLHSTMT)> &call, int column, QSet<QString> &into) {
            Stmt stmt;
            check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), stmt.out()), SQL_HANDLE_DBC, m_dbc.get());
            checkStmt(call(stmt.get()), stmt);
            for (const QStringList &row : rows(stmt)) {
                if (!row.value(column).isEmpty())
                    into.insert(row.value(column).toUpper());
            }
        };
        try {
            catalogRows([&](SQLHSTMT h) { return SQLColumnsW(h, arg(c), len(c), arg(s), len(s), wptr(t), len(t), nullptr, 0); },
                        3, facts.columns);
            catalogRows([&](SQLHSTMT h) { return SQLPrimaryKeysW(h, arg(c), len(c), arg(s), len(s), wptr(t), len(t)); },
                        3, facts.key);
            catalogRows([&](SQLHSTMT h) {
                return SQLStatisticsW(h, arg(c), len(c), arg(s), len(s), wptr(t), len(t), SQL_INDEX_UNIQUE, SQL_QUICK);
            }, 8, facts.unique);
        } catch (const DbError &) {
            // A driver without these catalog functions: the facts it did give stand.
        }
        return facts;
    }

private:
    QString info(SQLUSMALLINT what) const
    {
        SQLWCHAR buffer[256] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfoW(m_dbc.get(), what, buffer, sizeof buffer, &length)))
            return QString();
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), std::min<int>(length / 2, 255));
    }

    // Every row of a catalog result as texts.
    static QList<QStringList> rows(const Stmt &stmt)
    {
        QList<QStringList> out;
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt.get(), &columns);
        while (SQL_SUCCEEDED(SQLFetch(stmt.get()))) {
            QStringList row;
            for (SQLUSMALLINT c = 1; c <= columns; ++c) {
                SQLWCHAR buffer[512] = {};
                SQLLEN length = 0;
                SQLGetData(stmt.get(), c, SQL_C_WCHAR, buffer, sizeof buffer, &length);
                row << (length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer),
                                                        std::min<SQLLEN>(length / 2, 511))
                                   : QString());
            }
            out << row;
        }
        return out;
    }

    void endTransaction(SQLSMALLINT how)
    {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), how);
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (how == SQL_COMMIT)
            check(rc, SQL_HANDLE_DBC, m_dbc.get());
    }

    Env m_env;
    Dbc m_dbc;
    bool m_connected = false;
    bool m_singleActivity = false;
    bool m_blockReads = false; // a value too long for its bound buffer can be read again from a block
    bool m_multiRowValues = false; // INSERT ... VALUES (...),(...) writes several rows
    QString m_quote;
    OdbcWorker m_worker;
};

OdbcCursor::OdbcCursor(OdbcBackend &backend, SQLHDBC dbc, const QString &sql, const std::vector<DbValue> &params,
                       qint64 maxRows, bool readAll)
    : m_worker(backend.worker()), m_maxRows(maxRows), m_readAll(readAll)
{
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, m_stmt.out()), SQL_HANDLE_DBC, dbc);
    if (maxRows > 0)
        SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(maxRows)), 0);
    const BoundParams bound(m_stmt, params);
    checkStmt(backend.execDirect(m_stmt.get(), sql), m_stmt);
    describe(backend);
    bindColumns(backend.blockReads());
}

void OdbcCursor::describe(OdbcBackend &backend)
{
    SQLSMALLINT count = 0;
    checkStmt(SQLNumResultCols(m_stmt.get(), &count), m_stmt);
    QHash<QString, OdbcBackend::TableFacts> tables;
    auto attribute = [&](SQLUSMALLINT column, SQLUSMALLINT field) {
        SQLWCHAR buffer[256] = {};
        SQLColAttributeW(m_stmt.get(), column, field, buffer, sizeof buffer, nullptr, nullptr);
        return nameFrom(buffer, std::size(buffer));
    };
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        checkStmt(SQLDescribeColW(m_stmt.get(), c, name, 256, &nameLength, &type, &size, &digits, &nullable), m_stmt);
        DbColumnInfo info;
        info.name = nameFrom(name, std::size(name));
        const int length = size > 0 && size < 0x7fffffff ? static_cast<int>(size) : -1;
        const DbTypeFacts facts = DbTypeFromName(sqlTypeName(type), length, length, digits);
        info.type = facts.type;
        info.size = facts.size;
        info.displayWidth = facts.displayWidth;
        SQLLEN updatable = SQL_ATTR_READWRITE_UNKNOWN;
        SQLColAttributeW(m_stmt.get(), c, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &updatable);
        info.readOnly = updatable == SQL_ATTR_READONLY;
        const QString table = attribute(c, SQL_DESC_BASE_TABLE_NAME);
        if (!table.isEmpty()) {
            const QString catalog = attribute(c, SQL_DESC_CATALOG_NAME);
            const QString schema = attribute(c, SQL_DESC_SCHEMA_NAME);
            const QString id = catalog + QLatin1Char('.') + schema + QLatin1Char('.') + table;
            if (!tables.contains(id)) {
                tables.insert(id, backend.tableFacts(catalog, schema, table));
                m_baseTable = (schema.isEmpty() ? QString() : backend.quoteIdentifier(schema) + QLatin1Char('.'))
                    + backend.quoteIdentifier(table);
            }
            const OdbcBackend::TableFacts &t = tables[id];
            info.baseColumn = attribute(c, SQL_DESC_BASE_COLUMN_NAME);
            if (info.baseColumn.isEmpty())
                info.baseColumn = info.name;
            // Some drivers give the result's label here: a name the table lacks is no base column.
            if (!t.columns.isEmpty() && !t.columns.contains(info.baseColumn.toUpper())) {
                info.baseColumn.clear();
                info.readOnly = true;
            }
            info.keyField = t.key.contains(info.baseColumn.toUpper());
            info.indexField = info.keyField || t.unique.contains(info.baseColumn.toUpper());
        } else {
            info.readOnly = true;
        }
        m_columns << info;
    }
    if (tables.size() != 1)
        m_baseTable.clear();
    if (count == 0)
        m_done = true;
}

} // namespace

std::unique_ptr<DbBackend> DbCreateOdbcBackend(const DbTarget &target)
{
    return std::make_unique<OdbcBackend>(target);
}
