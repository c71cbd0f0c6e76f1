// The SQLite backend: the database file named by "Data Source", in the journal mode the file has: opening
// or reading it never changes the file. In a WAL file results are read on a second connection to the
// same file, so a long result being read never holds up a posting on the main connection; they are
// read on the main one where a reader there would hold it up (a rollback journal) and where only it
// sees the data: in the user's open transaction, with temporary tables, and for an in-memory
// database. While a statement runs or waits on a lock the wait hook gets its turns, and a cancel stops it.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_types.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cmath>
#include <sqlite3.h>
#include <thread>

namespace {

using SqliteHandle = std::shared_ptr<sqlite3>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

[[noreturn]] void fail(sqlite3 *db, const QString &what = QString())
{
    QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (!what.isEmpty())
        message = what + QStringLiteral(": ") + message;
    throw DbError(DbError::Ole, message);
}

// Set by a cancel, taken by the statement running: shared by a backend's handles.
using CancelFlag = std::atomic<bool>;

// Every thousand steps of a statement: the wait hook's turn once it has run for a while, and a
// cancel asked for interrupts the statement.
int onProgress(void *cancelled)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    static thread_local Clock::time_point previous, lastTurn;
    const Clock::time_point now = Clock::now();
    if (now - previous > milliseconds(100)) // a statement's first steps, or the first after a pause
        lastTurn = now;
    previous = now;
    if (now - lastTurn >= milliseconds(50)) {
        lastTurn = now;
        DbWaiting();
    }
    return static_cast<CancelFlag *>(cancelled)->exchange(false) ? 1 : 0;
}

// A lock held by another connection is waited for up to five seconds, the wait hook running.
int onBusy(void *cancelled, int count)
{
    DbWaiting();
    if (count >= 500 || static_cast<CancelFlag *>(cancelled)->exchange(false))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

// The handle keeps the flag that its callbacks read for as long as it is open.
SqliteHandle openFile(const QString &path, bool create, bool readOnly, const std::shared_ptr<CancelFlag> &cancelled)
{
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_URI
        | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    SqliteHandle db(raw, [cancelled](sqlite3 *handle) { sqlite3_close_v2(handle); });
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(DbError::Ole, QStringLiteral("SQLiteデータベース %1 を開けません: %2").arg(path, message));
    }
    sqlite3_busy_handler(raw, onBusy, cancelled.get());
    sqlite3_progress_handler(raw, 1000, onProgress, cancelled.get());
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

// A file on read-only media or in a folder that cannot be written takes no journal: it opens
// read-only, for browsing.
bool inReadOnlyPlace(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
}

// Prepares the first statement of sql from offset; offset moves past it. Null at the end of the text.
Statement prepare(sqlite3 *db, const QByteArray &sql, int &offset)
{
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData() + offset, static_cast<int>(sql.size() - offset), &raw, &tail)
        != SQLITE_OK)
        fail(db);
    offset = static_cast<int>(tail - sql.constData());
    return Statement(raw, sqlite3_finalize);
}

// Prepares the one statement of sql; anything but blanks and comments after it fails, so that a
// text can never carry a second statement along.
Statement prepareOne(sqlite3 *db, const QByteArray &sql)
{
    int offset = 0;
    Statement stmt = prepare(db, sql, offset);
    if (!stmt)
        throw DbError(DbError::Ado, QStringLiteral("SQL文がありません"));
    // Empty statements (a lone ";") are passed over one by one up to the end of the text.
    const char *end = sql.constData() + sql.size();
    for (const char *at = sql.constData() + offset; at < end;) {
        sqlite3_stmt *rest = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, at, static_cast<int>(end - at), &rest, &tail);
        sqlite3_finalize(rest);
        if (rc != SQLITE_OK || rest)
            throw DbError(DbError::Ado, QStringLiteral("SQL文の後に別の文があります (一度に一つの文しか実行できません)"));
        if (tail <= at)
            break;
        at = tail;
    }
    return stmt;
}

// Binds params from next on to the statement's placeholders; next moves past them.
void bind(sqlite3 *db, sqlite3_stmt *stmt, const std::vector<DbValue> &params, std::size_t &next)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        if (next >= params.size())
            throw DbError(DbError::Ado, QStringLiteral("パラメータの値が足りません"));
        const DbValue &value = params[next++];
        int rc = SQLITE_OK;
        bool ok = false;
        if (value.null) {
            rc = sqlite3_bind_null(stmt, i);
        } else if (DbIsBinaryType(value.type)) {
            rc = sqlite3_bind_blob64(stmt, i, value.text.constData(), value.text.size(), SQLITE_TRANSIENT);
        } else if (const qlonglong n = value.text.toLongLong(&ok); ok && DbIsIntegerType(value.type)) {
            rc = sqlite3_bind_int64(stmt, i, n);
        } else if (const double d = value.text.toDouble(&ok); ok && value.type == ftFloat) {
            rc = sqlite3_bind_double(stmt, i, d);
        } else {
            rc = sqlite3_bind_text64(stmt, i, value.text.constData(), value.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            fail(db);
    }
}

