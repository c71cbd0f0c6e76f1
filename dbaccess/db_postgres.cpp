// The PostgreSQL backend on libpq. Everything runs on the one session of the connection, results
// included, so they see its search path, temporary tables and open transaction. A result is read
// through a server-side cursor fetched in chunks (so the row limit stops the server, not just the
// reading); statements that cannot be a cursor are read whole. Every wait on the server lets the
// wait hook run, so a window stays alive and can cancel the statement.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_sqltext.h"
#include "dbaccess/db_types.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>
#include <string>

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

// The next result of the statement sent on conn, the wait hook running between looks at the socket.
PgResult nextResult(PGconn *conn)
{
    while (PQisBusy(conn)) {
        pollfd socket{PQsocket(conn), POLLIN, 0};
        const int ready = poll(&socket, 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && !PQconsumeInput(conn))
            break; // the connection is lost: PQgetResult reports it
        if (ready == 0)
            DbWaiting();
    }
    return wrap(PQgetResult(conn));
}

// Waits for the statement sent on conn: the first error it reports, else its last result (as
// PQexec would give).
PgResult awaitResult(PGconn *conn)
{
    PgResult kept = wrap(nullptr);
    for (;;) {
        PgResult next = nextResult(conn);
        if (!next)
            return kept;
        if (!kept || succeeded(kept.get()))
            kept = std::move(next);
    }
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


// The connection settings, in the form libpq takes them.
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

class PgCursor;

// The connection's one session, shared by the backend and its cursors. Cursors of a result opened
// outside the user's transaction are declared WITH HOLD in a transaction of the program's own,
// which stays open while they are read so that the server produces rows only as they are fetched.
// Before any other statement runs, settle() commits it: the server reads the rest of those
// cursors then, they stay readable, and no lock of theirs is left to block that statement.
struct PgSession {
    PgConn conn{nullptr, PQfinish};
    std::unique_ptr<PGcancel, decltype(&PQfreeCancel)> canceller{nullptr, PQfreeCancel};
    bool ownTransaction = false;
    int openCursors = 0;
    int cursorsMade = 0;
    PgCursor *ahead = nullptr; // the cursor whose FETCH is in flight

    // Receives a FETCH in flight, so that the session is free for another statement.
    void quiet();

    PgResult exec(const char *sql)
    {
        quiet();
        if (!PQsendQuery(conn.get(), sql))
            fail(conn.get(), nullptr);
        return awaitResult(conn.get());
    }

    PgResult execOrFail(const char *sql)
    {
        PgResult result = exec(sql);
        if (!succeeded(result.get()))
            fail(conn.get(), result.get());
        return result;
    }

    // The extended protocol even without parameters: the server refuses a text of several statements.
    PgResult execParams(const QString &sql, const std::vector<DbValue> &params)
    {
        quiet();
        const BoundParams bound(params);
        const QByteArray text = sql.toUtf8();
        if (!PQsendQueryParams(conn.get(), text.constData(), bound.count(), nullptr, bound.values(), nullptr, nullptr, 0))
            fail(conn.get(), nullptr);
        return awaitResult(conn.get());
    }

    // A cursor whose remaining rows fail to compute at the COMMIT is lost with its transaction:
    // its next fetch reports that, not the statement that follows.
    void settle()
    {
        quiet();
        if (!ownTransaction)
            return;
        ownTransaction = false;
        PgResult ended = exec("COMMIT");
        if (PQtransactionStatus(conn.get()) != PQTRANS_IDLE)
            ended = exec("ROLLBACK");
    }

    // After a failure: the program's own transaction, aborted by it, is rolled back (its cursors
    // with it); a transaction of the user's is left for the user to end.
    void recover()
    {
        if (ownTransaction && PQtransactionStatus(conn.get()) == PQTRANS_INERROR) {
            ownTransaction = false;
            PgResult ignored = exec("ROLLBACK");
        }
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

class PgCursor : public DbCursor {
public:
    // locator: the statement's last column is the row's ctid.
    PgCursor(std::shared_ptr<PgSession> session, const QString &sql, const std::vector<DbValue> &params,
             qint64 maxRows, bool locator = false)
        : m_session(std::move(session)), m_limit(maxRows > 0 ? maxRows : -1),
          m_name("ledgrin_cur" + QByteArray::number(++m_session->cursorsMade))
    {
        static const QSet<QString> cursorable = {"SELECT", "WITH", "VALUES", "TABLE"};
        if (cursorable.contains(DbLeadingKeyword(sql)) && declare(sql, params)) {
            m_useCursor = true;
            ++m_session->openCursors;
            m_session->quiet();
            PGconn *conn = m_session->conn.get();
            if (!PQsendDescribePortal(conn, m_name.constData()))
                fail(conn, nullptr);
            PgResult description = awaitResult(conn);
            if (!succeeded(description.get()))
                fail(conn, description.get());
            describe(description.get());
        } else {
            // Such a statement (data-changing, FOR UPDATE, SHOW) runs to its end on the server
            // anyway: its rows are read at once and the session is free again.
            m_buffer = m_session->execParams(sql, params);
            if (!succeeded(m_buffer.get()))
                fail(m_session->conn.get(), m_buffer.get());
            m_serverDone = true;
            describe(m_buffer.get());
        }
        if (locator && !m_columns.isEmpty()) {
            DbColumnInfo &address = m_columns.last();
            address.locator = address.readOnly = true;
            address.baseColumn = QStringLiteral("ctid");
        }
    }

    // A cursor that cannot be closed any more went with its session.
    ~PgCursor() override
    {
        try {
            finish();
        } catch (const DbError &) {
        }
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
        if (m_finished)
            return false;
        bool more = false;
        try {
            more = fetchCursor(store, maxRows);
        } catch (const DbError &) {
            finish();
            throw;
        }
        if (!more)
            finish();
        return more;
    }

    // Takes the answer to the FETCH in flight; a failure is kept for the reading to report.
    void receive()
    {
        m_session->ahead = nullptr;
        PgResult result = awaitResult(m_session->conn.get());
        const qint64 asked = m_inflight;
        m_inflight = 0;
        if (!result || !succeeded(result.get())) {
            m_failure = trimmedMessage(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(m_session->conn.get()));
            m_session->recover();
            return;
        }
        m_serverDone = PQntuples(result.get()) < asked;
        m_ahead = std::move(result);
    }

private:
    // A cursor in the user's transaction when one is open (behind a savepoint, so that a statement
    // that cannot be one leaves it intact), else in the program's own.
    bool declare(const QString &sql, const std::vector<DbValue> &params)
    {
        PgSession &session = *m_session;
        session.quiet();
        const bool nested = PQtransactionStatus(session.conn.get()) != PQTRANS_IDLE;
        if (nested) {
            session.execOrFail("SAVEPOINT ledgrin_declare");
        } else {
            session.execOrFail("BEGIN");
            session.ownTransaction = true;
        }
        PgResult result = session.execParams(QStringLiteral("DECLARE ") + QString::fromLatin1(m_name)
                                                 + QStringLiteral(" NO SCROLL CURSOR WITH HOLD FOR ") + sql,
                                             params);
        const bool declared = succeeded(result.get());
        if (nested) {
            if (!declared)
                session.execOrFail("ROLLBACK TO SAVEPOINT ledgrin_declare");
            session.execOrFail("RELEASE SAVEPOINT ledgrin_declare");
        } else if (!declared) {
            session.ownTransaction = false;
            session.execOrFail("ROLLBACK");
        }
        return declared;
    }

    // Rows of the next chunk, never past the row limit.
    qint64 nextCount() const { return m_limit < 0 ? m_chunk : std::min(m_chunk, m_limit - m_requested); }

    void sendFetch()
    {
        const qint64 count = nextCount();
        if (!m_useCursor || m_serverDone || m_inflight || m_ahead || count <= 0 || !m_failure.isEmpty())
            return;
        m_session->quiet();
        const QByteArray sql = "FETCH FORWARD " + QByteArray::number(count) + " FROM " + m_name;
        if (!PQsendQuery(m_session->conn.get(), sql.constData()))
            fail(m_session->conn.get(), nullptr);
        m_session->ahead = this;
        m_inflight = count;
        m_requested += count;
    }

    bool bufferEmpty() const { return !m_buffer || m_bufferRow >= bufferEnd(); }
    // A result read whole stops at the row limit here.
    int bufferEnd() const
    {
        const int rows = PQntuples(m_buffer.get());
        return m_useCursor || m_limit < 0 ? rows : static_cast<int>(std::min<qint64>(rows, m_limit));
    }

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
                if (m_inflight)
                    receive();
                if (!m_failure.isEmpty())
                    throw DbError(DbError::Ole, m_failure);
                if (!m_ahead)
                    break;
                m_buffer = std::move(m_ahead);
                m_bufferRow = 0;
                sendFetch();
            }
            const int end = static_cast<int>(std::min<qint64>(bufferEnd(), m_bufferRow + (wanted - got)));
            appendRows(store, m_buffer.get(), m_bufferRow, end, cells);
            got += end - m_bufferRow;
            m_bufferRow = end;
        }
        return !bufferEmpty() || m_ahead || m_inflight || (m_useCursor && !m_serverDone && nextCount() > 0);
    }

    // Ends the result: a FETCH in flight is taken, the cursor closed, and the program's own
    // transaction ended once no cursor of it is left.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_ahead.reset();
        m_buffer.reset();
        if (!m_useCursor)
            return;
        if (m_session->ahead == this)
            receive();
        --m_session->openCursors;
        if (PQstatus(m_session->conn.get()) != CONNECTION_OK)
            return;
        PgResult closed = m_session->exec(("CLOSE " + m_name).constData());
        if (m_session->openCursors == 0 && m_session->ownTransaction) {
            m_session->ownTransaction = false;
            PgResult ended = m_session->exec("COMMIT");
        }
    }

    // Names, types and sizes from the result; key and generated columns from the catalog (a
    // failure there only leaves the flags unset).
    void describe(const PGresult *result)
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
        PgResult facts = m_session->execParams(
            QStringLiteral("SELECT i.indrelid, k.attnum, CASE WHEN i.indisprimary THEN 'p' ELSE 'u' END, NULL "
                           "FROM pg_catalog.pg_index i CROSS JOIN LATERAL unnest(i.indkey) AS k(attnum) "
                           "WHERE i.indrelid = ANY($1::oid[]) AND (i.indisprimary OR i.indisunique) "
                           "UNION ALL SELECT attrelid, attnum, CASE WHEN attgenerated <> '' THEN 'g' ELSE 'n' END, attname "
                           "FROM pg_catalog.pg_attribute WHERE attrelid = ANY($1::oid[]) AND attnum > 0 "
                           "UNION ALL SELECT oid, 0, 't', relkind::text || oid::regclass::text FROM pg_catalog.pg_class "
                           "WHERE oid = ANY($1::oid[])"),
            param);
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

    std::shared_ptr<PgSession> m_session;
    qint64 m_limit;         // -1: no row limit
    QByteArray m_name;      // the cursor's name on the server
    qint64 m_requested = 0; // rows asked of the server
    bool m_useCursor = false;
    bool m_finished = false;
    PgResult m_buffer{nullptr, PQclear}; // the rows being read
    PgResult m_ahead{nullptr, PQclear};  // the next FETCH's rows, received
    int m_bufferRow = 0;
    qint64 m_inflight = 0; // rows asked by the FETCH in flight
    qint64 m_chunk = 0;
    bool m_serverDone = false;
    QString m_failure; // why the FETCH in flight failed
    QString m_baseTable;
    char m_baseKind = 0; // the base table's relkind
    QList<DbColumnInfo> m_columns;
};

