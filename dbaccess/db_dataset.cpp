#include "dbaccess/db_dataset.h"

#include "dbaccess/db_sqlparams.h"
#include "dbaccess/db_types.h"

DbField::DbField(DbDataset *dataset, int index, const DbColumnInfo &info)
    : m_dataset(dataset), m_index(index), m_info(info), m_label(info.name), m_width(info.displayWidth)
{
}

bool DbField::isNull() const
{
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
    if (DbIsBinaryType(m_info.type))
        return QByteArray(cell.data, cell.size);
    return QString::fromUtf8(cell.data, cell.size);
}

void DbField::setAsString(const QString &text)
{
    if (m_info.readOnly)
        throw DbError(DbError::Ado, QStringLiteral("項目 %1 は変更できません").arg(m_info.name));
    m_dataset->setBufferValue(m_index, DbStorageText(m_info.type, text));
}

void DbField::clear()
{
    m_dataset->setBufferValue(m_index, std::nullopt);
}

DbDataset::DbDataset(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

DbDataset::~DbDataset()
{
    close();
    // Before the members go: a connection of its own would otherwise close this half-destroyed dataset.
    if (DbConnection *c = connection())
        c->detach(this);
}

void DbDataset::setConnection(DbConnection *connection)
{
    close();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
}

DbConnection *DbDataset::connection() const
{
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
    const QStringList names = DbRewriteParams(sqlText(), true).names;
    std::vector<std::unique_ptr<DbParam>> params;
    for (const QString &name : names) {
        std::unique_ptr<DbParam> param;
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
    if (!c)
        throw DbError(DbError::Ado, QStringLiteral("接続が指定されていません"));
    if (!c->connected() && !c->connectionString().isEmpty())
        c->open();
    c->attach(this);
    return c->backend();
}

std::vector<DbValue> DbDataset::paramValues(const QList<int> &binds) const
{
    std::vector<DbValue> values;
    for (int index : binds) {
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
    const DbSqlWithParams sql = DbRewriteParams(sqlText(), db.numberedPlaceholders());
    if (sql.sql.trimmed().isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("SQL文がありません"));
    const std::vector<DbValue> values = paramValues(sql.binds);
    return m_severalStatements ? db.executeScript(sql.sql, values) : db.execute(sql.sql, values);
}

void DbDataset::open()
{
    close();
    std::unique_ptr<DbCursor> cursor = openReader();
    const QString postTable = m_kind == Table ? m_tableName : cursor->baseTable();
    openCursor(std::move(cursor));
    m_postTable = postTable;
}

std::unique_ptr<DbCursor> DbDataset::openReader()
{
    DbBackend &db = backend();
    QString text;
    std::vector<DbValue> values;
    if (m_kind == Table) {
        if (m_tableName.trimmed().isEmpty())
            throw DbError(DbError::Ado, QStringLiteral("表名がありません"));
        text = QStringLiteral("SELECT * FROM ") + m_tableName;
    } else {
        const DbSqlWithParams sql = DbRewriteParams(sqlText(), db.numberedPlaceholders());
        text = sql.sql;
        values = paramValues(sql.binds);
    }
    if (text.trimmed().isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("SQL文がありません"));
    return db.open(text, values, m_maxRecords);
}

void DbDataset::openCursor(std::unique_ptr<DbCursor> cursor)
{
    close();
    m_cursor = std::move(cursor);
    m_columns = m_cursor->columns();
    m_store.reset(static_cast<int>(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i)
        m_fields.push_back(std::make_unique<DbField>(this, i, m_columns[i]));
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
    if (m_state == dsInactive && !m_cursor)
        return;
    m_cursor.reset();
    m_fields.clear();
    m_columns.clear();
    m_postTable.clear();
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
    const qint64 before = m_store.rowCount();
    bool more = false;
    try {
        more = m_cursor->fetch(m_store, rows);
    } catch (...) {
        m_cursor.reset();
        throw;
    }
    if (!more)
        m_cursor.reset(); // gives the backend's statement or connection back at once
    const qint64 after = m_store.rowCount();
    if (after > before)
        emit rowsAppended(before, after - 1);
    return after - before;
}

bool DbDataset::fetchAll(const std::function<bool(qint64)> &keepGoing)
{
    while (m_cursor) {
        if (keepGoing && !keepGoing(m_store.rowCount()))
            return false;
        fetchMore();
    }
    return true;
}

qint64 DbDataset::recordCount()
{
    fetchAll();
    return m_store.rowCount();
}

bool DbDataset::isEmpty()
{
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
        const auto &value = m_buffer[static_cast<std::size_t>(column)];
        if (!value)
            return {};
        return {value->constData(), static_cast<quint32>(value->size()), false};
    }
    if (m_state == dsInactive || m_row >= m_store.rowCount())
        return {};
    return m_store.cell(m_row, column);
}

void DbDataset::setBufferValue(int column, std::optional<QByteArray> value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        throw DbError(DbError::Ado, QStringLiteral("編集中ではありません"));
    m_buffer[static_cast<std::size_t>(column)] = std::move(value);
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
    settle();
    m_row = 0;
    m_bof = true;
    m_eof = isEmpty();
}

void DbDataset::next()
{
    settle();
    m_bof = false;
    if (m_row + 1 >= m_store.rowCount())
        fetchMore();
    if (m_row + 1 < m_store.rowCount())
        ++m_row;
    else
        m_eof = true;
}

void DbDataset::prior()
{
    settle();
    m_eof = false;
    if (m_row > 0)
        --m_row;
    else
        m_bof = true;
}

void DbDataset::moveTo(qint64 row)
{
    settle();
    while (row >= m_store.rowCount() && m_cursor)
        fetchMore();
    m_row = std::clamp<qint64>(row, 0, std::max<qint64>(0, m_store.rowCount() - 1));
    m_bof = m_row == 0;
    m_eof = m_store.rowCount() == 0;
}

void DbDataset::requireBrowse(const char *what)
{
    if (m_state != dsBrowse)
        throw DbError(DbError::Ado, QStringLiteral("%1: データセットが開かれていないか編集中です").arg(QLatin1String(what)));
    if (m_postTable.isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("%1: この結果は一つの表の行ではないため更新できません").arg(QLatin1String(what)));
}

void DbDataset::edit()
{
    requireBrowse("Edit");
    if (m_store.rowCount() == 0)
        throw DbError(DbError::Ado, QStringLiteral("Edit: 行がありません"));
    m_buffer.clear();
    for (int c = 0; c < m_store.columnCount(); ++c) {
        const DbCell cell = m_store.cell(m_row, c);
        m_buffer.push_back(cell.null ? std::nullopt : std::optional<QByteArray>(QByteArray(cell.data, cell.size)));
    }
    m_changed.assign(m_buffer.size(), false);
    m_state = dsEdit;
}

void DbDataset::insert()
{
    requireBrowse("Insert");
    m_buffer.assign(static_cast<std::size_t>(m_store.columnCount()), std::nullopt);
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

// A column as the posting statements name it: its name in the base table.
QString DbDataset::columnSql(int column)
{
    const DbColumnInfo &info = m_columns[column];
    return backend().quoteIdentifier(info.baseColumn.isEmpty() ? info.name : info.baseColumn);
}

QString DbDataset::placeholder(int &number) const
{
    ++number;
    return connection()->backend().numberedPlaceholders() ? QStringLiteral("$%1").arg(number) : QStringLiteral("?");
}

// The row is found by its primary key or, without one, by every original value that can be
// compared (NULL as IS NULL); applyPost then refuses anything but exactly one row.
QString DbDataset::whereForCurrentRow(std::vector<DbValue> &values, int &number)
{
    bool hasKey = false;
    for (const DbColumnInfo &column : m_columns)
        hasKey = hasKey || column.keyField;
    QStringList terms;
    for (int c = 0; c < m_columns.size(); ++c) {
        const DbColumnInfo &column = m_columns[c];
        if (hasKey ? !column.keyField : DbIsBinaryType(column.type) || column.readOnly)
            continue;
        const DbCell cell = m_store.cell(m_row, c);
        const QString name = columnSql(c);
        if (cell.null) {
            terms << name + QStringLiteral(" IS NULL");
        } else {
            terms << name + QStringLiteral(" = ") + placeholder(number);
            values.push_back({column.type, QByteArray(cell.data, cell.size), false});
        }
    }
    if (terms.isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("行を特定できる項目がありません。変更は行いませんでした"));
    return terms.join(QStringLiteral(" AND "));
}

void DbDataset::applyPost(const QString &sql, const std::vector<DbValue> &values)
{
    DbBackend &db = backend();
    db.begin();
    try {
        const qint64 rows = db.execute(sql, values);
        if (rows != 1)
            throw DbError(DbError::Ado, rows == 0
                              ? QStringLiteral("対象の行が見つかりません (他で変更されたか削除されました)。変更は行いませんでした")
                              : QStringLiteral("対象の行を一つに特定できません (%1 行が該当)。変更は行いませんでした").arg(rows));
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void DbDataset::post()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    try {
        std::vector<DbValue> values;
        int number = 0;
        QStringList names, marks, sets;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!m_changed[static_cast<std::size_t>(c)])
                continue;
            const auto &value = m_buffer[static_cast<std::size_t>(c)];
            names << columnSql(c);
            marks << placeholder(number);
            sets << names.last() + QStringLiteral(" = ") + marks.last();
            values.push_back({m_columns[c].type, value.value_or(QByteArray()), !value.has_value()});
        }
        std::vector<DbCell> cells;
        for (const auto &value : m_buffer)
            cells.push_back(value ? DbCell{value->constData(), static_cast<quint32>(value->size()), false} : DbCell{});
        if (m_state == dsInsert) {
            QString sql = QStringLiteral("INSERT INTO ") + m_postTable;
            if (names.isEmpty())
                sql += QStringLiteral(" DEFAULT VALUES");
            else
                sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            applyPost(sql, values);
            const qint64 at = std::min(m_row, m_store.rowCount());
            m_store.insertRow(at, cells.data());
            m_row = at;
            m_eof = m_bof = false;
            emit rowInserted(at);
        } else if (!sets.isEmpty()) {
            const QString sql = QStringLiteral("UPDATE ") + m_postTable + QStringLiteral(" SET ")
                + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + whereForCurrentRow(values, number);
            applyPost(sql, values);
            m_store.replaceRow(m_row, cells.data());
            emit rowChanged(m_row);
        }
    } catch (const DbError &error) {
        emit postError(error);
        throw;
    }
    m_buffer.clear();
    m_changed.clear();
    m_state = dsBrowse;
}

void DbDataset::deleteRecord()
{
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    cancel();
    requireBrowse("Delete");
    if (m_store.rowCount() == 0)
        throw DbError(DbError::Ado, QStringLiteral("Delete: 行がありません"));
    try {
        std::vector<DbValue> values;
        int number = 0;
        const QString sql = QStringLiteral("DELETE FROM ") + m_postTable + QStringLiteral(" WHERE ")
            + whereForCurrentRow(values, number);
        applyPost(sql, values);
    } catch (const DbError &error) {
        emit postError(error);
        throw;
    }
    m_store.removeRow(m_row);
    emit rowRemoved(m_row);
    if (m_row >= m_store.rowCount() && m_row > 0 && !m_cursor)
        --m_row;
    m_eof = m_store.rowCount() == 0;
}
