/*
 * Maps an ADO connection string to a backend, opens it, and holds the process-wide state the layer
 * shares: the factory registry, the wait hook, the settings file and the connect timeout. A string
 * is scanned into upper-cased key/value pairs. backendOf then picks a mapping row and a database
 * kind from PROVIDER, DRIVER and the whole text, and DbMapConnectionString builds the driver
 * manager's string for the ODBC rows. DbConnection::setConnected runs that mapping and the
 * registered factory, and masks the password in any error; closing closes the attached datasets
 * before the backend is dropped. While the wait hook runs on a thread, every call through
 * backend() on that thread fails, so a hook cannot start a second statement.
 */
#include "dbaccess/db_connection.h"

#include "dbaccess/connsecret.h"
#include "dbaccess/db_backend.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/db_listcursor.h"
#include "dbaccess/db_types.h"

#include "common/zu_ini.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// Empty until setSettingsFile is called; while empty, driverSetting always gives its default.
QString g_settingsFile;
// Read by the backends through DbConnectTimeoutSeconds; setConnectTimeout changes it for every
// later connect.
int g_connectTimeout = 10;

QHash<QString, DbBackendFactory> &registry()
{
    // A function-local static, built on the first call, so a DbRegisterBackend made before any
    // lookup still finds the built-ins in place and replaces only its own key; four keys share the
    // ODBC factory.
    static QHash<QString, DbBackendFactory> factories = {
        {QStringLiteral("sqlite"), DbCreateSqliteBackend},
        {QStringLiteral("postgresql"), DbCreatePostgresBackend},
        {QStringLiteral("odbc"), DbCreateOdbcBackend},
        {QStringLiteral("oracle"), DbCreateOdbcBackend},
        {QStringLiteral("sqlserver"), DbCreateOdbcBackend},
        {QStringLiteral("access"), DbCreateOdbcBackend},
    };
    return factories;
}

// A value for an ODBC connection string: in braces when it holds a separator (a value already in
// braces stands as it is).
QString odbcValue(const QString &value)
{
    if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
        return value;
    // Example: "pa;ss" becomes "{pa;ss}" and "x}y" becomes "{x}}y}"; a value with outer blanks is
    // braced too, so the driver keeps the blanks.
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}'))
        || value != value.trimmed())
        return QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
    return value;
}

QString driverSetting(const QString &key, const QString &def)
{
    if (g_settingsFile.isEmpty())
        return def;
    // A key present but empty in the file counts as missing, and the default is used.
    const QString value = Zu_GetIni(g_settingsFile, QStringLiteral("Providers"), key, def);
    return value.isEmpty() ? def : value;
}

} // namespace

void DbRegisterBackend(const QString &key, DbBackendFactory factory)
{
    registry().insert(key, std::move(factory));
}

DbBackendFactory DbFindBackend(const QString &key)
{
    return registry().value(key);
}

static std::function<void()> &waitHook()
{
    // One hook for all threads; only the running flag below is per thread.
    static std::function<void()> hook;
    return hook;
}

// Per thread, so the reentry guard and DbStatementWaiting see only a wait on the calling thread.
static thread_local bool t_waiting = false;

void DbSetWaitHook(std::function<void()> hook)
{
    waitHook() = std::move(hook);
}

// The current hook is moved out into m_previous and the destructor moves it back, so nested scopes
// restore in reverse order.
DbWaitHookScope::DbWaitHookScope(std::function<void()> hook) : m_previous(std::move(waitHook()))
{
    waitHook() = std::move(hook);
}

DbWaitHookScope::~DbWaitHookScope()
{
    waitHook() = std::move(m_previous);
}

void DbWaiting()
{
    // A hook that itself leads to another wait does not recurse into itself; that inner turn does
    // nothing.
    if (!waitHook() || t_waiting)
        return;
    t_waiting = true;
    // The flag is cleared even when the hook throws.
    const auto reset = qScopeGuard([] { t_waiting = false; });
    waitHook()();
}

bool DbStatementWaiting()
{
    return t_waiting;
}

