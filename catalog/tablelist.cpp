/*
 * Reads the list of tables offered by the table selector. TableListStatement picks a catalog query
 * for each database kind, together with the field that holds each entry's second text.
 * ReadTableList runs that query through a dataset, or falls back to the connection's own table
 * names when the kind has no query. A PostgreSQL table outside the search path comes with its
 * schema and is listed as schema.name; any database error empties the list and reports a fixed
 * text plus the database's message.
 */
#include "catalog/tablelist.h"
#include "dbaccess/db_dataset.h"

namespace {

// Tables without a comment are listed too: the comment conditions belong to the join.
const QString CnsOracleTables = QStringLiteral("SELECT TABLE_NAME,COMMENTS  FROM USER_TAB_COMMENTS  ORDER BY TABLE_NAME");
// A table that the search path does not find comes with its schema, so that it can be opened.
const QString CnsPostgresTables = QStringLiteral(
    "SELECT psut.relname AS TABLE_NAME, pd.description AS COMMENTS, CASE WHEN "
    "pg_catalog.pg_table_is_visible(psut.relid) THEN NULL ELSE psut.schemaname END AS TABLE_SCHEMA "
    "FROM pg_stat_user_tables psut "
    "LEFT JOIN pg_description pd on psut.relid = pd.objoid AND pd.classoid = 'pg_class'::regclass "
    "AND pd.objsubid = 0 ORDER BY psut.relname, psut.schemaname");
// Base tables and views come in one result, each tagged TABLE or VIEW in the TYPE field, which
// takes the place of a comment.
const QString CnsSqlServerTables = QStringLiteral(
    "SELECT CAST( TABLE_NAME AS NVARCHAR(128)) AS TABLE_NAME,CAST(TABLE_CATALOG AS VARCHAR(10)) AS CATALOG,"
    "CAST('TABLE' AS VARCHAR(5)) AS TYPE FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' "
    "UNION ALL SELECT CAST( TABLE_NAME AS NVARCHAR(128)) AS TABLE_NAME,CAST(TABLE_CATALOG AS VARCHAR(10)) AS CATALOG,"
    "CAST('VIEW' AS VARCHAR(5)) AS TYPE FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'VIEW'");

} // namespace

TTableListStatement TableListStatement(DbKind ArgKind)
{
    switch (ArgKind) {
    case DbKind::Oracle:
        return {CnsOracleTables, QStringLiteral("COMMENTS")};
    case DbKind::Postgre:
        return {CnsPostgresTables, QStringLiteral("COMMENTS")};
    case DbKind::SqlServer:
        return {CnsSqlServerTables, QStringLiteral("TYPE")};
    default:
        // Every other kind gets an empty statement; its SecondField goes unused, because the
        // fallback reads names only.
        return {QString(), QStringLiteral("COMMENTS")};
    }
}

TTableList ReadTableList(DbConnection &ArgConnect, bool ArgSystemTables)
{
    TTableList list;
    const TTableListStatement listing = TableListStatement(ArgConnect.kind());
    try {
        // Fallback entries carry only a name: no second text and no schema.
        if (listing.Sql.isEmpty()) {
            for (const QString &name : ArgConnect.getTableNames(ArgSystemTables))
                list.Entries.append({name, QString(), QString()});
            return list;
        }
        DbDataset query(DbDataset::Query);
        query.setConnection(&ArgConnect);
        query.setSql(listing.Sql);
        query.open();
        // Only the PostgreSQL query has TABLE_SCHEMA, so the field is looked up once and, where it
        // is missing, the schema is read as empty below.
        const DbField *schemaField = query.findField(QStringLiteral("TABLE_SCHEMA"));
        for (query.first(); !query.eof(); query.next()) {
            const QString name = query.fieldByName(QStringLiteral("TABLE_NAME")).asString();
            // Names holding "$" are dropped from query lists only; the fallback list keeps them.
            if (name.contains(QLatin1Char('$')))
                continue;
            const QString schema = schemaField ? schemaField->asString() : QString();
            // The NULL schema the query gives for a visible table reads as empty, so that table
            // keeps its bare name. TTableListEntry::TableName strips the prefix again by the
            // schema's length.
            list.Entries.append({schema.isEmpty() ? name : schema + QLatin1Char('.') + name,
                                 query.fieldByName(listing.SecondField).asString(), schema});
        }
    } catch (const DbError &e) {
        // Entries read before the error are discarded, so a failure never leaves a partial list.
        list.Entries.clear();
        list.Failure = QStringLiteral("表名抽出で原因不明のエラー発生");
        list.Detail = e.message();
    }
    return list;
}
