/*
 * Runs SQL through a DbDataset and reports through two globals: GVemraComWrk_QueryExRet gets the
 * affected-row count and GVemraComWrk_QueryErrMsg the last error. Each runner closes the dataset
 * and puts its statement in first. DbError failures are caught, shown in a message box only in
 * debug mode, and turned into false. A statement with parameters takes two calls:
 * Zu_QueryOpenADO2A puts the statement in, tags the dataset with its backend and types the
 * parameters; Zu_QueryOpenADO2B or Zu_QueryExecAdo2 then binds the values by name and runs it.
 */
#include "dbaccess/zu_query.h"

#include "common/zu_msg.h"
#include "common/zu_msgbox.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"

#include <QApplication>
#include <QWidget>

std::int32_t GVemraComWrk_QueryExRet = 0;
QString GVemraComWrk_QueryErrMsg;

namespace {

// Item values that ask outright for NULL or for an empty text; any other text binds as given.
const QString CnsNullMark = QStringLiteral("--NULL NULL--");
const QString CnsNullStrMark = QStringLiteral("--NULLstrNULL--");

void showInDebugMode(const QString &text)
{
    if (GVemraComWrk_Debug_Mode > 0)
        Zu_MsgBoxOK(text);
}

// Close, unprepare, replace the statement: the start of every runner routine.
void putStatement(DbDataset &query, const QString &sql)
{
    query.close();
    query.setPrepared(false);
    query.clearSql();
    query.addSql(sql);
}

qint32 rowsAffected(qint64 rows)
{
    // Counts beyond 32 bits are clamped, so 5,000,000,000 is stored as 2147483647.
    return static_cast<qint32>(std::clamp<qint64>(rows, INT32_MIN, INT32_MAX));
}

TFieldType typeForKeyword(const QString &type)
{
    auto is = [&](const char *keyword) { return Zu_Check(type, QLatin1String(keyword), QStringLiteral("US")) == 0; };
    if (is("INT"))
        return ftInteger;
    if (is("NUMBER") || is("CURRENCY"))
        return ftCurrency;
    if (is("DATE") || is("DATETIME") || is("TIMESTAMP"))
        return ftDateTime;
    // Any type keyword not listed here, including a missing one, becomes ftString.
    return ftString;
}

bool isTextType(TFieldType type)
{
    return type == ftUnknown || type == ftString || type == ftFixedChar || type == ftWideString;
}

} // namespace

int Zu_QueryKindTag(const DbDataset &ArgQuery)
{
    const DbConnection *connection = ArgQuery.connection();
    // Tags 1 to 3 name PostgreSQL, SQL Server and Access; Oracle, SQLite and any other backend
    // share tag 0. A dataset without a connection is judged by its connection string.
    switch (connection ? connection->kind() : DbKindOf(ArgQuery.connectionString())) {
    case DbKind::Postgre: return 1;
    case DbKind::SqlServer: return 2;
    case DbKind::Access: return 3;
    case DbKind::Oracle:
    case DbKind::Sqlite:
    case DbKind::Other: break;
    }
    return 0;
}

bool Zu_QueryOpenADO(DbDataset &ArgQuery, const QString &ArgSql)
{
    try {
        putStatement(ArgQuery, ArgSql);
        ArgQuery.setPrepared(true);
        ArgQuery.open();
        GVemraComWrk_QueryErrMsg.clear();
        return true;
    } catch (const DbError &error) {
        GVemraComWrk_QueryErrMsg = error.message();
        // Closes the dataset so that no half-opened result remains; the debug box also shows the
        // statement.
        ArgQuery.close();
        showInDebugMode(error.message() + QStringLiteral("\r\n") + ArgSql);
        return false;
    }
}

bool Zu_QueryExecADO(DbDataset &ArgQuery, const QString &ArgSql)
{
    // An empty statement counts as done and leaves both globals untouched.
    if (ArgSql.isEmpty())
        return true;
    try {
        putStatement(ArgQuery, ArgSql);
        ArgQuery.setPrepared(true);
        GVemraComWrk_QueryExRet = rowsAffected(ArgQuery.execSql());
        ArgQuery.close();
        ArgQuery.setPrepared(false);
        GVemraComWrk_QueryErrMsg.clear();
        return true;
    } catch (const DbError &error) {
        GVemraComWrk_QueryErrMsg = error.message();
        if (QWidget *window = QApplication::activeWindow())
            window->activateWindow();
        showInDebugMode(error.message());
        return false;
    }
}

