// The PostgreSQL backend on libpq. Statements and postings run on the main connection. A result is
// read on a connection of its own, taken from a small pool, through a server-side cursor fetched
// in chunks (so the row limit stops the server, not just the reading); statements that cannot be
// a cursor stream in single-row mode instead.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_types.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>

namespace {

using PgConn = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

PgResult wrap(PGresult *result)
{
    return PgResult(result, PQclear);
}

QString trimmedMessage(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

[[noreturn]] void fail(PGconn *conn, const PGresult *result)
{
    const char *message = result ? PQresultErrorMessage(result) : "";
    throw DbError(DbError::Ole, trimmedMessage(*message ? message : PQerrorMessage(conn)));
}

// A failed statement. A bound value that the server could not read as its column's type is named by
// its number (the context reads "unnamed portal parameter $2 = '...'"), for the caller to name the column.
[[noreturn]] void failStatement(PGconn *conn, const PGresult *result)
{
    static const QRegularExpression bound(QStringLiteral("\\$(\\d+) = '"));
    const char *context = result ? PQresultErrorField(result, PG_DIAG_CONTEXT) : nullptr;
    const QRegularExpressionMatch m = bound.match(QString::fromUtf8(context ? context : ""));
    if (!m.hasMatch())
        fail(conn, result);
    throw DbError(DbError::Ole, trimmedMessage(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)), m.captured(1).toInt());
}

bool succeeded(const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
}

PgResult execOrFail(PGconn *conn, const char *sql)
{
    PgResult result = wrap(PQexec(conn, sql));
    if (!succeeded(result.get()))
        fail(conn, result.get());
    return result;
}

void appendRows(DbRowStore &store, const PGresult *result, int from, int to, std::vector<DbCell> &cells)
{
    const int columns = PQnfields(result);
    for (int r = from; r < to; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c))
                cells[c] = {};
            else
                cells[c] = {PQgetvalue(result, r, c), static_cast<quint32>(PQgetlength(result, r, c)), false};
        }
        store.appendRow(cells.data());
    }
}

// Values bound as text of unknown type: the server reads each as the type its place needs.
struct BoundParams {
    explicit BoundParams(const std::vector<DbValue> &params)
    {
        for (const DbValue &value : params)
            pointers.push_back(value.null ? nullptr : value.text.constData());
    }
    int count() const { return static_cast<int>(pointers.size()); }
    const char *const *values() const { return pointers.empty() ? nullptr : pointers.data(); }
    std::vector<const char *> pointers;
};

// The extended protocol even without parameters: the server refuses a text of several statements.
PGresult *execParams(PGconn *conn, const QString &sql, const std::vector<DbValue> &params)
{
    const BoundParams bound(params);
    const QByteArray text = sql.toUtf8();
    return PQexecParams(conn, text.constData(), bound.count(), nullptr, bound.values(), nullptr, nullptr, 0);
}

// The connection settings, kept for opening the reading connections like the main one.
struct ConnectSettings {
    std::vector<QByteArray> keys, values;

    void add(const char *key, const QString &value)
    {
        if (value.isEmpty())
            return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    }

    PgConn connect() const
    {
        std::vector<const char *> k, v;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        PgConn conn(PQconnectdbParams(k.data(), v.data(), 0), PQfinish);
        if (!conn)
            throw DbError(DbError::Ole, QStringLiteral("PostgreSQLに接続できません: メモリ不足"));
        if (PQstatus(conn.get()) != CONNECTION_OK)
            throw DbError(DbError::Ole, QStringLiteral("PostgreSQLに接続できません: ") + trimmedMessage(PQerrorMessage(conn.get())));
        // Notices would go to standard error; the layer reports through its errors only.
        PQsetNoticeProcessor(conn.get(), [](void *, const char *) {}, nullptr);
        return conn;
    }
};

// Idle reading connections, shared by the backend and its cursors.
struct ReaderPool {
    ConnectSettings settings;
    std::vector<PgConn> idle;

