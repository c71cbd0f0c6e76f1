/*
 * Rebuilds a destination table from a source table's structure rows. The source's primary key is
 * read first, then the CREATE TABLE text is built from the rows and that key. Only when both
 * succeed is the destination table dropped and the statement run on it. Each failing step returns
 * at once with its fixed text and, for database steps, the message held in
 * GVemraComWrk_QueryErrMsg, so no later step runs. CopyCreateTableSql only builds text and needs
 * no connection.
 */
#include "copyengine/copytable.h"

#include "catalog/columntype.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/zu_query.h"
#include "dbaccess/zu_sqlrender.h"

namespace {

const QString CnsKeyFailure = QStringLiteral("*E:主ＫＥＹ取出失敗");
const QString CnsNoStructure = QStringLiteral("*E:先に表情報を取得の事");
const QString CnsDropFailure = QStringLiteral("*E:削除失敗");
const QString CnsCreateFailure = QStringLiteral("*E:表作成失敗");

struct TPrimaryKey {
    QString Name;
    QStringList Columns;
};

// Oracle's key comes from one statement whose failure is told apart: the index that the
// constraint "P" names, its columns in their place in the key.
bool readOracleKey(DbConnection &source, const QString &table, TPrimaryKey &key)
{
    DbDataset query(DbDataset::Query);
    query.setConnection(&source);
    // When the catalog statement cannot be opened, false is returned and the caller reports the
    // key failure.
    if (!Zu_QueryOpenADO(query, OracleIndexColumnsSql(Zu_OraSqlAddSepa(QStringLiteral("CH"), table))))
        return false;
    for (query.first(); !query.eof(); query.next()) {
        const QString index = query.fieldByName(QStringLiteral("INDEX_NAME")).asString();
        // Other constraint types are skipped, and once a name is taken so is any other index. Only
        // the first primary-key index met adds columns: rows (P, PK_A, X), (P, PK_A, Y) give Name
        // PK_A and Columns [X, Y].
        if (query.fieldByName(QStringLiteral("CONSTRAINT_TYPE")).asString() != QLatin1String("P")
            || (!key.Name.isEmpty() && index != key.Name))
            continue;
        key.Name = index;
        key.Columns << query.fieldByName(QStringLiteral("COLUMN_NAME")).asString();
    }
    // A table without a primary key still succeeds, with an empty key, so the copy is created
    // without one.
    return true;
}

// The other kinds' keys as the structure library reads them, without a name: the destination
// names the key of the table it makes its own way (PostgreSQL "<table>_pkey").
bool readSourceKey(DbConnection &source, const QString &table, TPrimaryKey &key)
{
    if (source.kind() == DbKind::Oracle)
        return readOracleKey(source, table, key);
    // Name stays empty here, so CopyCreateTableSql writes no CONSTRAINT clause.
    key.Columns = ReadTableIndexes(source, table).KeyColumns;
    return true;
}

bool dropTable(DbDataset &query, DbKind kind, const QString &table)
{
    // Only these kinds get a quoted name here; the other path takes the raw table name.
    if (kind == DbKind::Postgre || kind == DbKind::Sqlite)
        return Zu_QueryExecADO(query, QStringLiteral("DROP TABLE IF EXISTS ") + DbSqlName(table, DbNameCaseOf(kind)));
    return Zu_DropTableOraNoCheckADO(query, table);
}

} // namespace

QString CopyCreateTableSql(DbKind ArgSourceKind, DbKind ArgKind, const QString &ArgTable,
                           const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns,
                           const QString &ArgKeyName)
{
    const DbNameCase nameCase = DbNameCaseOf(ArgKind);
    QStringList columns;
    for (const TStructureRow &row : ArgRows) {
        // Rows without a name are left out; when every row lacks one, the empty result tells the
        // caller no structure was read.
        if (!row[CnsRetuItemName].isEmpty())
            columns << DbSqlName(row[CnsRetuItemName], nameCase) + QLatin1Char(' ')
                    + CopyColumnType(row, ArgSourceKind, ArgKind);
    }
    if (columns.isEmpty())
        return QString();
    QString list = columns.join(QStringLiteral(", "));
    if (!ArgKeyColumns.isEmpty()) {
        QStringList keys;
        for (const QString &column : ArgKeyColumns)
            keys << DbSqlName(column, nameCase);
        // The comma comes right before CONSTRAINT or PRIMARY KEY with no space: columns A, B and
        // key [A] without a name give "CREATE TABLE T ( A <type>, B <type>,PRIMARY KEY ( A ) )".
        list += QLatin1Char(',');
        if (!ArgKeyName.isEmpty())
            list += QStringLiteral("CONSTRAINT ") + DbSqlName(ArgKeyName, nameCase) + QLatin1Char(' ');
        list += QStringLiteral("PRIMARY KEY ( ") + keys.join(QLatin1Char(',')) + QStringLiteral(" )");
    }
    return QStringLiteral("CREATE TABLE ") + DbSqlName(ArgTable, nameCase) + QStringLiteral(" ( ") + list
        + QStringLiteral(" )");
}

TCopyTableResult CreateCopyTable(DbConnection &ArgSource, DbConnection &ArgDest, const QString &ArgSourceTable,
                                 const QString &ArgDestTable, const QList<TStructureRow> &ArgRows)
{
    TCopyTableResult result;
    // The table dropped is the one made again.
    const QString table = ArgDestTable.isEmpty() ? ArgSourceTable : ArgDestTable;
    TPrimaryKey key;
    // The key comes from ArgSourceTable even when the table made has another name.
    if (!readSourceKey(ArgSource, ArgSourceTable, key)) {
        result.Failure = CnsKeyFailure;
        result.Detail = GVemraComWrk_QueryErrMsg;
        return result;
    }
    // An Oracle source's key name is reused as the constraint name on the destination.
    result.Statement = CopyCreateTableSql(ArgSource.kind(), ArgDest.kind(), table, ArgRows, key.Columns, key.Name);
    if (result.Statement.isEmpty()) {
        result.Failure = CnsNoStructure;
        return result;
    }
    DbDataset query(DbDataset::Query);
    query.setConnection(&ArgDest);
    // Dropping only after the statement exists keeps the destination intact when the structure is
    // missing.
    if (!dropTable(query, ArgDest.kind(), table)) {
        result.Failure = CnsDropFailure;
        result.Detail = GVemraComWrk_QueryErrMsg;
        return result;
    }
    if (!Zu_QueryExecADO(query, result.Statement)) {
        result.Failure = CnsCreateFailure;
        result.Detail = GVemraComWrk_QueryErrMsg;
    }
    // Statement stays filled even when the drop or create failed; Failure and Detail are empty
    // only on success.
    return result;
}
