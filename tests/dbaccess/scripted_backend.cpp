/*
 * Serves a shared Script as a database backend. registerScriptedBackend registers a factory under
 * a key, and every ScriptedBackend that factory makes holds the same Script, so a test can fill in
 * answers and failures beforehand and read the log afterwards. Both open and execute go through
 * record first. After that, open returns the fixture rows for the exact statement text or throws
 * an invalid-statement error, and execute returns rowsAffected.
 */
#include "scripted_backend.h"

#include "dbaccess/db_error.h"
#include "dbaccess/db_listcursor.h"

namespace {

class ScriptedBackend : public DbBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    bool numberedPlaceholders() const override { return false; }
    std::unique_ptr<DbCursor> open(const QString &sql, const std::vector<DbValue> &params, qint64) override
    {
        record(sql, params);
        if (!m_script->answers.contains(sql))
            throw DbError(DbError::Ole, QStringLiteral("ORA-00900: invalid SQL statement"));
        const ScriptedAnswer answer = m_script->answers.value(sql);
        return DbMakeListCursor(answer.columns, answer.rows);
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
        // The statement is logged before the failure check, so a statement scripted to fail still
        // appears in the log with its bound values.
        m_script->log.append({sql, params});
        if (m_script->failures.contains(sql))
            throw DbError(DbError::Ole, m_script->failures.value(sql));
    }

    std::shared_ptr<Script> m_script;
};

} // namespace

void registerScriptedBackend(const QString &key, std::shared_ptr<Script> script)
{
    // The lambda captures the shared pointer, which keeps the Script alive as long as the
    // registration holds it, whatever the DbTarget asks for.
    DbRegisterBackend(key, [script](const DbTarget &) { return std::make_unique<ScriptedBackend>(script); });
}