int DbConnectTimeoutSeconds()
{
    return g_connectTimeout;
}

qint64 DbBackend::executeReturning(const QString &, const std::vector<DbValue> &, DbRowStore &)
{
    // The default always fails, matching hasReturning's default of false.
    throw DbError(DbError::Ado, QStringLiteral("このデータベースでは RETURNING を使えません"));
}

// Binary values are left out: they may be large, and not every database compares them.
QString DbBackend::sameValueSql(const DbColumnInfo &column, const QString &name, const QString &placeholder) const
{
    // Example: column NAME bound at $3 gives "NAME = $3".
    return DbIsBinaryType(column.type) ? QString() : name + QStringLiteral(" = ") + placeholder;
}

QList<DbConnectPair> DbScanConnectionString(const QString &text, bool ArgQuotes)
{
    QList<DbConnectPair> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        // Both searches start at i: a ";" before the next "=" marks a part without a key. Example:
        // "a;B=1" skips "a" and then reads B.
        if (eq < 0 || (semi >= 0 && semi < eq)) { // a part without "=": nothing to keep
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        DbConnectPair pair;
        pair.key = text.mid(i, eq - i).trimmed().toUpper();
        qsizetype j = eq + 1;
        while (j < n && text[j].isSpace())
            ++j;
        // start points past the blanks after "=", at the value as written.
        pair.start = j;
        // A doubled quote stands for one. Example: Password='it''s;x' gives value it's;x and
        // length 9, quotes included; the ";" inside does not end the value.
        if (ArgQuotes && j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
            const QChar quote = text[j++];
            while (j < n) {
                if (text[j] == quote) {
                    if (j + 1 < n && text[j + 1] == quote) {
                        pair.value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                pair.value += text[j++];
            }
            pair.length = j - pair.start;
            // Whatever follows the closing quote up to the next ";" is dropped.
            const qsizetype end = text.indexOf(QLatin1Char(';'), j);
            i = end < 0 ? n : end + 1;
        } else {
            // An ODBC value in braces may hold ";": it ends at its closing brace ("}}" stands for "}").
            qsizetype from = j;
            if (ArgQuotes && j < n && text[j] == QLatin1Char('{')) {
                from = j + 1;
                // A "}}" is stepped over as a pair and a lone "}" stops the loop. Example:
                // PWD={a;}}b};X=1 gives value "{a;}}b}", braces and doubling kept, and then X.
                while (from < n && !(text[from] == QLatin1Char('}') && (from + 1 >= n || text[from + 1] != QLatin1Char('}'))))
                    from += text[from] == QLatin1Char('}') ? 2 : 1;
            }
            const qsizetype end = text.indexOf(QLatin1Char(';'), from);
            // The value is trimmed, and since start already skipped the leading blanks, start and
            // length span it as written.
            pair.value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
            pair.length = pair.value.size();
            i = end < 0 ? n : end + 1;
        }
        // A pair with an empty key, as in "=x", is dropped; duplicate keys are kept in their
        // order.
        if (!pair.key.isEmpty())
            pairs.append(pair);
    }
    return pairs;
}

QList<QPair<QString, QString>> DbParseConnectionString(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    for (const DbConnectPair &pair : DbScanConnectionString(text))
        pairs.append({pair.key, pair.value});
    return pairs;
}

namespace {

struct Backend {
    QString key; // empty when the string maps to nothing
    DbKind kind = DbKind::Oracle;
};

Backend backendOf(const QMap<QString, QString> &props, const QString &text)
{
    const QString provider = props.value(QStringLiteral("PROVIDER")).toUpper();
    const QString driver = props.value(QStringLiteral("DRIVER")).toUpper();
    const QString upper = text.toUpper();
    // Tested first, so an ODBC provider wins over the POSTGRE and SQLITE tests below; the kind
    // comes from the whole text, the driver name included.
    if (provider.startsWith(QLatin1String("MSDASQL"))) { // an ODBC source of any product, PostgreSQL too
        // SQLite through its ODBC driver still speaks SQLite's dialect.
        const DbKind kind = upper.contains(QLatin1String("POSTGRE")) ? DbKind::Postgre
                          : upper.contains(QLatin1String("SQLITE"))  ? DbKind::Sqlite
                                                                      : DbKind::Other;
        return {QStringLiteral("odbc"), kind};
    }
    if (provider.startsWith(QLatin1String("SQLITE")) || driver.startsWith(QLatin1String("SQLITE")))
        return {QStringLiteral("sqlite"), DbKind::Sqlite};
    // Any "POSTGRE" anywhere in the text, any case, maps here once the providers above are ruled
    // out.
    if (upper.contains(QLatin1String("POSTGRE")))
        return {QStringLiteral("postgresql"), DbKind::Postgre};
    if (provider.contains(QLatin1String("ORAOLEDB")) || provider.contains(QLatin1String("MSDAORA")))
        return {QStringLiteral("oracle"), DbKind::Oracle};
    if (provider.startsWith(QLatin1String("SQLOLEDB")) || provider.startsWith(QLatin1String("SQLNCLI"))
        || provider.startsWith(QLatin1String("MSOLEDBSQL")))
        return {QStringLiteral("sqlserver"), DbKind::SqlServer};
    if (provider.startsWith(QLatin1String("MICROSOFT.JET")) || provider.startsWith(QLatin1String("MICROSOFT.ACE")))
        return {QStringLiteral("access"), DbKind::Access};
    // No key; the kind keeps its default, so DbKindOf reports Oracle for a string that maps to
    // nothing.
    return {};
}

QMap<QString, QString> propsOf(const QList<QPair<QString, QString>> &pairs)
{
    QMap<QString, QString> props;
    // The last of several pairs with one key wins.
    for (const auto &pair : pairs)
        props.insert(pair.first, pair.second);
    return props;
}

} // namespace

DbKind DbKindOf(const QString &ArgConnect)
{
    return backendOf(propsOf(DbParseConnectionString(ArgConnect)), ArgConnect).kind;
}

DbTarget DbMapConnectionString(const QString &text)
{
    DbTarget target;
    const auto pairs = DbParseConnectionString(text);
    target.props = propsOf(pairs);
    const Backend backend = backendOf(target.props, text);
    target.key = backend.key;
    const QString source = target.props.value(QStringLiteral("DATA SOURCE"));
    const QString user = target.props.value(QStringLiteral("USER ID"));
    const QString password = target.props.value(QStringLiteral("PASSWORD"));
    auto driverPart = [](const QString &name) {
        return QStringLiteral("Driver={") + QString(name).replace(QLatin1String("}"), QLatin1String("}}"))
            + QLatin1Char('}');
    };
    auto loginPart = [&] {
        return QStringLiteral(";UID=") + odbcValue(user) + QStringLiteral(";PWD=") + odbcValue(password);
    };

    // Every pair but PROVIDER is passed on in its order, duplicates included, with upper-cased
    // keys and values braced as needed.
    if (target.key == QLatin1String("odbc")) {
        QStringList parts;
        for (const auto &pair : pairs) {
            if (pair.first != QLatin1String("PROVIDER"))
                parts << pair.first + QLatin1Char('=') + odbcValue(pair.second);
        }
        target.odbc = parts.join(QLatin1Char(';'));
    } else if (target.key == QLatin1String("oracle")) {
        // The driver name comes from the settings file or the default; any "}" in it is doubled
        // inside the braces.
        target.odbc = driverPart(driverSetting(QStringLiteral("Oracle"), QStringLiteral("Oracle")))
            + QStringLiteral(";DBQ=") + odbcValue(source) + loginPart();
    } else if (target.key == QLatin1String("sqlserver")) {
        target.odbc = driverPart(driverSetting(QStringLiteral("SQLServer"), QStringLiteral("ODBC Driver 18 for SQL Server")))
            + QStringLiteral(";Server=") + odbcValue(source) + QStringLiteral(";Database=")
            + odbcValue(target.props.value(QStringLiteral("INITIAL CATALOG"))) + loginPart();
    } else if (target.key == QLatin1String("access")) {
        target.odbc = driverPart(driverSetting(QStringLiteral("Access"), QStringLiteral("MDBTools")))
            + QStringLiteral(";DBQ=") + odbcValue(source);
    } else if (target.key.isEmpty()) {
        // The message shows the provider; setConnected masks the password in it.
        throw DbError(DbError::Ado, QStringLiteral("接続文字列に対応するデータベースがありません (Provider=%1)")
                                        .arg(target.props.value(QStringLiteral("PROVIDER"))));
    }
    return target;
}

DbConnection::DbConnection(QObject *parent) : QObject(parent) {}

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::setSettingsFile(const QString &path)
{
    g_settingsFile = path;
}

QString DbConnection::settingsFile()
{
    return g_settingsFile;
}

void DbConnection::setConnectTimeout(int seconds)
{
    g_connectTimeout = seconds;
}

void DbConnection::setConnectionString(const QString &text)
{
    // A new string closes the connection first, so an open backend always belongs to the current
    // string; setting the same string again leaves it open.
    if (text != m_connectionString)
        close();
    m_connectionString = text;
    m_kind = DbKindOf(text);
}

void DbConnection::setConnected(bool connected)
{
    if (connected == this->connected())
        return;
    if (!connected) {
        // Datasets first: their results may hold the backend's handles.
        const auto datasets = m_datasets;
        for (const QPointer<DbDataset> &dataset : datasets) {
            if (dataset)
                dataset->close();
        }
        // The backend goes only after every dataset has closed.
        m_backend.reset();
        return;
    }
    // A blank string is refused before any mapping.
    if (m_connectionString.trimmed().isEmpty())
        throw DbError(DbError::Ado, QStringLiteral("接続文字列が空です"));
    try {
        const DbTarget target = DbMapConnectionString(m_connectionString);
        const DbBackendFactory factory = DbFindBackend(target.key);
        if (!factory)
            throw DbError(DbError::Ado, QStringLiteral("接続先 %1 を扱う部品がありません").arg(target.key));
        // When the mapping or the factory throws, m_backend stays null and the connection stays
        // closed.
        m_backend = factory(target);
    } catch (const DbError &error) {
        // The mapping and the drivers may echo parts of the string: whoever shows the message, it
        // never carries the password.
        throw DbError(error.kind(), MaskConnectPassword(error.message(), m_connectionString));
    }
}

QStringList DbConnection::getTableNames(bool systemTables)
{
    return backend().tableNames(systemTables);
}

void DbConnection::openTablesSchema(DbDataset &dataset)
{
    QList<QStringList> rows;
    for (const QString &name : getTableNames(true))
        rows << QStringList{name};
    // A list cursor with one column, one row per name, system tables included.
    dataset.openCursor(DbMakeListCursor({QStringLiteral("TABLE_NAME")}, rows));
}

QString DbConnection::version()
{
    return backend().version();
}

qint64 DbConnection::execute(const QString &sql)
{
    return backend().execute(sql, {});
}

qint64 DbConnection::executeScript(const QString &sql)
{
    return backend().executeScript(sql, {});
}

void DbConnection::cancel()
{
    // Bypasses backend(), which throws while a statement waits, so the abort button works during
    // the wait.
    if (m_backend)
        m_backend->cancel();
}

DbBackend &DbConnection::backend()
{
    if (!m_backend)
        throw DbError(DbError::Ado, QStringLiteral("データベースに接続されていません"));
    // A statement is mid-flight on this thread (the hook is running), so a new one fails instead
    // of interleaving on the connection.
    if (DbStatementWaiting())
        throw DbError(DbError::Ado, QStringLiteral("ほかのSQL文の実行中です"));
    return *m_backend;
}

void DbConnection::attach(DbDataset *dataset)
{
    // A dataset is listed once, however often it attaches.
    if (!m_datasets.contains(dataset))
        m_datasets.append(dataset);
}

void DbConnection::detach(DbDataset *dataset)
{
    m_datasets.removeAll(dataset);
    // Also prunes entries whose dataset has been destroyed, as QPointer has turned them null.
    m_datasets.removeAll(nullptr);
}
