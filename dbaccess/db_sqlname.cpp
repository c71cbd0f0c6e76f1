/*
 * Decides how a table or column name is written into a statement. DbSqlName writes a name bare
 * only when three checks all hold: the kind's case rule from DbNameCaseOf leaves it unchanged,
 * isPlainWord accepts it, and DbIsReservedWord rejects it. Otherwise it wraps the name in double
 * quotes and doubles any inner double quote. The reserved-word set is built once, on first use,
 * and every call then shares it.
 */
#include "dbaccess/db_sqlname.h"

#include <QSet>

namespace {

// The reserved words of PostgreSQL, Oracle, SQL Server and SQLite that a column or table may be
// named after; a name among them is always quoted, whatever the connected kind.
const QSet<QString> &reservedWords()
{
    // A lambda run once, on the first call, builds the set, so later calls reuse it; C++ makes
    // this static's first initialization thread-safe.
    static const QSet<QString> words = [] {
        const char *const list[] = {
            "ACCESS", "ADD", "ALL", "ALTER", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC",
            "ASYMMETRIC", "AUDIT", "AUTHORIZATION", "BEGIN", "BETWEEN", "BINARY", "BOTH", "BY", "CASE",
            "CAST", "CHAR", "CHECK", "CLUSTER", "COLLATE", "COLLATION", "COLUMN", "COMMENT", "COMMIT",
            "COMPRESS", "CONCURRENTLY", "CONNECT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT",
            "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
            "CURRENT_TIMESTAMP", "CURRENT_USER", "DATABASE", "DATE", "DECIMAL", "DEFAULT", "DEFERRABLE",
            "DELETE", "DESC", "DISTINCT", "DO", "DROP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUSIVE",
            "EXEC", "EXECUTE", "EXISTS", "FALSE", "FETCH", "FILE", "FLOAT", "FOR", "FOREIGN", "FREEZE",
            "FROM", "FULL", "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IDENTITY", "IF", "ILIKE",
            "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INITIALLY", "INNER", "INSERT", "INTEGER",
            "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LATERAL", "LEADING", "LEFT", "LEVEL",
            "LIKE", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "LOCK", "LONG", "MAXEXTENTS", "MINUS",
            "MLSLABEL", "MODE", "MODIFY", "NATURAL", "NOAUDIT", "NOCOMPRESS", "NOT", "NOTNULL", "NOWAIT",
            "NULL", "NUMBER", "OF", "OFFLINE", "OFFSET", "ON", "ONLINE", "ONLY", "OPTION", "OR", "ORDER",
            "OUTER", "OVERLAPS", "PCTFREE", "PLACING", "PRIMARY", "PRIOR", "PROCEDURE", "PUBLIC", "RAW",
            "REFERENCES", "RENAME", "RESOURCE", "RETURNING", "REVOKE", "RIGHT", "ROLLBACK", "ROW",
            "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SESSION_USER", "SET", "SHARE", "SIMILAR",
            "SIZE", "SMALLINT", "SOME", "START", "SUCCESSFUL", "SYMMETRIC", "SYNONYM", "SYSDATE",
            "SYSTEM_USER", "TABLE", "TABLESAMPLE", "THEN", "TO", "TOP", "TRAILING", "TRANSACTION",
            "TRIGGER", "TRUE", "UID", "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VALIDATE", "VALUES",
            "VARCHAR", "VARCHAR2", "VARIADIC", "VERBOSE", "VIEW", "WHEN", "WHENEVER", "WHERE", "WINDOW",
            "WITH",
        };
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// A plain word starts with a letter or underscore and goes on with letters, digits or underscores:
// "order_2" passes, while "2nd", "a-b" and the empty string fail. The checks use Unicode letters,
// so non-ASCII letters pass too.
bool isPlainWord(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (const QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

bool DbIsReservedWord(const QString &ArgWord)
{
    // The list holds upper-case words, so the argument is upper-cased first; "select" and "Select"
    // both match "SELECT".
    return reservedWords().contains(ArgWord.toUpper());
}

QString DbSqlName(const QString &ArgName, DbNameCase ArgCase)
{
    // With Lower, a name stays bare only if lower-casing changes nothing: "users" stays bare, but
    // "Users" would be folded by the server and so gets quoted. Any accepts every case.
    const bool keepsCase = ArgCase == DbNameCase::Any
        || ArgName == (ArgCase == DbNameCase::Lower ? ArgName.toLower() : ArgName.toUpper());
    if (keepsCase && isPlainWord(ArgName) && !DbIsReservedWord(ArgName))
        return ArgName;
    // Examples: my"col becomes "my""col", the reserved order becomes "order", and an empty name
    // becomes "" because isPlainWord rejects it.
    return QLatin1Char('"') + QString(ArgName).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Every kind other than Postgre and Oracle maps to Any.
DbNameCase DbNameCaseOf(DbKind ArgKind)
{
    if (ArgKind == DbKind::Postgre)
        return DbNameCase::Lower;
    if (ArgKind == DbKind::Oracle)
        return DbNameCase::Upper;
    return DbNameCase::Any;
}