void run(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}

// Rows into one table through one prepared INSERT, each batch in a transaction of its own (behind a
// savepoint inside the user's).
class SqliteBulkInsert : public DbDirectBulkInsert {
public:
    SqliteBulkInsert(SqliteHandle db, std::shared_ptr<CancelFlag> cancelled, const QString &table,
                     const QStringList &columns)
        : m_db(std::move(db)), m_cancelled(std::move(cancelled)),
          m_stmt(prepareOne(m_db.get(), DbInsertSql(table, columns, false).toUtf8())), m_columns(columns.size())
    {
    }

protected:
    qint64 writeNow(const std::vector<DbValue> &values) override
    {
        m_cancelled->store(false);
        sqlite3 *db = m_db.get();
        sqlite3_stmt *stmt = m_stmt.get();
        const bool nested = !sqlite3_get_autocommit(db);
        run(db, nested ? "SAVEPOINT ledgrin_bulk" : "BEGIN IMMEDIATE");
        qint64 written = 0;
        try {
            for (std::size_t next = 0; next + m_columns <= values.size() && m_columns > 0;) {
                sqlite3_reset(stmt);
                bind(db, stmt, values, next);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    fail(db);
                written += sqlite3_changes64(db);
            }
            sqlite3_reset(stmt);
            run(db, nested ? "RELEASE ledgrin_bulk" : "COMMIT");
        } catch (...) {
            sqlite3_reset(stmt);
            sqlite3_exec(db, nested ? "ROLLBACK TO ledgrin_bulk; RELEASE ledgrin_bulk" : "ROLLBACK", nullptr, nullptr,
                         nullptr);
            throw;
        }
        return written;
    }

private:
    SqliteHandle m_db;
    std::shared_ptr<CancelFlag> m_cancelled;
    Statement m_stmt;
    std::size_t m_columns;
};

// "VARCHAR(20)" gives the name VARCHAR and length 20; "NUMERIC(10,2)" precision 10 and scale 2.
DbTypeFacts factsFromDeclared(const QString &declared)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([A-Za-z_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(declared);
    if (!m.hasMatch())
        return DbTypeFromName(declared, -1, -1, -1);
    const int first = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
    return DbTypeFromName(m.captured(1), first, first, second);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The base table's facts, names upper-cased: its columns, primary key, unique index members and
// generated columns.
struct TableFacts {
    QSet<QString> columns, key, unique, generated;
};

TableFacts readTableFacts(sqlite3 *db, const QString &schema, const QString &table)
{
    TableFacts facts;
    auto rows = [&](const QString &sql, const std::function<void(sqlite3_stmt *)> &each) {
        Statement stmt = prepareOne(db, sql.toUtf8());
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            each(stmt.get());
    };
    auto column = [](sqlite3_stmt *s, int i) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i))); };
    const QString prefix = quoted(schema) + QLatin1Char('.');
    rows(QStringLiteral("PRAGMA ") + prefix + QStringLiteral("table_xinfo(") + quoted(table) + QLatin1Char(')'), [&](sqlite3_stmt *s) {
        facts.columns.insert(column(s, 1).toUpper());
        if (sqlite3_column_int(s, 5) > 0)
            facts.key.insert(column(s, 1).toUpper());
        if (sqlite3_column_int(s, 6) >= 2)
            facts.generated.insert(column(s, 1).toUpper());
    });
    QStringList uniqueIndexes;
    rows(QStringLiteral("PRAGMA ") + prefix + QStringLiteral("index_list(") + quoted(table) + QLatin1Char(')'), [&](sqlite3_stmt *s) {
        if (sqlite3_column_int(s, 2))
            uniqueIndexes << column(s, 1);
    });
    for (const QString &index : uniqueIndexes) {
        rows(QStringLiteral("PRAGMA ") + prefix + QStringLiteral("index_info(") + quoted(index) + QLatin1Char(')'),
             [&](sqlite3_stmt *s) { facts.unique.insert(column(s, 2).toUpper()); });
    }
    return facts;
}