    PgConn take()
    {
        if (idle.empty())
            return settings.connect();
        PgConn conn = std::move(idle.back());
        idle.pop_back();
        return conn;
    }

    void give(PgConn conn)
    {
        if (PQstatus(conn.get()) == CONNECTION_OK && PQtransactionStatus(conn.get()) == PQTRANS_IDLE && idle.size() < 2)
            idle.push_back(std::move(conn));
    }
};

// Type names of the built-in types, by their fixed type ids.
QString typeName(Oid oid)
{
    static const QHash<Oid, QString> names = {
        {16, "bool"},   {17, "bytea"},   {18, "char"},      {19, "name"},        {20, "int8"},  {21, "int2"},
        {23, "int4"},   {25, "text"},    {26, "int8"},      {114, "json"},       {142, "xml"},  {700, "float4"},
        {701, "float8"}, {790, "money"}, {1042, "bpchar"},  {1043, "varchar"},   {1082, "date"}, {1083, "time"},
        {1114, "timestamp"}, {1184, "timestamptz"}, {1266, "timetz"}, {1700, "numeric"}, {2950, "uuid"},
        {3802, "jsonb"},
    };
    return names.value(oid);
}

DbTypeFacts factsFor(Oid oid, int typmod)
{
    const QString name = typeName(oid);
    int length = -1, precision = -1, scale = -1;
    if ((name == QLatin1String("varchar") || name == QLatin1String("bpchar")) && typmod >= 4)
        length = typmod - 4;
    if (name == QLatin1String("numeric") && typmod >= 4) {
        precision = ((typmod - 4) >> 16) & 0xffff;
        scale = (typmod - 4) & 0xffff;
    }
    return DbTypeFromName(name, length, precision, scale);
}

