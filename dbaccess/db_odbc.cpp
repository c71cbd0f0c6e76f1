// The ODBC backend on unixODBC: any source with an ODBC driver (Oracle, SQL Server, Access through
// MDBTools, or a DSN). Each result reads through a statement handle of its own, with the driver's
// row limit set so that the server stops after the limit. A statement runs on a thread of its own
// while the wait hook runs here, so that a window stays alive and can cancel it (SQLCancel).
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_types.h"

#include <QSet>
#include <algorithm>
#include <chrono>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>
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

// Parameters bound as UTF-16 text (raw bytes for binary types) with the SQL type of the field type;
// decimals keep every digit they are given.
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
            SQLSMALLINT sqlType = SQL_WVARCHAR;
            SQLULEN size = std::max<SQLULEN>(1, m_texts.back().size());
            SQLSMALLINT digits = 0;
            switch (value.type) {
            case ftSmallint: case ftWord: sqlType = SQL_SMALLINT; break;
            case ftInteger: case ftAutoInc: sqlType = SQL_INTEGER; break;
            case ftLargeint: sqlType = SQL_BIGINT; break;
            case ftFloat: sqlType = SQL_DOUBLE; break;
            case ftCurrency: case ftBCD: case ftFMTBcd: {
                sqlType = SQL_DECIMAL;
                const QString text = QString::fromUtf8(value.text);
                const qsizetype point = text.indexOf(QLatin1Char('.'));
                digits = static_cast<SQLSMALLINT>(point < 0 ? 0 : text.size() - point - 1);
                size = std::max<SQLULEN>(1, std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }));
                break;
            }
            case ftDate: sqlType = SQL_TYPE_DATE; break;
            case ftTime: sqlType = SQL_TYPE_TIME; break;
            case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: sqlType = SQL_TYPE_TIMESTAMP; size = 19; break;
            default:
                if (binary) {
                    sqlType = SQL_VARBINARY;
                    size = std::max<SQLULEN>(1, static_cast<SQLULEN>(value.text.size()));
                }
            }
            void *data = binary ? const_cast<char *>(value.text.constData()) : static_cast<void *>(wptr(m_texts.back()));
            checkStmt(SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                       binary ? SQL_C_BINARY : SQL_C_WCHAR, sqlType, size, digits, data, bytes,
                                       &m_lengths.back()),
                      stmt);
        }
    }

private:
    std::vector<std::u16string> m_texts;
    std::vector<SQLLEN> m_lengths;
};

// The statement executing now, for a cancel from the wait hook or another thread.
class RunningStatement {
public:
    // Runs call (an execution on stmt) on a thread of its own; the wait hook runs meanwhile.
    SQLRETURN run(SQLHSTMT stmt, const std::function<SQLRETURN()> &call)
    {
        setStatement(stmt);
        std::future<SQLRETURN> done = std::async(std::launch::async, call);
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            DbWaiting();
        setStatement(nullptr);
        return done.get();
    }

    void cancel()
    {
        const std::lock_guard lock(m_mutex);
        if (m_stmt)
            SQLCancel(m_stmt);
    }

private:
    void setStatement(SQLHSTMT stmt)
    {
        const std::lock_guard lock(m_mutex);
        m_stmt = stmt;
    }

    std::mutex m_mutex;
    SQLHSTMT m_stmt = nullptr;
};

class OdbcBackend;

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
        std::vector<QByteArray> values(static_cast<std::size_t>(m_columns.size()));
        std::vector<DbCell> cells(values.size());
        for (qint64 n = 0; n < maxRows; ++n) {
            if (m_maxRows > 0 && m_delivered >= m_maxRows) {
                m_done = true;
                break;
            }
            const SQLRETURN rc = SQLFetch(m_stmt.get());
            if (rc == SQL_NO_DATA) {
                m_done = true;
                break;
            }
            checkStmt(rc, m_stmt);
            for (int c = 0; c < m_columns.size(); ++c) {
                bool null = false;
                values[c] = readCell(c, null);
                cells[c] = null ? DbCell{} : DbCell{values[c].constData(), static_cast<quint32>(values[c].size()), false};
            }
            store.appendRow(cells.data());
            ++m_delivered;
        }
        if (m_done)
            SQLCloseCursor(m_stmt.get());
        return !m_done;
    }

private:
    // A cell in pieces of any length: text as UTF-8, binary types as raw bytes.
    QByteArray readCell(int column, bool &null)
    {
        const bool binary = DbIsBinaryType(m_columns[column].type);
        QByteArray bytes;
        char buffer[8192];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN rc = SQLGetData(m_stmt.get(), static_cast<SQLUSMALLINT>(column + 1),
                                            binary ? SQL_C_BINARY : SQL_C_WCHAR, buffer, sizeof buffer, &length);
            if (rc == SQL_NO_DATA)
                break;
            checkStmt(rc, m_stmt);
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

    void describe(OdbcBackend &backend);

    Stmt m_stmt;
    qint64 m_maxRows;
    bool m_readAll;
    qint64 m_delivered = 0;
    bool m_done = false;
    QList<DbColumnInfo> m_columns;
    QString m_baseTable;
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
    void cancel() override { m_running.cancel(); }

    // Executes sql on stmt, its values bound.
    SQLRETURN execDirect(SQLHSTMT stmt, const QString &sql)
    {
        std::u16string text = wide(sql);
        return m_running.run(stmt, [&] { return SQLExecDirectW(stmt, wptr(text), static_cast<SQLINTEGER>(text.size())); });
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

    RunningStatement m_running;
    Env m_env;
    Dbc m_dbc;
    bool m_connected = false;
    bool m_singleActivity = false;
    QString m_quote;
};

OdbcCursor::OdbcCursor(OdbcBackend &backend, SQLHDBC dbc, const QString &sql, const std::vector<DbValue> &params,
                       qint64 maxRows, bool readAll)
    : m_maxRows(maxRows), m_readAll(readAll)
{
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, m_stmt.out()), SQL_HANDLE_DBC, dbc);
    if (maxRows > 0)
        SQLSetStmtAttr(m_stmt.get(), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(maxRows)), 0);
    const BoundParams bound(m_stmt, params);
    checkStmt(backend.execDirect(m_stmt.get(), sql), m_stmt);
    describe(backend);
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
