/*
 * Opens a query or table result over a connection, fetches its rows in chunks into a row store,
 * and lets fields read and edit the current row. Changing the SQL, table name or connection closes
 * the dataset, so the result never outlives its source. Navigation calls post a pending edit
 * before moving. Posting builds one INSERT, UPDATE or DELETE with bound values, runs it in its own
 * transaction, and reads the row back where it can. The store, columns, locator and buffer are
 * rebuilt by openCursor and cleared by close.
 */
#include "dbaccess/db_dataset.h"

#include "dbaccess/db_sqlparams.h"
#include "dbaccess/db_types.h"

DbField::DbField(DbDataset *dataset, int index, const DbColumnInfo &info)
    : m_dataset(dataset), m_index(index), m_info(info), m_label(info.name), m_width(info.displayWidth)
{
}

bool DbField::isNull() const
{
    // In the edit and insert states this reads the edit buffer, not the stored row, so a field
    // shows what was typed before it is posted.
    return m_dataset->currentCell(m_index).null;
}

QString DbField::asString() const
{
    return DbDisplayText(m_info.type, m_dataset->currentCell(m_index));
}

QVariant DbField::value() const
{
    const DbCell cell = m_dataset->currentCell(m_index);
    if (cell.null)
        return QVariant();
    // Binary columns come back as raw bytes; every other type is the stored text decoded as UTF-8.
    if (DbIsBinaryType(m_info.type))
        return QByteArray(cell.data, cell.size);
    return QString::fromUtf8(cell.data, cell.size);
}

void DbField::setAsString(const QString &text)
{
    if (m_info.readOnly)
        throw DbError(DbError::Ado, QStringLiteral("項目 %1 は変更できません").arg(m_info.name));
    // The text is converted to the column's storage form; setBufferValue throws unless the dataset
    // is in the edit or insert state.
    m_dataset->setBufferValue(m_index, DbStorageText(m_info.type, text));
}

void DbField::clear()
{
    // An empty optional marks the column NULL in the buffer and still counts as a change.
    m_dataset->setBufferValue(m_index, std::nullopt);
}