// The first word of a statement, past blanks, comments and opening brackets.
QString firstWord(const QString &sql)
{
    static const QRegularExpression lead(QStringLiteral("^(?:\\s+|--[^\\n]*\\n?|/\\*.*?\\*/|\\()*([A-Za-z]*)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return lead.match(sql).captured(1).toUpper();
}

class PgCursor : public DbCursor {
public:
    // locator: the statement's last column is the row's ctid.
    PgCursor(std::shared_ptr<ReaderPool> pool, PGconn *catalog, const QString &sql,
             const std::vector<DbValue> &params, qint64 maxRows, bool locator = false)
        : m_pool(std::move(pool)), m_conn(m_pool->take()), m_limit(maxRows > 0 ? maxRows : -1)
    {
        static const QSet<QString> cursorable = {"SELECT", "WITH", "VALUES", "TABLE"};
        if (cursorable.contains(firstWord(sql)) && declare(sql, params)) {
            m_useCursor = true;
            PgResult description = wrap(PQdescribePortal(m_conn.get(), "ledgrin_cur"));
            if (!succeeded(description.get()))
                fail(m_conn.get(), description.get());
            describe(description.get(), catalog);
        } else {
            const BoundParams bound(params);
            const QByteArray text = sql.toUtf8();
            if (!PQsendQueryParams(m_conn.get(), text.constData(), bound.count(), nullptr, bound.values(), nullptr,
                                   nullptr, 0)
                || !PQsetSingleRowMode(m_conn.get()))
                fail(m_conn.get(), nullptr);
            m_pending = nextStreamed();
            if (m_pending)
                describe(m_pending.get(), catalog);
        }
        if (locator && !m_columns.isEmpty()) {
            DbColumnInfo &address = m_columns.last();
            address.locator = address.readOnly = true;
            address.baseColumn = QStringLiteral("ctid");
        }
    }

    ~PgCursor() override
    {
        if (m_conn)
            finish();
    }

    const QList<DbColumnInfo> &columns() const override { return m_columns; }
    QString baseTable() const override { return m_baseTable; }
    bool baseIsTable() const override { return m_baseKind == 'r' || m_baseKind == 'p'; }
    // One ordinary table without a primary key: its rows are found by their ctid.
    bool addressable() const
    {
        return m_baseKind == 'r' && std::none_of(m_columns.begin(), m_columns.end(), [](const DbColumnInfo &c) { return c.keyField; });
    }

    bool fetch(DbRowStore &store, qint64 maxRows) override
    {
        if (!m_conn)
            return false;
        const bool more = m_useCursor ? fetchCursor(store, maxRows) : fetchStreamed(store, maxRows);
        if (!more)
            finish();
        return more;
    }

private:
    bool declare(const QString &sql, const std::vector<DbValue> &params)
    {
        execOrFail(m_conn.get(), "BEGIN");
        PgResult result = wrap(execParams(m_conn.get(), QStringLiteral("DECLARE ledgrin_cur NO SCROLL CURSOR FOR ") + sql, params));
        if (succeeded(result.get()))
            return true;
        // Not every statement can be a cursor (a data-changing WITH, for one): it runs as it is.
        PQclear(PQexec(m_conn.get(), "ROLLBACK"));
        return false;
    }

    // Rows the next FETCH asks for: a chunk, never past the row limit.
    qint64 nextCount() const { return m_limit < 0 ? m_chunk : std::min(m_chunk, m_limit - m_requested); }

    void sendFetch()
    {
        const qint64 count = nextCount();
        if (m_serverDone || m_inflight || count <= 0)
            return;
        const QByteArray sql = "FETCH FORWARD " + QByteArray::number(count) + " FROM ledgrin_cur";
        if (!PQsendQuery(m_conn.get(), sql.constData()))
            fail(m_conn.get(), nullptr);
        m_inflight = count;
        m_requested += count;
    }

    void receive()
    {
        PgResult result = wrap(nullptr);
        while (PGresult *next = PQgetResult(m_conn.get())) {
            if (result)
                PQclear(next);
            else
                result = wrap(next);
        }
        const qint64 asked = m_inflight;
        m_inflight = 0;
        if (!result || !succeeded(result.get()))
            fail(m_conn.get(), result.get());
        m_serverDone = PQntuples(result.get()) < asked;
        m_buffer = std::move(result);
        m_bufferRow = 0;
    }

    bool bufferEmpty() const { return !m_buffer || m_bufferRow >= PQntuples(m_buffer.get()); }

    // One FETCH stays in flight ahead of the reading: the server produces the next chunk while
    // this one is copied into the store.
    bool fetchCursor(DbRowStore &store, qint64 wanted)
    {
        m_chunk = wanted;
        std::vector<DbCell> cells(static_cast<std::size_t>(m_columns.size()));
        qint64 got = 0;
        while (got < wanted) {
            if (bufferEmpty()) {
                sendFetch();
                if (!m_inflight)
                    break;
                receive();
                sendFetch();
            }
            const int end = static_cast<int>(std::min<qint64>(PQntuples(m_buffer.get()), m_bufferRow + (wanted - got)));
            appendRows(store, m_buffer.get(), m_bufferRow, end, cells);
            got += end - m_bufferRow;
            m_bufferRow = end;
        }
        return !bufferEmpty() || m_inflight || (!m_serverDone && nextCount() > 0);
    }

    PgResult nextStreamed()
    {
        PgResult result = wrap(PQgetResult(m_conn.get()));
        if (result && !succeeded(result.get())) {
            const QString message = trimmedMessage(PQresultErrorMessage(result.get()));
            while (PGresult *rest = PQgetResult(m_conn.get()))
                PQclear(rest);
            m_streamEnded = true;
            throw DbError(DbError::Ole, message);
        }
        return result;
    }

    bool fetchStreamed(DbRowStore &store, qint64 wanted)
    {
        std::vector<DbCell> cells(static_cast<std::size_t>(m_columns.size()));
        for (qint64 got = 0; got < wanted; ++got) {
            if (m_limit >= 0 && m_requested >= m_limit)
                return false;
            PgResult result = m_pending ? std::move(m_pending) : nextStreamed();
            if (!result || PQresultStatus(result.get()) != PGRES_SINGLE_TUPLE) {
                m_streamEnded = true; // the closing result of the statement
                return false;
            }
            appendRows(store, result.get(), 0, 1, cells);
            ++m_requested;
        }
        return true;
    }

    // Ends the result and gives the connection back; a stream cut short is cancelled first.
    void finish()
    {
        m_pending.reset();
        m_buffer.reset();
        PGconn *conn = m_conn.get();
        if (m_useCursor) {
            while (PGresult *rest = PQgetResult(conn)) // a FETCH still in flight
                PQclear(rest);
            PQclear(PQexec(conn, "CLOSE ledgrin_cur"));
            PQclear(PQexec(conn, "COMMIT"));
        } else {
            PGcancel *cancel = m_streamEnded ? nullptr : PQgetCancel(conn);
            if (cancel) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
            while (PGresult *rest = PQgetResult(conn))
                PQclear(rest);
        }
        m_pool->give(std::move(m_conn));
        m_conn.reset();
    }

    // Names, types and sizes from the result; key and generated columns from the main connection's
    // catalog (a failure there only leaves the flags unset).
    void describe(const PGresult *result, PGconn *catalog)
    {
        QSet<Oid> tables;
        for (int c = 0, n = PQnfields(result); c < n; ++c) {
            DbColumnInfo info;
            info.name = QString::fromUtf8(PQfname(result, c));
            const DbTypeFacts facts = factsFor(PQftype(result, c), PQfmod(result, c));
            info.type = facts.type;
            info.size = facts.size;
            info.displayWidth = facts.displayWidth;
            info.readOnly = PQftable(result, c) == InvalidOid;
            if (!info.readOnly)
                tables.insert(PQftable(result, c));
            m_columns << info;
        }
        if (tables.isEmpty())
            return;
        QStringList ids;
        for (Oid oid : tables)
            ids << QString::number(oid);
        const std::vector<DbValue> param{{ftString, ('{' + ids.join(QLatin1Char(',')) + '}').toUtf8(), false}};
        // One row per key, unique or generated column ('p', 'u', 'g'), per column name ('n') and
        // per table ('t': its kind, then its name as the server quotes it).
        PgResult facts = wrap(execParams(catalog,
            QStringLiteral("SELECT i.indrelid, k.attnum, CASE WHEN i.indisprimary THEN 'p' ELSE 'u' END, NULL "
                           "FROM pg_catalog.pg_index i CROSS JOIN LATERAL unnest(i.indkey) AS k(attnum) "
                           "WHERE i.indrelid = ANY($1::oid[]) AND (i.indisprimary OR i.indisunique) "
                           "UNION ALL SELECT attrelid, attnum, CASE WHEN attgenerated <> '' THEN 'g' ELSE 'n' END, attname "
                           "FROM pg_catalog.pg_attribute WHERE attrelid = ANY($1::oid[]) AND attnum > 0 "
                           "UNION ALL SELECT oid, 0, 't', relkind::text || oid::regclass::text FROM pg_catalog.pg_class "
                           "WHERE oid = ANY($1::oid[])"),
            param));
        if (PQresultStatus(facts.get()) != PGRES_TUPLES_OK)
            return;
        for (int r = 0; r < PQntuples(facts.get()); ++r) {
            const Oid table = QByteArray(PQgetvalue(facts.get(), r, 0)).toUInt();
            const int column = QByteArray(PQgetvalue(facts.get(), r, 1)).toInt();
            const char kind = *PQgetvalue(facts.get(), r, 2);
            const QString text = QString::fromUtf8(PQgetvalue(facts.get(), r, 3));
            if (kind == 't') {
                if (tables.size() == 1) {
                    m_baseKind = text.front().toLatin1();
                    m_baseTable = text.mid(1);
                }
                continue;
            }
            for (int c = 0; c < m_columns.size(); ++c) {
                if (PQftable(result, c) != table || PQftablecol(result, c) != column)
                    continue;
                DbColumnInfo &info = m_columns[c];
                if (kind == 'g') {
                    info.readOnly = true;
                    info.baseColumn = text;
                } else if (kind == 'n') {
                    info.baseColumn = text;
                } else {
                    info.indexField = true;
                    info.keyField = info.keyField || kind == 'p';
                }
            }
        }
    }

    std::shared_ptr<ReaderPool> m_pool;
    PgConn m_conn;
    qint64 m_limit;         // -1: no row limit
    qint64 m_requested = 0; // rows asked of the server (cursor) or read (stream)
    bool m_useCursor = false;
    PgResult m_pending{nullptr, PQclear}; // stream: the first row, read when opening
    PgResult m_buffer{nullptr, PQclear};  // cursor: the last FETCH's rows
    int m_bufferRow = 0;
    qint64 m_inflight = 0; // cursor: rows asked by the FETCH in flight
    qint64 m_chunk = 0;
    bool m_serverDone = false;
    bool m_streamEnded = false; // stream: the statement's closing result was read
    QString m_baseTable;
    char m_baseKind = 0; // the base table's relkind
    QList<DbColumnInfo> m_columns;
};

class PostgresBackend : public DbBackend {
public:
    explicit PostgresBackend(const DbTarget &target) : m_pool(std::make_shared<ReaderPool>())
    {
        QString host = target.props.value(QStringLiteral("DATA SOURCE"));
        QString port = target.props.value(QStringLiteral("PORT"));
        const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && !host.contains(QLatin1Char('/'))) {
            if (port.isEmpty())
                port = host.mid(colon + 1);
            host.truncate(colon);
        }
        QString database = target.props.value(QStringLiteral("LOCATION"));
        if (database.isEmpty())
            database = target.props.value(QStringLiteral("INITIAL CATALOG"));
        ConnectSettings &s = m_pool->settings;
        s.add("host", host);
        s.add("port", port);
        s.add("dbname", database);
        s.add("user", target.props.value(QStringLiteral("USER ID")));
        s.add("password", target.props.value(QStringLiteral("PASSWORD")));
        s.add("connect_timeout", QString::number(DbConnectTimeoutSeconds()));
        s.add("client_encoding", QStringLiteral("UTF8"));
        // Values are read and bound as text: their forms must not follow a server's or a role's
        // defaults (floats to the last digit, so that a fetched value finds its row again).
        s.add("options", QStringLiteral("-c extra_float_digits=3 -c DateStyle=ISO -c IntervalStyle=postgres"));
        s.add("application_name", QStringLiteral("ledgrin"));
        m_conn = s.connect();
    }

    bool numberedPlaceholders() const override { return true; }

    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64 maxRows) override
    {
        return std::make_unique<PgCursor>(m_pool, m_conn.get(), sql, params, maxRows);
    }

    std::unique_ptr<DbCursor> openTable(const QString &table, qint64 maxRows) override
    {
        auto cursor = std::make_unique<PgCursor>(m_pool, m_conn.get(), QStringLiteral("SELECT * FROM ") + table,
                                                 std::vector<DbValue>{}, maxRows);
        if (!cursor->addressable())
            return cursor;
        cursor.reset(); // its connection goes back to the pool for the cursor with the addresses
        try {
            return std::make_unique<PgCursor>(m_pool, m_conn.get(), QStringLiteral("SELECT *, ctid FROM ") + table,
                                              std::vector<DbValue>{}, maxRows, true);
        } catch (const DbError &) { // a name with clauses that cannot take the extra column
            return open(QStringLiteral("SELECT * FROM ") + table, {}, maxRows);
        }
    }

    bool hasReturning() const override { return true; }

    qint64 executeReturning(const QString &sql, const std::vector<DbValue> &params, DbRowStore &rows) override
    {
        PgResult result = wrap(execParams(m_conn.get(), sql, params));
        if (!succeeded(result.get()))
            failStatement(m_conn.get(), result.get());
        std::vector<DbCell> cells(static_cast<std::size_t>(PQnfields(result.get())));
        appendRows(rows, result.get(), 0, PQntuples(result.get()), cells);
        return PQntuples(result.get());
    }

    // Texts and the types without an equality of their own (json, xml, geometric types) compare as
    // text, which the pinned settings keep equal to what was fetched; keys and addresses compare
    // directly so that their index serves.
    QString sameValueSql(const DbColumnInfo &column, const QString &name, const QString &placeholder) const override
    {
        if (DbIsBinaryType(column.type))
            return QString();
        const bool asText = !column.indexField && !column.locator
            && (column.type == ftString || column.type == ftWideString || column.type == ftMemo || column.type == ftWideMemo);
        return name + (asText ? QStringLiteral("::text = ") : QStringLiteral(" = ")) + placeholder;
    }

    qint64 execute(const QString &sql, const std::vector<DbValue> &params) override
    {
        return rowsAffected(wrap(execParams(m_conn.get(), sql, params)));
    }

    // Without parameters the simple protocol, which runs every statement of the text.
    qint64 executeScript(const QString &sql, const std::vector<DbValue> &params) override
    {
        if (!params.empty())
            return execute(sql, params);
        return rowsAffected(wrap(PQexec(m_conn.get(), sql.toUtf8().constData())));
    }

    QStringList tableNames(bool systemTables) override
    {
        const QString sql = QStringLiteral(
            "SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r','v','m','p','f') "
            "AND pg_catalog.pg_table_is_visible(c.oid)")
            + (systemTables ? QString()
                            : QStringLiteral(" AND c.relnamespace <> 'pg_catalog'::regnamespace "
                                             "AND c.relnamespace <> 'information_schema'::regnamespace"))
            + QStringLiteral(" ORDER BY 1");
        PgResult result = wrap(execParams(m_conn.get(), sql, {}));
        if (!succeeded(result.get()))
            fail(m_conn.get(), result.get());
        QStringList names;
        for (int r = 0; r < PQntuples(result.get()); ++r)
            names << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
        return names;
    }

    QString version() override
    {
        return QStringLiteral("PostgreSQL ") + QString::fromUtf8(PQparameterStatus(m_conn.get(), "server_version"));
    }

    QString quoteIdentifier(const QString &name) const override
    {
        return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    }

    void begin() override
    {
        m_nested = PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE;
        execOrFail(m_conn.get(), m_nested ? "SAVEPOINT ledgrin_post" : "BEGIN");
    }
    void commit() override { execOrFail(m_conn.get(), m_nested ? "RELEASE SAVEPOINT ledgrin_post" : "COMMIT"); }
    void rollback() override
    {
        PQclear(PQexec(m_conn.get(), m_nested ? "ROLLBACK TO SAVEPOINT ledgrin_post" : "ROLLBACK"));
        if (m_nested)
            PQclear(PQexec(m_conn.get(), "RELEASE SAVEPOINT ledgrin_post"));
    }

private:
    qint64 rowsAffected(const PgResult &result)
    {
        if (!succeeded(result.get()))
            failStatement(m_conn.get(), result.get());
        const char *rows = PQcmdTuples(result.get());
        return *rows ? QByteArray(rows).toLongLong() : -1;
    }

    std::shared_ptr<ReaderPool> m_pool;
    PgConn m_conn{nullptr, PQfinish};
    bool m_nested = false;
};

} // namespace

std::unique_ptr<DbBackend> DbCreatePostgresBackend(const DbTarget &target)
{
    return std::make_unique<PostgresBackend>(target);
}