void PgSession::quiet()
{
    if (ahead)
        ahead->receive();
}

// A value as COPY's text format reads it: null as \N, binary (raw bytes) in hex, the separators
// and the backslash escaped.
void appendCopyValue(std::string &out, const DbValue &value)
{
    if (value.null) {
        out += "\\N";
        return;
    }
    if (DbIsBinaryType(value.type)) {
        const QByteArray hex = value.text.toHex();
        out += "\\\\x";
        out.append(hex.constData(), static_cast<std::size_t>(hex.size()));
        return;
    }
    for (const char c : value.text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Rows into one table through COPY FROM STDIN: a batch is one COPY, which the server takes whole
// or not at all.
class PgBulkInsert : public DbBulkInsert {
public:
    PgBulkInsert(std::shared_ptr<PgSession> session, const QString &table, const QStringList &columns)
        : m_session(std::move(session)), m_columns(static_cast<std::size_t>(columns.size())),
          m_copy((QStringLiteral("COPY ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                  + QStringLiteral(") FROM STDIN"))
                     .toUtf8())
    {
        write({}); // a COPY of no rows: the server checks the table, the columns and the rights
    }

    // A COPY left waiting is ended; what the server answers goes nowhere.
    ~PgBulkInsert() override
    {
        try {
            finish();
        } catch (const DbError &) {
        }
    }

    void send(const std::vector<DbValue> &values) override
    {
        m_session->settle();
        PGconn *conn = m_session->conn.get();
        if (!PQsendQuery(conn, m_copy.constData()))
            fail(conn, nullptr);
        PgResult started = nextResult(conn);
        if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
            PgResult rest = awaitResult(conn);
            fail(conn, started.get());
        }
        // Sent in pieces of about a megabyte; a failure to send shows in the COPY's result.
        constexpr std::size_t piece = 1 << 20;
        std::string data;
        data.reserve(2 * piece);
        for (std::size_t at = 0; at + m_columns <= values.size() && m_columns > 0; at += m_columns) {
            for (std::size_t c = 0; c < m_columns; ++c) {
                if (c > 0)
                    data += '\t';
                appendCopyValue(data, values[at + c]);
            }
            data += '\n';
            if (data.size() >= piece) {
                PQputCopyData(conn, data.data(), static_cast<int>(data.size()));
                data.clear();
            }
        }
        if (!data.empty())
            PQputCopyData(conn, data.data(), static_cast<int>(data.size()));
        PQputCopyEnd(conn, nullptr);
        m_sent = true;
    }

    qint64 finish() override
    {
        if (!std::exchange(m_sent, false))
            return 0;
        PGconn *conn = m_session->conn.get();
        PgResult ended = awaitResult(conn);
        if (!succeeded(ended.get()))
            fail(conn, ended.get());
        const char *rows = PQcmdTuples(ended.get());
        return *rows ? QByteArray(rows).toLongLong() : -1;
    }

private:
    std::shared_ptr<PgSession> m_session;
    bool m_sent = false; // a COPY's rows are sent, its answer not yet taken
    std::size_t m_columns;
    QByteArray m_copy;
};

class PostgresBackend : public DbBackend {
public:
    explicit PostgresBackend(const DbTarget &target) : m_session(std::make_shared<PgSession>())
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
        ConnectSettings s;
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
        m_session->conn = s.connect();
        m_session->canceller.reset(PQgetCancel(m_session->conn.get()));
    }

    bool numberedPlaceholders() const override { return true; }

    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64 maxRows) override
    {
        return std::make_unique<PgCursor>(m_session, sql, params, maxRows);
    }

    std::unique_ptr<DbCursor> openTable(const QString &table, qint64 maxRows) override
    {
        auto cursor = std::make_unique<PgCursor>(m_session, QStringLiteral("SELECT * FROM ") + table,
                                                 std::vector<DbValue>{}, maxRows);
        if (!cursor->addressable())
            return cursor;
        cursor.reset();
        try {
            return std::make_unique<PgCursor>(m_session, QStringLiteral("SELECT *, ctid FROM ") + table,
                                              std::vector<DbValue>{}, maxRows, true);
        } catch (const DbError &) { // a name with clauses that cannot take the extra column
            return open(QStringLiteral("SELECT * FROM ") + table, {}, maxRows);
        }
    }

    std::unique_ptr<DbBulkInsert> bulkInsert(const QString &table, const QStringList &columns) override
    {
        return std::make_unique<PgBulkInsert>(m_session, table, columns);
    }

    // Results hold bytea in the server's text form (hex or escaped).
    QByteArray binaryBytes(const DbCell &cell) const override
    {
        const QByteArray text(cell.data, cell.size); // NUL-terminated for libpq
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text.constData()), &length);
        if (!bytes)
            throw DbError(DbError::Ole, QStringLiteral("バイナリ値を読めません: メモリ不足"));
        const QByteArray raw(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(length));
        PQfreemem(bytes);
        return raw;
    }

    bool hasReturning() const override { return true; }

    qint64 executeReturning(const QString &sql, const std::vector<DbValue> &params, DbRowStore &rows) override
    {
        PgResult result = m_session->execParams(sql, params);
        if (!succeeded(result.get()))
            failStatement(conn(), result.get());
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
        m_session->settle();
        return rowsAffected(m_session->execParams(sql, params));
    }

    // Without parameters the simple protocol, which runs every statement of the text.
    qint64 executeScript(const QString &sql, const std::vector<DbValue> &params) override
    {
        if (!params.empty())
            return execute(sql, params);
        m_session->settle();
        return rowsAffected(m_session->exec(sql.toUtf8().constData()));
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
        PgResult result = m_session->execParams(sql, {});
        if (!succeeded(result.get()))
            fail(conn(), result.get());
        QStringList names;
        for (int r = 0; r < PQntuples(result.get()); ++r)
            names << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
        return names;
    }

    QString version() override
    {
        return QStringLiteral("PostgreSQL ") + QString::fromUtf8(PQparameterStatus(conn(), "server_version"));
    }

    QString quoteIdentifier(const QString &name) const override
    {
        return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    }

    void begin() override
    {
        m_session->settle();
        m_nested = PQtransactionStatus(conn()) != PQTRANS_IDLE;
        m_session->execOrFail(m_nested ? "SAVEPOINT ledgrin_post" : "BEGIN");
    }
    void commit() override { m_session->execOrFail(m_nested ? "RELEASE SAVEPOINT ledgrin_post" : "COMMIT"); }
    void rollback() override
    {
        PgResult ignored = m_session->exec(m_nested ? "ROLLBACK TO SAVEPOINT ledgrin_post" : "ROLLBACK");
        if (m_nested)
            ignored = m_session->exec("RELEASE SAVEPOINT ledgrin_post");
    }

    // PQcancel is safe from any thread and while the session waits.
    void cancel() override
    {
        char error[256];
        if (m_session->canceller)
            PQcancel(m_session->canceller.get(), error, sizeof error);
    }

private:
    qint64 rowsAffected(const PgResult &result)
    {
        if (!succeeded(result.get()))
            failStatement(conn(), result.get());
        const char *rows = PQcmdTuples(result.get());
        return *rows ? QByteArray(rows).toLongLong() : -1;
    }

    PGconn *conn() const { return m_session->conn.get(); }

    std::shared_ptr<PgSession> m_session;
    bool m_nested = false;
};

} // namespace

std::unique_ptr<DbBackend> DbCreatePostgresBackend(const DbTarget &target)
{
    return std::make_unique<PostgresBackend>(target);
}