DbDataset::DbDataset(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

DbDataset::~DbDataset()
{
    // The result is closed first, so that the connection is detached only after no cursor remains.
    close();
    // Before the members go: a connection of its own would otherwise close this half-destroyed dataset.
    if (DbConnection *c = connection())
        c->detach(this);
}

void DbDataset::setConnection(DbConnection *connection)
{
    close();
    // Only an external connection is detached here; the dataset's own connection stays and is no
    // longer used while the external one is set.
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
}

DbConnection *DbDataset::connection() const
{
    // The external connection wins when set; QPointer makes it null if that connection is
    // destroyed, falling back to the dataset's own.
    return m_connection ? m_connection.data() : m_ownConnection.get();
}

void DbDataset::setConnectionString(const QString &text)
{
    close();
    if (!m_ownConnection)
        m_ownConnection = std::make_unique<DbConnection>();
    m_ownConnection->setConnectionString(text);
}

QString DbDataset::connectionString() const
{
    return m_ownConnection ? m_ownConnection->connectionString() : QString();
}

void DbDataset::clearSql()
{
    close();
    m_sql.clear();
    reparseParams();
}

void DbDataset::addSql(const QString &line)
{
    close();
    m_sql << line;
    reparseParams();
}

void DbDataset::setSql(const QString &text)
{
    close();
    m_sql = QStringList{text};
    reparseParams();
}

void DbDataset::reparseParams()
{
    // The names are read from the same rewrite that execution uses, so their order matches the
    // parameter indices that paramValues receives.
    const QStringList names = DbRewriteParams(sqlText(), true).names;
    std::vector<std::unique_ptr<DbParam>> params;
    for (const QString &name : names) {
        std::unique_ptr<DbParam> param;
        // Existing parameters are moved into the new list by case-insensitive name, keeping their
        // type and value; a moved entry becomes null and is skipped afterwards, so a repeated name
        // gets a fresh parameter.
        for (auto &old : m_params) {
            if (old && old->name().compare(name, Qt::CaseInsensitive) == 0)
                param = std::move(old);
        }
        params.push_back(param ? std::move(param) : std::make_unique<DbParam>(name));
    }
    m_params = std::move(params);
}

DbParam *DbDataset::findParam(const QString &name)
{
    // Case-insensitive, first match wins; nullptr when absent, whereas paramByName throws.
    for (auto &param : m_params) {
        if (param->name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

DbParam &DbDataset::paramByName(const QString &name)
{
    if (DbParam *param = findParam(name))
        return *param;
    throw DbError(DbError::Ado, QStringLiteral("パラメータ %1 が見つかりません").arg(name));
}

DbField *DbDataset::findField(const QString &name)
{
    // Same case-insensitive lookup as findParam, over the fields of the open result; empty when
    // the dataset is closed.
    for (auto &field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

DbField &DbDataset::fieldByName(const QString &name)
{
    if (DbField *field = findField(name))
        return *field;
    throw DbError(DbError::Ado, QStringLiteral("項目 %1 が見つかりません").arg(name));
}

void DbDataset::setTableName(const QString &name)
{
    close();
    m_tableName = name;
}

DbBackend &DbDataset::backend()
{
    DbConnection *c = connection();
    // Without any connection there is nothing to open, so every database operation fails here.
    if (!c)
        throw DbError(DbError::Ado, QStringLiteral("接続が指定されていません"));
    // An own connection is opened lazily on first use, and only when a connection string has been
    // given.
    if (!c->connected() && !c->connectionString().isEmpty())
        c->open();
    c->attach(this);
    return c->backend();
}

std::vector<DbValue> DbDataset::paramValues(const QList<int> &binds) const
{
    std::vector<DbValue> values;
    for (int index : binds) {
        // Each bind is an index into m_params as produced by DbRewriteParams, one per placeholder,
        // so a parameter used twice is bound twice.
        const DbParam &param = *m_params[static_cast<std::size_t>(index)];
        DbValue value;
        value.type = param.dataType();
        value.null = param.isNull();
        if (!value.null)
            value.text = DbStorageText(param.dataType(), param.asString());
        values.push_back(std::move(value));
    }
    return values;
}

qint64 DbDataset::execSql()
{
    close();
    DbBackend &db = backend();
    // Named parameters are rewritten to the backend's placeholder style, numbered such as $1 or
    // plain ?, and the bind list follows their order.
    const DbSqlWithParams sql = DbRewriteParams(sqlText(), db.numberedPlaceholders());
    if (sql.sql.trimmed().isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("SQL文がありません"));
    const std::vector<DbValue> values = paramValues(sql.binds);
    // Multiple statements go through executeScript only when the severalStatements flag is set.
    return m_severalStatements ? db.executeScript(sql.sql, values) : db.execute(sql.sql, values);
}

void DbDataset::open()
{
    close();
    std::unique_ptr<DbCursor> cursor;
    if (m_kind == Table) {
        if (m_tableName.trimmed().isEmpty())
            throw DbError(DbError::Ado, QStringLiteral("表名がありません"));
        cursor = backend().openTable(m_tableName, m_maxRecords);
    } else {
        cursor = openReader();
    }
    // The post target is captured before openCursor, because openCursor calls close, which clears
    // m_postTable; it is stored afterwards.
    const QString postTable = m_kind == Table ? m_tableName : cursor->baseTable();
    const bool postIsTable = cursor->baseIsTable();
    openCursor(std::move(cursor));
    m_postTable = postTable;
    m_postIsTable = postIsTable;
    emit opened();
}

std::unique_ptr<DbCursor> DbDataset::openReader()
{
    DbBackend &db = backend();
    QString text;
    std::vector<DbValue> values;
    if (m_kind == Table) {
        if (m_tableName.trimmed().isEmpty())
            throw DbError(DbError::Ado, QStringLiteral("表名がありません"));
        // For a table the reader selects every column by the name exactly as given, with no
        // parameters.
        text = QStringLiteral("SELECT * FROM ") + m_tableName;
    } else {
        const DbSqlWithParams sql = DbRewriteParams(sqlText(), db.numberedPlaceholders());
        text = sql.sql;
        values = paramValues(sql.binds);
    }
    if (text.trimmed().isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("SQL文がありません"));
    // The maximum record count is passed to the backend; 0 means no limit.
    return db.open(text, values, m_maxRecords);
}

void DbDataset::openCursor(std::unique_ptr<DbCursor> cursor)
{
    close();
    m_cursor = std::move(cursor);
    m_columns = m_cursor->columns();
    // The store is sized before the locator column is removed, so it keeps one more column than
    // there are fields when a locator exists.
    m_store.reset(static_cast<int>(m_columns.size()));
    // A locator column can only be the last one; it is kept out of the fields but stays in the
    // store for finding the row when posting.
    if (!m_columns.isEmpty() && m_columns.last().locator)
        m_locator = m_columns.takeLast();
    for (int i = 0; i < m_columns.size(); ++i)
        m_fields.push_back(std::make_unique<DbField>(this, i, m_columns[i]));
    // The browse state is set before the first fetch, so close can fully reset the dataset if that
    // fetch throws.
    m_state = dsBrowse;
    try {
        fetchMore();
    } catch (...) {
        close();
        throw;
    }
    first();
}

void DbDataset::close()
{
    // Closing twice does nothing and emits closed only once.
    if (m_state == dsInactive && !m_cursor)
        return;
    m_cursor.reset();
    m_fields.clear();
    m_columns.clear();
    m_postTable.clear();
    m_postIsTable = false;
    m_locator.reset();
    m_fetchFailure.clear();
    m_store.reset(0);
    m_buffer.clear();
    m_changed.clear();
    m_row = 0;
    m_eof = m_bof = true;
    m_state = dsInactive;
    emit closed();
}

void DbDataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

qint64 DbDataset::fetchMore(qint64 rows)
{
    if (!m_cursor)
        return 0;
    // Fetching is refused while another statement is waiting, before anything touches the cursor.
    if (DbStatementWaiting())
        throw DbError(DbError::Ado, QStringLiteral("ほかのSQL文の実行中です"));
    const qint64 before = m_store.rowCount();
    bool more = false;
    try {
        more = m_cursor->fetch(m_store, rows);
    } catch (const DbError &error) {
        // On failure the cursor is dropped and the reason kept, which makes incomplete() true and
        // stops further fetching.
        m_cursor.reset();
        m_fetchFailure = error.message();
        throw;
    }
    if (!more)
        m_cursor.reset(); // gives the backend's statement or connection back at once
    const qint64 after = m_store.rowCount();
    // The appended range is inclusive: with 4000 rows before and 8000 after, it emits (4000, 7999)
    // and returns 4000.
    if (after > before)
        emit rowsAppended(before, after - 1);
    return after - before;
}

bool DbDataset::fetchAll(const std::function<bool(qint64)> &keepGoing)
{
    // The loop ends when fetchMore drops the cursor at the end of the result; keepGoing is asked
    // before each chunk with the rows so far.
    while (m_cursor) {
        if (keepGoing && !keepGoing(m_store.rowCount()))
            return false;
        fetchMore();
    }
    requireComplete();
    return true;
}

void DbDataset::requireComplete() const
{
    if (incomplete())
        throw DbError(DbError::Ado, QStringLiteral("結果の読み込みが %1 行の後で失敗したため、それより後の行と件数は分かりません: %2")
                                        .arg(m_store.rowCount())
                                        .arg(m_fetchFailure));
}

qint64 DbDataset::recordCount()
{
    // An incomplete result throws here instead of returning a count that would be too low.
    fetchAll();
    return m_store.rowCount();
}

bool DbDataset::isEmpty()
{
    // Only the first chunk is fetched, and only when nothing is stored yet, so an open dataset
    // never fetches more than one chunk for this.
    if (m_store.rowCount() == 0)
        fetchMore();
    return m_store.rowCount() == 0;
}

QString DbDataset::cellText(qint64 row, int column) const
{
    return DbDisplayText(m_columns[column].type, m_store.cell(row, column));
}

bool DbDataset::cellIsNull(qint64 row, int column) const
{
    return m_store.cell(row, column).null;
}

DbCell DbDataset::currentCell(int column) const
{
    if (m_state == dsEdit || m_state == dsInsert) {
        // The cell points into the buffer's bytes and is valid only while that buffer entry is
        // unchanged.
        const auto &value = m_buffer[static_cast<std::size_t>(column)];
        if (!value)
            return {};
        return {value->constData(), static_cast<quint32>(value->size()), false};
    }
    // When closed or past the stored rows, an empty default cell is returned instead of reading
    // the store.
    if (m_state == dsInactive || m_row >= m_store.rowCount())
        return {};
    return m_store.cell(m_row, column);
}

void DbDataset::setBufferValue(int column, std::optional<QByteArray> value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        throw DbError(DbError::Ado, QStringLiteral("編集中ではありません"));
    m_buffer[static_cast<std::size_t>(column)] = std::move(value);
    // The column counts as changed even if the new value equals the old, so post will write it.
    m_changed[static_cast<std::size_t>(column)] = true;
}

// Moving away from a row being edited posts it first, as the grid's users expect.
void DbDataset::settle()
{
    if (m_state == dsEdit || m_state == dsInsert)
        post();
}

void DbDataset::first()
{
    // Settling may post and throw, leaving the position unchanged.
    settle();
    m_row = 0;
    m_bof = true;
    m_eof = isEmpty();
}

void DbDataset::next()
{
    settle();
    m_bof = false;
    // At the last stored row the next chunk is fetched. For example, with 4000 rows and the
    // current row at 3999, a successful fetch lets the row become 4000.
    if (m_row + 1 >= m_store.rowCount())
        fetchMore();
    if (m_row + 1 < m_store.rowCount()) {
        ++m_row;
    } else {
        // Running out of rows on an incomplete result throws instead of reporting the end.
        requireComplete();
        m_eof = true;
    }
}

void DbDataset::prior()
{
    settle();
    m_eof = false;
    // bof becomes true only when prior is called already at row 0, not when stepping onto it.
    if (m_row > 0)
        --m_row;
    else
        m_bof = true;
}

void DbDataset::moveTo(qint64 row)
{
    settle();
    // Chunks are fetched until the row exists or the result ends.
    while (row >= m_store.rowCount() && m_cursor)
        fetchMore();
    if (row >= m_store.rowCount())
        requireComplete();
    // The row is clamped into the fetched rows. For example, 10 with 3 rows gives 2 and -1 gives
    // 0; eof is set only for an empty result.
    m_row = std::clamp<qint64>(row, 0, std::max<qint64>(0, m_store.rowCount() - 1));
    m_bof = m_row == 0;
    m_eof = m_store.rowCount() == 0;
}

void DbDataset::requireBrowse(const char *what)
{
    if (m_state != dsBrowse)
        throw DbError(DbError::Ado, QStringLiteral("%1: データセットが開かれていないか編集中です").arg(QLatin1String(what)));
    // Without a post target, such as a result from openCursor or a query over no single table,
    // editing is refused.
    if (m_postTable.isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("%1: この結果は一つの表の行ではないため更新できません").arg(QLatin1String(what)));
}

void DbDataset::edit()
{
    requireBrowse("Edit");
    if (m_store.rowCount() == 0)
        throw DbError(DbError::Ado, QStringLiteral("Edit: 行がありません"));
    m_buffer.clear();
    // The buffer holds the field columns only; the locator stays in the store and is read from
    // there when posting.
    for (int c = 0; c < m_columns.size(); ++c) {
        const DbCell cell = m_store.cell(m_row, c);
        m_buffer.push_back(cell.null ? std::nullopt : std::optional<QByteArray>(QByteArray(cell.data, cell.size)));
    }
    m_changed.assign(m_buffer.size(), false);
    m_state = dsEdit;
}

void DbDataset::insert()
{
    requireBrowse("Insert");
    // An insert starts all NULL with nothing changed; posting it unchanged becomes INSERT DEFAULT
    // VALUES.
    m_buffer.assign(static_cast<std::size_t>(m_columns.size()), std::nullopt);
    m_changed.assign(m_buffer.size(), false);
    m_state = dsInsert;
}

void DbDataset::cancel()
{
    if (m_state == dsEdit || m_state == dsInsert) {
        m_buffer.clear();
        m_changed.clear();
        m_state = dsBrowse;
    }
}

// A column of the store: a field's, or the rows' address after them.
const DbColumnInfo &DbDataset::storeColumn(int column) const
{
    // Index fieldCount() means the locator; callers only pass it when the store has that extra
    // column.
    return column < m_columns.size() ? m_columns[column] : *m_locator;
}

// A column as the posting statements name it: its name in the base table.
QString DbDataset::columnSql(int column)
{
    const DbColumnInfo &info = storeColumn(column);
    // The base table's column name is preferred, because a query may alias the column.
    return backend().quoteIdentifier(info.baseColumn.isEmpty() ? info.name : info.baseColumn);
}

// Adds a value to bind and gives its placeholder.
QString DbDataset::bind(Binds &binds, int column, const DbCell &cell) const
{
    // A null cell is bound as empty bytes with its null flag set.
    binds.values.push_back({storeColumn(column).type, cell.null ? QByteArray() : QByteArray(cell.data, cell.size), cell.null});
    binds.columns << column;
    // The placeholder number is the value count after the push, so the first value gets $1. In an
    // UPDATE the WHERE values continue after the SET values, such as $3 after two SET values.
    return connection()->backend().numberedPlaceholders() ? QStringLiteral("$%1").arg(binds.values.size())
                                                          : QStringLiteral("?");
}

// The row is found by its address and its key, each as far as the table has one. The fetched
// values of the changed columns must still be there; without a key every fetched value that can be
// compared must (an address may be taken by another row once this one is gone). NULL is IS NULL.
QString DbDataset::whereForCurrentRow(Binds &binds, bool update)
{
    const DbBackend &db = backend();
    // Only field columns are checked for a key; the locator never counts as one.
    const bool hasKey = std::any_of(m_columns.begin(), m_columns.end(), [](const DbColumnInfo &c) { return c.keyField; });
    QStringList terms;
    for (int c = 0; c < m_store.columnCount(); ++c) {
        const DbColumnInfo &column = storeColumn(c);
        // With a key, an UPDATE also checks the fetched values of changed columns, while a DELETE
        // checks only locator and key; without a key, every writable column is checked.
        const bool wanted = column.locator || column.keyField
            || (hasKey ? update && m_changed[static_cast<std::size_t>(c)] : !column.readOnly);
        if (!wanted)
            continue;
        const DbCell cell = m_store.cell(m_row, c);
        const QString name = columnSql(c);
        if (cell.null) {
            terms << name + QStringLiteral(" IS NULL");
            continue;
        }
        const QString test = db.sameValueSql(column, name, bind(binds, c, cell));
        // The bind just added is removed again; it is the last one, so the placeholders already
        // issued keep their numbers.
        if (test.isEmpty()) { // a value the database cannot compare
            binds.values.pop_back();
            binds.columns.removeLast();
            continue;
        }
        terms << test;
    }
    if (terms.isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("行を特定できる項目がありません。変更は行いませんでした"));
    return terms.join(QStringLiteral(" AND "));
}

// Values typed for a column with a type of fixed form are refused before anything is sent.
void DbDataset::checkTypedValues() const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        const auto &value = m_buffer[static_cast<std::size_t>(c)];
        // Unchanged, NULL and anyType columns are not checked; for the rest, a non-empty mismatch
        // description aborts the post.
        if (!m_changed[static_cast<std::size_t>(c)] || !value || m_columns[c].anyType)
            continue;
        const QString kind = DbTypeMismatch(m_columns[c].type, *value);
        if (!kind.isEmpty())
            throw DbError(DbError::Ado, QStringLiteral("項目 %1 の値 \"%2\" は%3ではありません。変更は行いませんでした")
                                            .arg(m_columns[c].name, QString::fromUtf8(*value), kind));
    }
}

// The store's columns that a posting reads back: those of the table, and the address.
QList<int> DbDataset::readBackColumns() const
{
    QList<int> columns;
    for (int c = 0; c < m_store.columnCount(); ++c) {
        // A column without a base column is not read back, so a locator lacking one is left out.
        if (!storeColumn(c).baseColumn.isEmpty())
            columns << c;
    }
    return columns;
}

// Runs one posting in a transaction of its own. With returned, the statement reads the row back
// (RETURNING) into it, where the database can and the posting goes to a table.
void DbDataset::applyPost(const QString &sql, const Binds &binds, DbRowStore *returned)
{
    DbBackend &db = backend();
    QString text = sql;
    if (returned) {
        QStringList names;
        for (int c : readBackColumns())
            names << columnSql(c);
        text += QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
        // The readBack store is sized to the RETURNING list, so its column i matches columns[i].
        returned->reset(static_cast<int>(names.size()));
    }
    db.begin();
    try {
        const qint64 rows = returned ? db.executeReturning(text, binds.values, *returned) : db.execute(text, binds.values);
        // Zero rows means the WHERE clause no longer matched; more than one means the row was not
        // unique; both roll back.
        if (rows == 0)
            throw DbError(DbError::Ado, QStringLiteral("他で変更されました"));
        if (rows != 1)
            throw DbError(DbError::Ado, QStringLiteral("対象の行を一つに特定できません (%1 行が該当)。変更は行いませんでした").arg(rows));
        db.commit();
    } catch (const DbError &error) {
        db.rollback();
        // The error's parameter is 1-based; it is renamed to the field only when it falls on a
        // field's value, not on the locator's.
        const int at = error.parameter() - 1;
        if (at < 0 || at >= binds.columns.size() || binds.columns[at] >= m_columns.size())
            throw;
        const DbValue &value = binds.values[static_cast<std::size_t>(at)];
        throw DbError(error.kind(), QStringLiteral("項目 %1 の値 \"%2\" は受け付けられません: %3")
                                        .arg(m_columns[binds.columns[at]].name, QString::fromUtf8(value.text), error.message()));
    } catch (...) {
        db.rollback();
        throw;
    }
}

// Where the database has no RETURNING, the row is read back by its key when every key value is known
// (on the posting's own connection: the others may not see it yet). A failure here leaves the
// values as posted: the posting itself has been kept.
bool DbDataset::readBackByKey(const QList<int> &columns, const std::vector<DbCell> &row, DbRowStore &readBack)
{
    DbBackend &db = backend();
    Binds binds;
    QStringList names, terms;
    for (int c : columns)
        names << columnSql(c);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].keyField)
            continue;
        // A NULL key cannot find the row, so nothing is read back.
        if (row[static_cast<std::size_t>(c)].null)
            return false;
        terms << db.sameValueSql(m_columns[c], columnSql(c), bind(binds, c, row[static_cast<std::size_t>(c)]));
    }
    // An empty comparison marks a key value the database cannot compare, so the read-back is
    // skipped.
    if (terms.isEmpty() || terms.contains(QString()))
        return false;
    try {
        // Fresh binds are used here, so the placeholders start again at 1.
        std::unique_ptr<DbCursor> cursor = db.open(QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
                                                       + QStringLiteral(" FROM ") + m_postTable + QStringLiteral(" WHERE ")
                                                       + terms.join(QStringLiteral(" AND ")),
                                                   binds.values, 2);
        readBack.reset(static_cast<int>(names.size()));
        // Up to two rows are fetched so that an ambiguous key is detected: only exactly one row
        // counts as read back.
        cursor->fetch(readBack, 2);
    } catch (const DbError &) {
        return false;
    }
    return readBack.rowCount() == 1;
}

// The row as it now stands: the values posted, then what the database gave back for the columns
// read back. readBack lives as long as the cells are used.
std::vector<DbCell> DbDataset::postedRow(const QList<int> &columns, DbRowStore &readBack, bool returned)
{
    std::vector<DbCell> cells;
    for (int c = 0; c < m_store.columnCount(); ++c) {
        if (c < m_columns.size()) {
            const auto &value = m_buffer[static_cast<std::size_t>(c)];
            // Field cells point into m_buffer, so post clears the buffer only after the store has
            // taken the row.
            cells.push_back(value ? DbCell{value->constData(), static_cast<quint32>(value->size()), false} : DbCell{});
        } else {
            // An edited row keeps its stored locator; an inserted row has none until it is read
            // back.
            cells.push_back(m_state == dsEdit ? m_store.cell(m_row, c) : DbCell{});
        }
    }
    // Values are returned as posted when RETURNING was not used and the backend supports it, or
    // when reading back by key fails.
    if (!returned && (backend().hasReturning() || !readBackByKey(columns, cells, readBack)))
        return cells;
    for (int i = 0; i < columns.size(); ++i)
        cells[static_cast<std::size_t>(columns[i])] = readBack.cell(0, i);
    return cells;
}

void DbDataset::post()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    try {
        checkTypedValues();
        Binds binds;
        QStringList names, marks, sets;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!m_changed[static_cast<std::size_t>(c)])
                continue;
            const auto &value = m_buffer[static_cast<std::size_t>(c)];
            names << columnSql(c);
            marks << bind(binds, c, value ? DbCell{value->constData(), static_cast<quint32>(value->size()), false} : DbCell{});
            sets << names.last() + QStringLiteral(" = ") + marks.last();
        }
        // An edit with no changed column sends nothing and simply leaves the edit state.
        if (m_state == dsEdit && sets.isEmpty()) {
            cancel();
            return;
        }
        QString sql;
        if (m_state == dsInsert) {
            sql = QStringLiteral("INSERT INTO ") + m_postTable;
            if (names.isEmpty())
                sql += QStringLiteral(" DEFAULT VALUES");
            else
                sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            sql = QStringLiteral("UPDATE ") + m_postTable + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE ") + whereForCurrentRow(binds, true);
        }
        const QList<int> columns = readBackColumns();
        // RETURNING is used only for a real table with columns to read back.
        const bool returning = m_postIsTable && backend().hasReturning() && !columns.isEmpty();
        DbRowStore readBack;
        applyPost(sql, binds, returning ? &readBack : nullptr);
        const std::vector<DbCell> cells = postedRow(columns, readBack, returning);
        if (m_state == dsInsert) {
            // The new row goes in at the current position, or at the end when the position is
            // beyond the stored rows; for example with no rows it goes in at 0.
            const qint64 at = std::min(m_row, m_store.rowCount());
            m_store.insertRow(at, cells.data());
            m_row = at;
            m_eof = m_bof = false;
            emit rowInserted(at);
        } else {
            m_store.replaceRow(m_row, cells.data());
            emit rowChanged(m_row);
        }
    } catch (const DbError &error) {
        // On failure the state and buffer are kept, so the caller can correct the values and post
        // again, or cancel.
        emit postError(error);
        throw;
    }
    m_buffer.clear();
    m_changed.clear();
    m_state = dsBrowse;
}

void DbDataset::deleteRecord()
{
    // Deleting a row still being inserted only discards it; nothing reaches the database.
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, before the delete.
    cancel();
    requireBrowse("Delete");
    if (m_store.rowCount() == 0)
        throw DbError(DbError::Ado, QStringLiteral("Delete: 行がありません"));
    try {
        Binds binds;
        const QString sql = QStringLiteral("DELETE FROM ") + m_postTable + QStringLiteral(" WHERE ")
            + whereForCurrentRow(binds, false);
        applyPost(sql, binds, nullptr);
    } catch (const DbError &error) {
        emit postError(error);
        throw;
    }
    m_store.removeRow(m_row);
    emit rowRemoved(m_row);
    // The row steps back only when it was the last one and nothing remains to fetch; otherwise the
    // next chunk may still fill that position.
    if (m_row >= m_store.rowCount() && m_row > 0 && !m_cursor)
        --m_row;
    m_eof = m_store.rowCount() == 0;
}