// The current row of s into cells (one per column); floats holds the texts made for float values.
void readRow(sqlite3_stmt *s, std::vector<DbCell> &cells, std::vector<QByteArray> &floats)
{
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        DbCell &cell = cells[static_cast<std::size_t>(c)];
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_NULL:
            cell = {};
            break;
        case SQLITE_BLOB:
            cell = {static_cast<const char *>(sqlite3_column_blob(s, c)), static_cast<quint32>(sqlite3_column_bytes(s, c)),
                    false};
            break;
        case SQLITE_FLOAT: { // shortest text that reads back as the same double, the sign of a zero too
            const double value = sqlite3_column_double(s, c);
            floats[c] = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
            if (value == 0 && std::signbit(value))
                floats[c].prepend('-');
            cell = {floats[c].constData(), static_cast<quint32>(floats[c].size()), false};
            break;
        }
        default:
            cell = {reinterpret_cast<const char *>(sqlite3_column_text(s, c)), 0, false};
            cell.size = static_cast<quint32>(sqlite3_column_bytes(s, c));
        }
    }
}

class SqliteCursor : public DbCursor {
public:
    // Query: a statement's result, posted to the one table its columns come from. Table: a table
    // opened by name, which may be a view. AddressedTable: a rowid table whose last column is the
    // rowid, selected under the name address.
    enum Source { Query, Table, AddressedTable };

    SqliteCursor(SqliteHandle db, Statement stmt, qint64 maxRows, Source source = Query, const QString &address = {})
        : m_db(std::move(db)), m_stmt(std::move(stmt)), m_maxRows(maxRows), m_source(source)
    {
        step();
        describe();
        if (source == AddressedTable) {
            DbColumnInfo &rowid = m_columns.last();
            rowid.locator = rowid.readOnly = true;
            rowid.anyType = rowid.keyField = rowid.indexField = false;
            rowid.type = ftLargeint;
            rowid.baseColumn = address;
        }
    }

    const QList<DbColumnInfo> &columns() const override { return m_columns; }
    QString baseTable() const override { return m_baseTable; }
    bool baseIsTable() const override { return m_source == AddressedTable || (m_source == Query && !m_baseTable.isEmpty()); }

    bool fetch(DbRowStore &store, qint64 maxRows) override
    {
        std::vector<DbCell> cells(static_cast<std::size_t>(m_columns.size()));
        std::vector<QByteArray> floats(cells.size());
        for (qint64 n = 0; n < maxRows && m_hasRow; ++n) {
            readRow(m_stmt.get(), cells, floats);
            store.appendRow(cells.data());
            ++m_delivered;
            step();
        }
        return m_hasRow;
    }

private:
    void step()
    {
        if (m_maxRows > 0 && m_delivered >= m_maxRows) {
            m_hasRow = false;
            m_stmt.reset();
            return;
        }
        const int rc = sqlite3_step(m_stmt.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(m_db.get());
        m_hasRow = rc == SQLITE_ROW;
        if (!m_hasRow && !m_columns.isEmpty())
            m_stmt.reset();
    }

    void describe()
    {
        sqlite3_stmt *s = m_stmt.get();
        QHash<QString, TableFacts> tables;
        for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
            DbColumnInfo info;
            info.name = QString::fromUtf8(sqlite3_column_name(s, c));
            const char *declared = sqlite3_column_decltype(s, c);
            DbTypeFacts facts;
            if (declared) {
                facts = factsFromDeclared(QString::fromUtf8(declared));
            } else { // an expression or a column without a type: its first value's storage class
                static const char *const byClass[] = {"", "BIGINT", "DOUBLE", "VARCHAR", "BLOB", "VARCHAR"};
                facts = DbTypeFromName(QLatin1String(byClass[m_hasRow ? sqlite3_column_type(s, c) : SQLITE_NULL]), -1, -1, -1);
            }
            info.type = facts.type;
            info.size = facts.size;
            info.displayWidth = facts.displayWidth;
            const char *table = sqlite3_column_table_name(s, c);
            const char *origin = sqlite3_column_origin_name(s, c);
            info.readOnly = !table || !origin;
            if (table && origin) {
                const QString schema = QString::fromUtf8(sqlite3_column_database_name(s, c));
                const QString key = schema + QLatin1Char('.') + QString::fromUtf8(table);
                if (!tables.contains(key))
                    tables.insert(key, readTableFacts(m_db.get(), schema, QString::fromUtf8(table)));
                const TableFacts &t = tables[key];
                info.baseColumn = QString::fromUtf8(origin);
                const QString name = info.baseColumn.toUpper();
                info.keyField = t.key.contains(name);
                info.indexField = info.keyField || t.unique.contains(name);
                info.readOnly = t.generated.contains(name);
                info.anyType = !declared;
            }
            m_columns << info;
        }
        if (tables.size() == 1) {
            const QString key = tables.keys().constFirst();
            const qsizetype dot = key.indexOf(QLatin1Char('.'));
            m_baseTable = quoted(key.left(dot)) + QLatin1Char('.') + quoted(key.mid(dot + 1));
        }
        if (!m_hasRow)
            m_stmt.reset();
    }

