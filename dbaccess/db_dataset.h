#pragma once
// Queries and tables over a DbConnection: statements with named parameters, rows fetched in
// chunks into a compact store, fields, navigation and posting of single rows.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_error.h"
#include "dbaccess/db_rowstore.h"
#include "dbaccess/zu_fieldtype.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbDataset;

// A parameter of a query, found by name.
class DbParam {
public:
    explicit DbParam(const QString &name) : m_name(name) {}
    QString name() const { return m_name; }
    TFieldType dataType() const { return m_type; }
    void setDataType(TFieldType type) { m_type = type; }
    void setAsString(const QString &text) { m_value = text; }
    void setNull() { m_value.reset(); }
    bool isNull() const { return !m_value.has_value(); }
    QString asString() const { return m_value.value_or(QString()); }

private:
    QString m_name;
    TFieldType m_type = ftUnknown;
    std::optional<QString> m_value;
};

// A column of the open dataset, read at the current row (or in the row being edited).
class DbField {
public:
    DbField(DbDataset *dataset, int index, const DbColumnInfo &info);
    QString fieldName() const { return m_info.name; }
    int index() const { return m_index; }
    TFieldType dataType() const { return m_info.type; }
    int size() const { return m_info.size; }
    bool isIndexField() const { return m_info.indexField; }
    bool readOnly() const { return m_info.readOnly; }

    bool isNull() const;
    // Empty for null; dates and times in the process-wide formats, booleans True/False.
    QString asString() const;
    // The same text: what an editor starts from.
    QString editText() const { return asString(); }
    // Null, or the text as the database gave it (the store keeps every value as text).
    QVariant value() const;
    // Only in the edit and insert states.
    void setAsString(const QString &text);
    void clear();

    QString displayLabel() const { return m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    int displayWidth() const { return m_width; }
    void setDisplayWidth(int width) { m_width = width; }

private:
    DbDataset *m_dataset;
    int m_index;
    DbColumnInfo m_info;
    QString m_label;
    int m_width;
};

class DbDataset : public QObject {
    Q_OBJECT
public:
    enum Kind { Query, Table };
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };
    // Rows fetched by open() and by each fetchMore() without a count.
    static constexpr qint64 ChunkRows = 4000;

    explicit DbDataset(Kind kind = Query, QObject *parent = nullptr);
    ~DbDataset() override;

    Kind kind() const { return m_kind; }
    // The dataset works on this connection; with none set it opens one of its own from
    // setConnectionString's text.
    void setConnection(DbConnection *connection);
    DbConnection *connection() const;
    void setConnectionString(const QString &text);
    QString connectionString() const;
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Query: the statement, line by line. Changing it closes the dataset and re-reads the named
    // parameters, keeping the type and value of names that stay.
    void clearSql();
    void addSql(const QString &line);
    void setSql(const QString &text);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setPrepared(bool prepared) { m_prepared = prepared; }
    bool prepared() const { return m_prepared; }
    // Runs the statement without a result: rows affected (-1 when the statement reports none).
    qint64 execSql();
    // Only for text that the user typed (the workbench, "SQL実行(&E)"): execSql then runs every
    // statement it holds. Off, a text holding more than one statement fails.
    void setSeveralStatements(bool allowed) { m_severalStatements = allowed; }
    bool severalStatements() const { return m_severalStatements; }

    // Table: opened by name, given as a statement writes it (each part bare or quoted as DbSqlName
    // says); it goes into SQL exactly as given.
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    // At most that many rows are fetched from the server; 0 = all.
    void setMaxRecords(qint64 rows) { m_maxRecords = rows; }
    qint64 maxRecords() const { return m_maxRecords; }

    void open();
    // A cursor of its own over what open() reads, from the first row; the data set's rows stay as
    // they are. Readers of every row once (the script generators) go through it.
    std::unique_ptr<DbCursor> openReader();
    // Opens on a result made elsewhere (a schema listing, rows at hand); not for posting.
    void openCursor(std::unique_ptr<DbCursor> cursor);
    void close();
    void setActive(bool active);
    bool active() const { return m_state != dsInactive; }
    State state() const { return m_state; }

    // Posting: a table, or a query result whose columns come from one table. Each post is one
    // statement with bound values in a transaction of its own, kept only when exactly one row was
    // affected; a failure raises DbError after postError. The row is found by its key or address
    // together with the fetched values of the columns changed ("他で変更されました" when another
    // session changed them meanwhile), and read back afterwards, so that it shows what the table holds.
    void edit();
    void insert();
    void post();
    void cancel();
    void deleteRecord();

