#include "scripted_backend.h"

#include "dbaccess/db_error.h"

namespace {

class ScriptedCursor : public DbCursor {
public:
    explicit ScriptedCursor(const ScriptedAnswer &answer) : m_answer(answer)
    {
        for (const QString &name : answer.columns) {
            DbColumnInfo info;
            info.name = name;
            info.type = ftString;
            info.size = info.displayWidth = 30;
            m_columns << info;
        }
    }
    const QList<DbColumnInfo> &columns() const override { return m_columns; }
    bool fetch(DbRowStore &store, qint64 maxRows) override
    {
        for (; maxRows > 0 && m_next < m_answer.rows.size(); --maxRows) {
            const QStringList &row = m_answer.rows[m_next++];
            std::vector<QByteArray> bytes;
            std::vector<DbCell> cells;
            for (const QString &value : row)
                bytes.push_back(value.toUtf8());
            for (qsizetype c = 0; c < row.size(); ++c)
                cells.push_back(row[c].isNull() ? DbCell{} : DbCell{bytes[c].constData(), quint32(bytes[c].size()), false});
            store.appendRow(cells.data());
        }
        return m_next < m_answer.rows.size();
    }

private:
    ScriptedAnswer m_answer;
    QList<DbColumnInfo> m_columns;
    qsizetype m_next = 0;
};

class ScriptedBackend : public DbBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    bool numberedPlaceholders() const override { return false; }
    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64) override
    {
        record(sql, params);
        if (!m_script->answers.contains(sql))
            throw DbError(DbError::Ole, QStringLiteral("ORA-00900: invalid SQL statement"));
        return std::make_unique<ScriptedCursor>(m_script->answers.value(sql));
    }
    qint64 execute(const QString &sql, const std::vector<DbValue> &params) override
    {
        record(sql, params);
        return m_script->rowsAffected;
    }
    QStringList tableNames(bool) override { return {}; }
    QString version() override { return QStringLiteral("scripted"); }
    QString quoteIdentifier(const QString &name) const override { return QLatin1Char('"') + name + QLatin1Char('"'); }
    void begin() override {}
    void commit() override {}
    void rollback() override {}

private:
    void record(const QString &sql, const std::vector<DbValue> &params)
    {
        m_script->log.append({sql, params});
        if (m_script->failures.contains(sql))
            throw DbError(DbError::Ole, m_script->failures.value(sql));
    }

    std::shared_ptr<Script> m_script;
};

} // namespace

void registerScriptedBackend(const QString &key, std::shared_ptr<Script> script)
{
    DbRegisterBackend(key, [script](const DbTarget &) { return std::make_unique<ScriptedBackend>(script); });
}