    SqliteHandle m_db;
    Statement m_stmt;
    qint64 m_maxRows;
    Source m_source;
    qint64 m_delivered = 0;
    bool m_hasRow = false;
    QList<DbColumnInfo> m_columns;
    QString m_baseTable;
};

class SqliteBackend : public DbBackend {
public:
    explicit SqliteBackend(const DbTarget &target)
    {
        m_path = target.props.value(QStringLiteral("DATA SOURCE"));
        if (m_path.isEmpty())
            throw DbError(DbError::Ado, QStringLiteral("SQLiteの接続文字列に Data Source (ファイル名) がありません"));
        // Opening never creates a file unless the string says FailIfMissing=False: a mistyped name
        // must fail, not leave an empty database behind.
        const bool create = target.props.value(QStringLiteral("FAILIFMISSING")).compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
        m_memory = m_path == QLatin1String(":memory:");
        m_readOnly = !m_memory && inReadOnlyPlace(m_path);
        m_db = openFile(m_path, create, m_readOnly, m_cancelled);
        // A file in WAL mode cannot open its shared-memory file on read-only media; it can be read only
        // as unchanging, which media that cannot be written are.
        if (m_readOnly
            && (sqlite3_exec(m_db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xFF) == SQLITE_CANTOPEN) {
            m_path = QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                + QStringLiteral("?immutable=1");
            m_db = openFile(m_path, false, true, m_cancelled);
        }
        run(m_db.get(), "SELECT count(*) FROM sqlite_master"); // a file that is no database fails here
        if (!m_memory)
            m_reader = openFile(m_path, false, m_readOnly, m_cancelled);
    }

    bool numberedPlaceholders() const override { return false; }

    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64 maxRows) override
    {
        SqliteHandle db = readingHandle();
        Statement stmt = prepareOne(db.get(), sql.toUtf8());
        std::size_t next = 0;
        bind(db.get(), stmt.get(), params, next);
        return std::make_unique<SqliteCursor>(db, std::move(stmt), maxRows);
    }

    // A rowid table adds its rowid under the first of its names that no column of the table takes.
    std::unique_ptr<DbCursor> openTable(const QString &table, qint64 maxRows) override
    {
        SqliteHandle db = readingHandle();
        for (const char *alias : {"rowid", "oid", "_rowid_"}) {
            const QByteArray text = (QStringLiteral("SELECT *, %1 FROM ").arg(QLatin1String(alias)) + table).toUtf8();
            Statement stmt(nullptr, sqlite3_finalize);
            try {
                stmt = prepareOne(db.get(), text);
            } catch (const DbError &) {
                break; // no rowid (WITHOUT ROWID) or clauses that do not take the extra column
            }
            sqlite3_stmt *raw = stmt.get();
            const int last = sqlite3_column_count(raw) - 1;
            const char *owner = sqlite3_column_table_name(raw, last);
            if (!owner) // a view: its rowid is always null
                break;
            const TableFacts facts = readTableFacts(db.get(), QString::fromUtf8(sqlite3_column_database_name(raw, last)),
                                                    QString::fromUtf8(owner));
            if (facts.columns.contains(QString::fromLatin1(alias).toUpper()))
                continue;
            const QString origin = QString::fromUtf8(sqlite3_column_origin_name(raw, last)).toUpper();
            const bool integerKey = facts.key.size() == 1 && facts.key.contains(origin);
            if (origin != QLatin1String("ROWID") && !integerKey)
                break;
            return std::make_unique<SqliteCursor>(db, std::move(stmt), maxRows, SqliteCursor::AddressedTable,
                                                  QString::fromLatin1(alias));
        }
        Statement stmt = prepareOne(db.get(), (QStringLiteral("SELECT * FROM ") + table).toUtf8());
        return std::make_unique<SqliteCursor>(db, std::move(stmt), maxRows, SqliteCursor::Table);
    }

    bool hasReturning() const override { return sqlite3_libversion_number() >= 3035000; }