bool Zu_QueryExecNoCheckADO(DbDataset &ArgQuery, const QString &ArgSql)
{
    // Any exception, not only DbError, gives false, and neither global is touched, so the call
    // suits a statement that may fail, such as the DROP below.
    try {
        putStatement(ArgQuery, ArgSql);
        ArgQuery.setPrepared(true);
        ArgQuery.execSql();
        ArgQuery.close();
        ArgQuery.setPrepared(false);
        return true;
    } catch (...) {
        return false;
    }
}

// A parameter that cannot be typed (an unknown name) is a failure: the caller must not go on to
// run the statement with untyped parameters.
bool Zu_QueryOpenADO2A(DbDataset &ArgQuery, const QString &ArgSql, const QString &ArgParm)
{
    try {
        putStatement(ArgQuery, ArgSql);
        ArgQuery.setTag(Zu_QueryKindTag(ArgQuery));
        int idx = 1;
        // Splits ArgParm at commas, and each item into a name before ":" and a type keyword after
        // it, e.g. "id:INT".
        while (idx <= ArgParm.size()) {
            const QString item = Zu_ItemCut(ArgParm, idx, QLatin1Char(','));
            if (item.trimmed().isEmpty())
                continue;
            int at = 1;
            const QString name = Zu_ItemCut(item, at, QLatin1Char(':')).trimmed();
            const QString type = Zu_ItemCut(item, at, QLatin1Char(' ')).remove(QLatin1Char(':'));
            ArgQuery.paramByName(name).setDataType(typeForKeyword(type));
        }
        return true;
    } catch (const DbError &error) {
        showInDebugMode(error.message());
        return false;
    }
}

// An empty value binds NULL wherever it does not bind an empty text: a parameter never keeps the
// previous row's value, which would copy it silently.
bool Zu_QueryOpenADO2B(DbDataset &ArgQuery, const QStringList &ArgKeys, const QStringList &ArgItems,
                       int ArgErrOption)
{
    try {
        // Closes any previous result but keeps the statement and the parameter types that
        // Zu_QueryOpenADO2A set.
        ArgQuery.close();
        // Tags 0 and 5 get the Oracle treatment. Since Zu_QueryKindTag also gives 0 for SQLite and
        // other backends, these bind an empty text as well.
        const bool oracle = ArgQuery.tag() == 0 || ArgQuery.tag() == 5;
        // Pairs keys and items by position and stops at the shorter list, so extra items are
        // ignored.
        for (qsizetype i = 0; i < ArgKeys.size() && i < ArgItems.size(); ++i) {
            DbParam &param = ArgQuery.paramByName(ArgKeys[i]);
            const QString &value = ArgItems[i];
            // For an ftString parameter, "" binds an empty text under tag 0 but NULL under tag 1;
            // for an ftInteger parameter, "" binds NULL under every tag.
            if (value == CnsNullMark)
                param.setNull();
            else if (value == CnsNullStrMark)
                param.setAsString(QString());
            else if (!value.isEmpty())
                param.setAsString(value);
            else if (oracle && isTextType(param.dataType()))
                param.setAsString(QString());
            else
                param.setNull();
        }
        GVemraComWrk_QueryExRet = rowsAffected(ArgQuery.execSql());
        return true;
    } catch (const DbError &error) {
        // A nonzero ArgErrOption keeps the failure silent even in debug mode;
        // GVemraComWrk_QueryErrMsg is not set on this path.
        if (ArgErrOption == 0)
            showInDebugMode(error.message());
        return false;
    }
}

bool Zu_QueryExecAdo2(DbDataset &ArgQuery, const QStringList &ArgKeys, const QStringList &ArgItems,
                      int ArgErrOption)
{
    try {
        // Catches exceptions other than DbError as well and reports them as false.
        return Zu_QueryOpenADO2B(ArgQuery, ArgKeys, ArgItems, ArgErrOption);
    } catch (...) {
        return false;
    }
}

// The name is quoted in the DROP: the catalog matched it exactly, case and all.
bool Zu_DropTableOraNoCheckADO(DbDataset &ArgQuery, const QString &ArgID)
{
    // USER_CATALOG is Oracle's list of the current user's own tables, views and synonyms; the name
    // is compared exactly as given.
    if (!Zu_QueryOpenADO(ArgQuery, QStringLiteral("SELECT TABLE_NAME FROM USER_CATALOG WHERE TABLE_NAME = ")
                                       + Zu_AddSQ(ArgID)))
        return false;
    const bool found = !ArgQuery.eof();
    // Closed before the DROP reuses the same dataset.
    ArgQuery.close();
    if (found)
        Zu_QueryExecNoCheckADO(ArgQuery, QStringLiteral("DROP TABLE ") + Zu_AddDQ(ArgID));
    return true;
}