    // Navigation over the rows fetched so far; next() fetches the next chunk when needed. Past the
    // rows of an incomplete result they raise DbError.
    void first();
    void next();
    void prior();
    void moveTo(qint64 row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    // The current row, from 0.
    qint64 currentRow() const { return m_row; }
    // Pulls every remaining row (see fetchAll) and counts them.
    qint64 recordCount();
    // Reading the result failed part-way: the rows fetched are not all of it.
    bool incomplete() const { return !m_fetchFailure.isEmpty(); }

    int paramCount() const { return static_cast<int>(m_params.size()); }
    DbParam &param(int index) { return *m_params[static_cast<std::size_t>(index)]; }
    DbParam *findParam(const QString &name);
    DbParam &paramByName(const QString &name);

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    DbField &field(int index) { return *m_fields[static_cast<std::size_t>(index)]; }
    DbField *findField(const QString &name);
    DbField &fieldByName(const QString &name);

    // For a table model: rows so far, whether more remain, fetching more, cells. Reading a cell
    // never touches the database.
    qint64 rowsFetched() const { return m_store.rowCount(); }
    bool canFetchMore() const { return m_cursor != nullptr; }
    // The number of rows added.
    qint64 fetchMore(qint64 rows = ChunkRows);
    // Fetches chunk after chunk until the end; keepGoing (given the rows so far) can stop it:
    // false when stopped. An incomplete result raises DbError.
    bool fetchAll(const std::function<bool(qint64)> &keepGoing = {});
    QString cellText(qint64 row, int column) const;
    bool cellIsNull(qint64 row, int column) const;

    // Used by DbField.
    DbCell currentCell(int column) const;
    void setBufferValue(int column, std::optional<QByteArray> value);

signals:
    // Rows added by fetching, and rows changed by a posting, for a table model to follow.
    void rowsAppended(qint64 first, qint64 last);
    void rowInserted(qint64 row);
    void rowChanged(qint64 row);
    void rowRemoved(qint64 row);
    void postError(const DbError &error);
    // A result is open (also one without rows, which appends none); closed() when it goes.
    void opened();
    void closed();

private:
    // A posting statement's bound values and the column of each (for naming a value refused).
    struct Binds {
        std::vector<DbValue> values;
        QList<int> columns;
    };

    DbBackend &backend();
    std::vector<DbValue> paramValues(const QList<int> &binds) const;
    void reparseParams();
    void requireBrowse(const char *what);
    void requireComplete() const;
    void checkTypedValues() const;
    QString bind(Binds &binds, int column, const DbCell &cell) const;
    void applyPost(const QString &sql, const Binds &binds, DbRowStore *returned);
    std::vector<DbCell> postedRow(const QList<int> &columns, DbRowStore &readBack, bool returned);
    QList<int> readBackColumns() const;
    bool readBackByKey(const QList<int> &columns, const std::vector<DbCell> &row, DbRowStore &readBack);
    QString whereForCurrentRow(Binds &binds, bool update);
    const DbColumnInfo &storeColumn(int column) const;
    QString columnSql(int column);
    void settle();

    Kind m_kind;
    QPointer<DbConnection> m_connection;
    std::unique_ptr<DbConnection> m_ownConnection;
    int m_tag = 0;
    QStringList m_sql;
    bool m_prepared = false;
    bool m_severalStatements = false;
    QString m_tableName;
    qint64 m_maxRecords = 0;
    std::vector<std::unique_ptr<DbParam>> m_params;

    State m_state = dsInactive;
    std::unique_ptr<DbCursor> m_cursor;
    QList<DbColumnInfo> m_columns;
    QString m_postTable; // where postings go: the table's name, or the query result's base table
    bool m_postIsTable = false; // a table itself (not a view): postings read back with RETURNING
    std::optional<DbColumnInfo> m_locator; // the rows' address, kept in the store after the fields
    QString m_fetchFailure;                // why reading the result stopped part-way
    std::vector<std::unique_ptr<DbField>> m_fields;
    DbRowStore m_store;
    qint64 m_row = 0;
    bool m_eof = true;
    bool m_bof = true;
    std::vector<std::optional<QByteArray>> m_buffer; // the row being edited or inserted
    std::vector<bool> m_changed;
};