    qint64 executeReturning(const QString &sql, const std::vector<DbValue> &params, DbRowStore &rows) override
    {
        starting();
        Statement stmt = prepareOne(m_db.get(), sql.toUtf8());
        std::size_t next = 0;
        bind(m_db.get(), stmt.get(), params, next);
        std::vector<DbCell> cells(static_cast<std::size_t>(sqlite3_column_count(stmt.get())));
        std::vector<QByteArray> floats(cells.size());
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            readRow(stmt.get(), cells, floats);
            rows.appendRow(cells.data());
        }
        if (rc != SQLITE_DONE)
            fail(m_db.get());
        return sqlite3_changes64(m_db.get());
    }

    std::unique_ptr<DbBulkInsert> bulkInsert(const QString &table, const QStringList &columns) override
    {
        starting();
        return std::make_unique<SqliteBulkInsert>(m_db, m_cancelled, table, columns);
    }

    // A column without a type holds values of any kind: the fetched text finds its value whatever
    // kind the bound one is given.
    QString sameValueSql(const DbColumnInfo &column, const QString &name, const QString &placeholder) const override
    {
        if (column.anyType)
            return QStringLiteral("CAST(%1 AS TEXT) = CAST(%2 AS TEXT)").arg(name, placeholder);
        return DbBackend::sameValueSql(column, name, placeholder);
    }

    qint64 execute(const QString &sql, const std::vector<DbValue> &params) override
    {
        starting();
        Statement stmt = prepareOne(m_db.get(), sql.toUtf8());
        std::size_t next = 0;
        return stepThrough(stmt.get(), params, next);
    }

    qint64 executeScript(const QString &sql, const std::vector<DbValue> &params) override
    {
        starting();
        const QByteArray text = sql.toUtf8();
        int offset = 0;
        std::size_t next = 0;
        qint64 rows = -1;
        while (Statement stmt = prepare(m_db.get(), text, offset))
            rows = stepThrough(stmt.get(), params, next);
        return rows;
    }

    QStringList tableNames(bool systemTables) override
    {
        QStringList names;
        const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')")
            + (systemTables ? QString() : QStringLiteral(" AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
            + QStringLiteral(" ORDER BY name");
        Statement stmt = prepareOne(m_db.get(), sql.toUtf8());
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
        return names;
    }

    QString version() override { return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()); }

    QString quoteIdentifier(const QString &name) const override { return quoted(name); }

    void begin() override
    {
        starting();
        m_nested = !sqlite3_get_autocommit(m_db.get());
        run(m_db.get(), m_nested ? "SAVEPOINT ledgrin_post" : "BEGIN IMMEDIATE");
    }
    void commit() override { run(m_db.get(), m_nested ? "RELEASE ledgrin_post" : "COMMIT"); }
    void rollback() override
    {
        sqlite3_exec(m_db.get(), m_nested ? "ROLLBACK TO ledgrin_post; RELEASE ledgrin_post" : "ROLLBACK", nullptr,
                     nullptr, nullptr);
    }

    // Taken by the next progress or lock-waiting turn of the statement running.
    void cancel() override { m_cancelled->store(true); }

private:
    // Binds the statement's values from params[next] on and steps it through: its rows affected.
    qint64 stepThrough(sqlite3_stmt *stmt, const std::vector<DbValue> &params, std::size_t &next)
    {
        bind(m_db.get(), stmt, params, next);
        const sqlite3_int64 before = sqlite3_total_changes64(m_db.get());
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(m_db.get());
        return sqlite3_stmt_readonly(stmt) ? -1 : sqlite3_total_changes64(m_db.get()) - before;
    }

    // A cancel asked for before the statement starts is not for it.
    void starting() { m_cancelled->store(false); }

    SqliteHandle readingHandle()
    {
        starting();
        if (m_memory || !sqlite3_get_autocommit(m_db.get()))
            return m_db;
        // Temporary tables and attached databases are seen on the main connection only; outside WAL
        // mode a reader on another connection would keep the main one from committing.
        Statement own = prepareOne(m_db.get(), "SELECT 1 FROM temp.sqlite_master UNION ALL SELECT 1 FROM pragma_database_list"
                                               " WHERE name NOT IN ('main', 'temp') UNION ALL SELECT 1 FROM pragma_journal_mode"
                                               " WHERE journal_mode <> 'wal' LIMIT 1");
        return sqlite3_step(own.get()) == SQLITE_ROW ? m_db : m_reader;
    }

    QString m_path;
    bool m_memory = false;
    bool m_readOnly = false;
    bool m_nested = false;
    std::shared_ptr<CancelFlag> m_cancelled = std::make_shared<CancelFlag>(false);
    SqliteHandle m_db;
    SqliteHandle m_reader;
};

} // namespace

std::unique_ptr<DbBackend> DbCreateSqliteBackend(const DbTarget &target)
{
    return std::make_unique<SqliteBackend>(target);
}
