#pragma once
// What each database client implements for the layer, and the registry that picks one by the
// mapping of the connection string; tests register stand-ins here.
#include "dbaccess/db_rowstore.h"
#include "dbaccess/zu_fieldtype.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// A column of a result as the backend reports it.
struct DbColumnInfo {
    QString name;
    TFieldType type = ftUnknown;
    int size = 0;
    int displayWidth = 10;
    bool readOnly = false;
    bool indexField = false; // member of the primary key or of a unique index
    bool keyField = false;   // member of the primary key: finds the row when posting
    QString baseColumn;      // the column's name in its table; empty for an expression
    bool anyType = false;    // no declared type (SQLite): the type is the first value's, values of any kind
    bool locator = false;    // the row's address (ctid, rowid) that postings find the row by; never shown
};

// A value bound to a statement: UTF-8 text (raw bytes for binary types) or null.
struct DbValue {
    TFieldType type = ftUnknown;
    QByteArray text;
    bool null = true;
};

// An open result that hands its rows over in chunks.
class DbCursor {
public:
    virtual ~DbCursor() = default;
    virtual const QList<DbColumnInfo> &columns() const = 0;
    // The one table that every column with a base column comes from, as SQL text (quoted as
    // needed); empty when there is none or more than one. A query result on it can be posted.
    virtual QString baseTable() const { return QString(); }
    // True when that base table is a table itself (not a view), so a posting can read its row back
    // with RETURNING.
    virtual bool baseIsTable() const { return false; }
    // Appends up to maxRows rows to store; false once the result has no rows left.
    virtual bool fetch(DbRowStore &store, qint64 maxRows) = 0;
};

// Rows written into one table in batches, the quickest way the database takes them in; made by
// DbBackend::bulkInsert for one table and list of columns.
class DbBulkInsert {
public:
    virtual ~DbBulkInsert() = default;
    // Writes the rows in values (each row's values one after the other, one per column) as one unit:
    // every row, or none when one fails (DbError). The rows written, -1 when the database tells none.
    // Binary values are raw bytes; a text need not end in a NUL.
    qint64 write(const std::vector<DbValue> &values)
    {
        send(values);
        return finish();
    }
    // The halves of write: send hands the rows over (values need not outlive it), finish waits for the
    // database's answer, so that the caller reads its next rows while the database writes these.
    // Either fails when the batch fails; nothing else may run on the connection between the two.
    virtual void send(const std::vector<DbValue> &values) = 0;
    virtual qint64 finish() = 0;
};

// A bulk insert that does its work in send; finish gives the answer.
class DbDirectBulkInsert : public DbBulkInsert {
public:
    void send(const std::vector<DbValue> &values) final;
    qint64 finish() final;

protected:
    virtual qint64 writeNow(const std::vector<DbValue> &values) = 0;

private:
    qint64 m_written = 0;
    std::exception_ptr m_failure;
};

// The connection string mapped to a backend: key is the row of the mapping ("sqlite", "postgresql",
// "odbc", "oracle", "sqlserver", "access"); props holds the string's pairs with upper-case keys;
// odbc is the driver manager's connection string for the ODBC rows.
struct DbTarget {
    QString key;
    QMap<QString, QString> props;
    QString odbc;
};

class DbBackend {
public:
    virtual ~DbBackend() = default;
    // True when placeholders are numbered ($1, $2: one per name), false for "?" per occurrence.
    virtual bool numberedPlaceholders() const = 0;
    // One statement; maxRows > 0 stops the result after that many rows on the server's side.
    virtual std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params,
                                           qint64 maxRows) = 0;
    // Runs one statement: a text that holds a second one fails before anything runs, where the
    // client can tell. Rows affected, or -1 when the statement reports none.
    virtual qint64 execute(const QString &sql, const std::vector<DbValue> &params) = 0;
    // Runs a text that the user typed and that may hold several statements on purpose: the rows
    // affected by the last one. A client that cannot tell the two apart runs it as execute does.
    virtual qint64 executeScript(const QString &sql, const std::vector<DbValue> &params)
    {
        return execute(sql, params);
    }
    // A table opened by name (SQL text) for browsing and posting. Where the database has an address
    // that finds exactly one row, the cursor's last column holds it, marked as the locator.
    virtual std::unique_ptr<DbCursor> openTable(const QString &table, qint64 maxRows)
    {
        return open(QStringLiteral("SELECT * FROM ") + table, {}, maxRows);
    }
    // True when INSERT and UPDATE take a RETURNING clause; executeReturning then runs such a
    // statement where postings run and appends the rows it returns to rows.
    virtual bool hasReturning() const { return false; }
    virtual qint64 executeReturning(const QString &sql, const std::vector<DbValue> &params, DbRowStore &rows);
    // The test in a posting's WHERE that column (named name) still holds the value bound at
    // placeholder; empty when the database cannot compare its values so.
    virtual QString sameValueSql(const DbColumnInfo &column, const QString &name, const QString &placeholder) const;
    // A writer of rows into table's columns (both as statements write them). An unknown table or
    // column, or one the user may not write, fails here (DbError), before any row is written.
    // By default a prepared INSERT run once per row, each batch in a transaction of its own.
    virtual std::unique_ptr<DbBulkInsert> bulkInsert(const QString &table, const QStringList &columns);
    // A value of a binary column as raw bytes, from the form this backend's results hold it in.
    virtual QByteArray binaryBytes(const DbCell &cell) const { return QByteArray(cell.data, cell.size); }
    virtual QStringList tableNames(bool systemTables) = 0;
    virtual QString version() = 0;
    virtual QString quoteIdentifier(const QString &name) const = 0;
    // A transaction for one posting (a savepoint when one is already open).
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Asks the database to stop the statement running now, which then fails. Safe from any
    // thread, and from the wait hook while a statement waits.
    virtual void cancel() {}
};

// "INSERT INTO table (columns) VALUES (placeholders)": $1, $2 ... when numbered, else "?".
QString DbInsertSql(const QString &table, const QStringList &columns, bool numbered);

using DbBackendFactory = std::function<std::unique_ptr<DbBackend>(const DbTarget &)>;

// Replaces the factory for a mapping key; the built-in backends are registered on first use.
void DbRegisterBackend(const QString &key, DbBackendFactory factory);
DbBackendFactory DbFindBackend(const QString &key);

// Runs while a statement waits on the database, again and again, so that the caller's window keeps
// painting and its abort button (which cancels the statement) working; none by default.
void DbSetWaitHook(std::function<void()> hook);
// A window that runs statements of its own while another window's hook is set puts its hook in
// place for that run; the hook before comes back when the scope ends.
class DbWaitHookScope {
public:
    explicit DbWaitHookScope(std::function<void()> hook);
    ~DbWaitHookScope();
    DbWaitHookScope(const DbWaitHookScope &) = delete;
    DbWaitHookScope &operator=(const DbWaitHookScope &) = delete;

private:
    std::function<void()> m_previous;
};
// For the backends: one turn of the wait hook (none while one runs already).
void DbWaiting();
// True while the wait hook runs: the connection is in the middle of a statement and takes no other.
bool DbStatementWaiting();

// Seconds that a first connect may take before it fails.
int DbConnectTimeoutSeconds();

std::unique_ptr<DbBackend> DbCreateSqliteBackend(const DbTarget &target);
std::unique_ptr<DbBackend> DbCreatePostgresBackend(const DbTarget &target);
std::unique_ptr<DbBackend> DbCreateOdbcBackend(const DbTarget &target);
