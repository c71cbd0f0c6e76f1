#include "catalog/tablestructure.h"

#include "common/zu_msg.h"
#include "common/zu_quote.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/db_types.h"
#include "dbaccess/zu_query.h"

#include <QMap>
#include <QScopedValueRollback>
#include <functional>

namespace {

const QString CnsTableFailure = QStringLiteral("表名抽出で原因不明のエラー発生");
const QString CnsColumnFailure = QStringLiteral("列名抽出で原因不明のエラー発生");

// The PostgreSQL statements keep to the table that the search path finds (a same-named table of
// another schema never mixes in), to live columns, and join on the table's oid, which a TRUNCATE or
// a rewrite leaves as it is.
const QString CnsPgTableComment = QStringLiteral(
    "SELECT pd.description as TABLE_COMMENT FROM pg_stat_user_tables psut LEFT JOIN pg_description pd "
    "on psut.relid = pd.objoid WHERE pg_catalog.pg_table_is_visible(psut.relid) AND psut.relname  = ");
// The index marks come from sub-selects of at most one row, also for a column in several indexes.
const QString CnsPgColumns = QStringLiteral(
    "SELECT n.nspname,c.relkind,c.relname,a.attnum,obj_description(c.oid, 'pg_class') AS tablecomment,"
    "a.attname AS COLUMN_NAME,format_type(a.atttypid, a.atttypmod) AS DATA_TYPE,"
    "col_description(a.attrelid, a.attnum ) AS COMMENTS,"
    "(select true from pg_index as i1 where c.oid = i1.indrelid and i1.indisprimary and a.attnum = any(i1.indkey) limit 1) as primaryindex ,"
    "(select true from pg_index as i2 where c.oid = i2.indrelid and a.attnum = any(i2.indkey) limit 1) as indexflg ,"
    "(select pg_get_expr(d.adbin, d.adrelid) from pg_attrdef as d where d.adrelid=c.oid and d.adnum = a.attnum) as defaultvalue "
    "from pg_class     as c ,pg_attribute as a ,pg_namespace as n where c.oid = a.attrelid and c.relnamespace = n.oid "
    "and NOT a.attisdropped and pg_catalog.pg_table_is_visible(c.oid) and c.relname = ");
// Every index of the table, the primary key's first.
const QString CnsPgIndexes = QStringLiteral(
    "SELECT pg_catalog.pg_get_indexdef(x.indexrelid) AS indexdef FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
    "WHERE pg_catalog.pg_table_is_visible(c.oid) AND c.relname = ");
const QString CnsPgIndexOrder = QStringLiteral(" ORDER BY x.indisprimary DESC, x.indexrelid");
// Every column of the plain tables that the search path finds and the user may read, in column order.
const QString CnsPgAllColumns = QStringLiteral(
    "SELECT c.relname AS TABLE_NAME, a.attname AS COLUMN_NAME, format_type(a.atttypid, a.atttypmod) AS DATA_TYPE "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
    "WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
    "AND c.relnamespace NOT IN ('pg_catalog'::regnamespace, 'information_schema'::regnamespace) "
    "AND pg_catalog.pg_table_is_visible(c.oid) AND has_table_privilege(c.oid, 'SELECT') "
    "ORDER BY c.relname, a.attnum");
// One row per column of every table that the reading of all gives as the reading of each would: the
// plain tables that the search path finds and the user may read, but those with a column of a domain
// type, whose results report the domain's base type (a table without columns gives one row of nulls).
// Each row holds its table's comment and first index definition as the reading of one table takes
// them, what the probe's field would report (the type's id and modifier, whether the column is in the
// primary key or a unique index), the catalog's type, the comment (col_description's, joined) and the
// column's place in the primary key.
const QString CnsPgAllTables = QStringLiteral(
    "WITH t AS MATERIALIZED (SELECT c.oid, c.relname FROM pg_class c WHERE c.relkind = 'r' "
    "AND c.relnamespace NOT IN ('pg_catalog'::regnamespace, 'information_schema'::regnamespace) "
    "AND pg_catalog.pg_table_is_visible(c.oid) AND has_table_privilege(c.oid, 'SELECT') "
    "AND NOT EXISTS (SELECT 1 FROM pg_attribute d JOIN pg_type y ON y.oid = d.atttypid "
    "WHERE d.attrelid = c.oid AND d.attnum > 0 AND NOT d.attisdropped AND y.typtype = 'd')), "
    "f AS MATERIALIZED (SELECT t.oid, "
    "(SELECT pd.description FROM pg_description pd WHERE pd.objoid = t.oid AND pd.objsubid = 0 LIMIT 1) AS TABLE_COMMENT, "
    "pg_catalog.pg_get_indexdef((SELECT x.indexrelid FROM pg_index x WHERE x.indrelid = t.oid")
    + CnsPgIndexOrder + QStringLiteral(
    " LIMIT 1)) AS indexdef FROM t) "
    "SELECT t.relname AS TABLE_NAME, f.TABLE_COMMENT, f.indexdef, a.attname AS COLUMN_NAME, "
    "a.atttypid AS TYPE_OID, a.atttypmod AS TYPE_MOD, format_type(a.atttypid, a.atttypmod) AS DATA_TYPE, "
    "pd.description AS COMMENTS, CASE WHEN EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = t.oid "
    "AND (i.indisprimary OR i.indisunique) AND a.attnum = ANY(i.indkey)) THEN 1 ELSE 0 END AS INDEX_FIELD, "
    "array_position(pk.indkey::int2[], a.attnum) AS KEY_POSITION "
    "FROM t JOIN f ON f.oid = t.oid "
    "LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "LEFT JOIN pg_description pd ON pd.objoid = t.oid AND pd.classoid = 'pg_class'::regclass AND pd.objsubid = a.attnum "
    "LEFT JOIN pg_index pk ON pk.indrelid = t.oid AND pk.indisprimary "
    "ORDER BY t.oid, a.attnum");
// The primary key's columns in key order.
const QString CnsPgKeyColumns = QStringLiteral(
    "SELECT a.attname AS COLUMN_NAME FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
    "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, pos) "
    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum "
    "WHERE x.indisprimary AND pg_catalog.pg_table_is_visible(c.oid) AND c.relname = ");

// A name as a string literal: in single quotes, inner ones doubled, nothing else changed, so that
// the catalog is asked for exactly that name.
QString literal(const QString &text)
{
    return Zu_AddSQ(text);
}

// The two queries of one reading on the connection read from, and the table's name as the
// statements write it.
struct TReading {
    TReading(DbConnection &connect, const QString &table) : Table(table), DQ(Zu_AddDQ(table)), T(literal(table))
    {
        Query1.setConnection(&connect);
        Query2.setConnection(&connect);
    }
    DbDataset Query1;
    DbDataset Query2;
    QString Table;
    QString DQ;
    QString T;
};

QString text(DbDataset &query, const char *field)
{
    return query.fieldByName(QLatin1String(field)).asString();
}

QString firstRowText(DbDataset &query, const char *field)
{
    query.first();
    return query.eof() ? QString() : text(query, field);
}

// Other sources are tried with the name in double quotes first, quietly; then bare, but only
// where the bare name is a plain word that cannot change the statement.
bool openOtherProbe(TReading &r)
{
    {
        const QScopedValueRollback<std::uint16_t> quiet(GVemraComWrk_Debug_Mode, 0);
        if (Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT * FROM ") + r.DQ))
            return true;
    }
    return DbSqlName(r.Table, DbNameCase::Any) == r.Table
        && Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT * FROM ") + r.Table);
}

// The row of a field of the probe's result, from what the field reports.
TStructureRow probeRow(const DbField &field)
{
    TStructureRow row;
    row[CnsRetuNo] = QString::asprintf("%2d", field.index() + 1);
    row[CnsRetuItemName] = field.fieldName();
    // Numbers show right-aligned, everything else left-aligned.
    row[CnsRetuIci] = DbIsNumberType(field.dataType()) ? QStringLiteral("右寄せ") : QStringLiteral("左寄せ");
    row[CnsRetuIndex] = field.isIndexField() ? QStringLiteral("Index") : QString();
    row[CnsDispWidth] = QString::number(field.displayWidth());
    int keta = 0;
    int decimal = 0;
    GetFLength(field, row[CnsRetuKata], keta, decimal);
    row[CnsRetuKeta] = QString::number(keta);
    row[CnsRetuDecimal] = QString::number(decimal);
    return row;
}

// Every variant starts here: one row per field of the probe's result, from what the fields report.
bool readProbe(TReading &r, DbKind kind, TTableStructure &out)
{
    bool opened = false;
    switch (kind) {
    case DbKind::Oracle:
        opened = Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT * FROM ") + r.DQ + QStringLiteral("  WHERE ROWNUM < 1"));
        break;
    case DbKind::Postgre:
        opened = Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT * FROM ") + r.DQ + QStringLiteral("  limit 1"));
        break;
    case DbKind::SqlServer:
        opened = Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT TOP 1 * FROM ") + r.DQ);
        break;
    default:
        opened = openOtherProbe(r);
        break;
    }
    if (!opened) {
        out.Failure = CnsTableFailure;
        return false;
    }
    const int count = r.Query2.active() ? r.Query2.fieldCount() : 0;
    for (int i = 0; i < count; ++i)
        out.Rows.append(probeRow(r.Query2.field(i)));
    r.Query2.close();
    return true;
}

// The rows and the catalog's rows in step: row i meets catalog row i, and takes its facts only
// when the names agree.
void walkInStep(DbDataset &query, QList<TStructureRow> &rows, const std::function<void(TStructureRow &)> &take)
{
    query.first();
    for (TStructureRow &row : rows) {
        if (query.eof())
            break;
        if (row[CnsRetuItemName] == text(query, "COLUMN_NAME"))
            take(row);
        query.next();
    }
}

void readOracle(TReading &r, int ArgOp, bool ArgComments, TTableStructure &out)
{
    if (!Zu_QueryOpenADO(r.Query1, QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,DATA_LENGTH,DATA_PRECISION,DATA_SCALE  FROM USER_TAB_COLUMNS WHERE TABLE_NAME = ")
                                       + r.T + QStringLiteral(" ORDER BY COLUMN_ID"))) {
        out.Failure = CnsTableFailure;
        return;
    }
    if (!ArgComments)
        return;
    walkInStep(r.Query1, out.Rows, [&](TStructureRow &row) {
        const QString type = text(r.Query1, "DATA_TYPE");
        row[CnsRetuKata] = type;
        row[CnsRetuSize] = text(r.Query1, "DATA_LENGTH");
        row[CnsRetuKeta].clear();
        row[CnsRetuDecimal].clear();
        if (type == QLatin1String("NUMBER")) {
            row[CnsRetuKeta] = text(r.Query1, "DATA_PRECISION");
            row[CnsRetuDecimal] = text(r.Query1, "DATA_SCALE");
        } else if (type.startsWith(QLatin1String("VARCHAR"))) {
            row[CnsRetuKeta] = text(r.Query1, "DATA_LENGTH");
        }
    });
    if (!Zu_QueryOpenADO(r.Query1, QStringLiteral("SELECT COMMENTS  FROM USER_TAB_COMMENTS WHERE TABLE_NAME = ") + r.T)) {
        out.Failure = CnsTableFailure;
        return;
    }
    out.TableComment = firstRowText(r.Query1, "COMMENTS");
    if (ArgOp != 0)
        return;
    // The catalog answers one column per statement here.
    for (TStructureRow &row : out.Rows) {
        if (!Zu_QueryOpenADO(r.Query1, QStringLiteral("SELECT COMMENTS  FROM USER_COL_COMMENTS WHERE ( TABLE_NAME = ") + r.T
                                           + QStringLiteral(" )") + QStringLiteral(" AND ( COLUMN_NAME = ")
                                           + literal(row[CnsRetuItemName]) + QStringLiteral(" )"))) {
            out.Failure = CnsColumnFailure;
            return;
        }
        row[CnsRetuComment] = firstRowText(r.Query1, "COMMENTS");
    }
}

// A PostgreSQL type as the grid shows it: character varying(20) as VARCHAR2, 20 and no decimals;
// numeric(10,2) as NUMERIC, 10, 2; timestamp without time zone as TIMESTAMP.
void putPostgresType(const QString &catalogType, TStructureRow &row)
{
    QString type = catalogType.toUpper();
    type.replace(QLatin1String("CHARACTER VARYING"), QLatin1String("VARCHAR2"));
    type.remove(QLatin1String(" WITHOUT TIME ZONE"));
    type.remove(QLatin1Char(')'));
    const qsizetype open = type.indexOf(QLatin1Char('('));
    if (open < 0) {
        row[CnsRetuKata] = type;
        row[CnsRetuKeta].clear();
        row[CnsRetuDecimal].clear();
        return;
    }
    row[CnsRetuKata] = type.left(open);
    const QString sizes = type.mid(open + 1, 256);
    const qsizetype comma = sizes.indexOf(QLatin1Char(','));
    row[CnsRetuKeta] = comma < 0 ? sizes : sizes.left(comma);
    row[CnsRetuDecimal] = comma < 0 ? QString() : sizes.mid(comma + 1);
}

// The catalog's type and comment of the column that the query stands on.
void putPostgresColumn(DbDataset &query, TStructureRow &row)
{
    putPostgresType(text(query, "DATA_TYPE"), row);
    row[CnsRetuComment] = text(query, "COMMENTS");
}

void readPostgres(TReading &r, bool ArgComments, TTableStructure &out)
{
    if (!Zu_QueryOpenADO(r.Query1, CnsPgTableComment + r.T + QStringLiteral(" AND pd.objsubid = 0"))) {
        out.Failure = CnsTableFailure;
        return;
    }
    out.TableComment = firstRowText(r.Query1, "TABLE_COMMENT");
    if (!ArgComments)
        return;
    if (!Zu_QueryOpenADO(r.Query1, CnsPgColumns + r.T + QStringLiteral(" and a.attnum > 0") + QStringLiteral(" and c.relkind = 'r' ")
                                       + QStringLiteral(" order by n.nspname, c.relkind, c.relname, a.attnum"))) {
        out.Failure = CnsColumnFailure;
        return;
    }
    walkInStep(r.Query1, out.Rows, [&](TStructureRow &row) { putPostgresColumn(r.Query1, row); });
}

// Indexes as Oracle's catalog lists them (also tried for every kind without a variant of its own).
void readOracleIndexes(TReading &r, TTableIndexes &out)
{
    if (!Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT COUNT(*) AS KENSU FROM USER_INDEXES WHERE TABLE_NAME = ") + r.T))
        return;
    const int count = firstRowText(r.Query2, "KENSU").toInt();
    if (!Zu_QueryOpenADO(r.Query2, OracleIndexColumnsSql(r.T)))
        return;
    out.Lines << QStringLiteral("Indexファイル数 = ") + QString::number(count);
    QStringList keyInIndexOrder;
    int number = 0;
    r.Query2.first();
    while (!r.Query2.eof()) {
        const QString name = text(r.Query2, "INDEX_NAME");
        QStringList columns;
        for (; !r.Query2.eof() && text(r.Query2, "INDEX_NAME") == name; r.Query2.next()) {
            const QString column = text(r.Query2, "COLUMN_NAME");
            columns << column + QLatin1Char(' ') + text(r.Query2, "DESCEND");
            if (text(r.Query2, "CONSTRAINT_TYPE") == QLatin1String("P")) {
                out.PKey = column;
                keyInIndexOrder << column;
            }
        }
        out.Lines << QStringLiteral("Index%1情報:").arg(++number) + name + QLatin1Char(' ') + columns.join(QLatin1Char(','));
    }
    if (!Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT CONSTRAINT_NAME , CONSTRAINT_TYPE , SEARCH_CONDITION,COLUMN_NAME,TABLE_NAME ,R_CONSTRAINT_NAME "
                                                  "FROM USER_CONSTRAINTS JOIN USER_CONS_COLUMNS USING ( CONSTRAINT_NAME, TABLE_NAME ) WHERE TABLE_NAME = ")
                                       + r.T + QStringLiteral(" ORDER BY CONSTRAINT_TYPE,CONSTRAINT_NAME,COLUMN_NAME")))
        return;
    QString constraint;
    QStringList keyByName;
    for (r.Query2.first(); !r.Query2.eof(); r.Query2.next()) {
        if (text(r.Query2, "CONSTRAINT_TYPE") != QLatin1String("P"))
            continue;
        constraint = text(r.Query2, "CONSTRAINT_NAME");
        keyByName << text(r.Query2, "COLUMN_NAME");
    }
    if (!keyByName.isEmpty())
        out.Lines << QStringLiteral("PRIMARY KEY(") + constraint + QStringLiteral(") ") + keyByName.join(QLatin1Char(','));
    out.Result = keyByName.join(QLatin1Char(','));
    // The key's own index gives the key order; a key on an index of another name only its columns.
    out.KeyColumns = keyInIndexOrder.isEmpty() ? keyByName : keyInIndexOrder;
}

// The column list of an index definition: what "btree (" opens and the next ")" closes.
QString indexColumnList(const QString &definition)
{
    const QString opening = QStringLiteral("btree (");
    const qsizetype from = definition.indexOf(opening);
    if (from < 0)
        return QString();
    const qsizetype start = from + opening.size();
    const qsizetype close = definition.indexOf(QLatin1Char(')'), start);
    return close < 0 ? definition.mid(start, 256) : definition.mid(start, close - start);
}

void readPostgresIndexes(TReading &r, TTableIndexes &out)
{
    if (!Zu_QueryOpenADO(r.Query2, CnsPgIndexes + r.T + CnsPgIndexOrder))
        return;
    out.Result = indexColumnList(firstRowText(r.Query2, "indexdef"));
    if (!Zu_QueryOpenADO(r.Query2, CnsPgKeyColumns + r.T + QStringLiteral(" ORDER BY k.pos")))
        return;
    for (r.Query2.first(); !r.Query2.eof(); r.Query2.next())
        out.KeyColumns << text(r.Query2, "COLUMN_NAME");
}

// SQLite numbers the key's columns by their place in the key.
void readSqliteIndexes(TReading &r, TTableIndexes &out)
{
    if (!Zu_QueryOpenADO(r.Query2, QStringLiteral("SELECT name AS COLUMN_NAME FROM pragma_table_info(") + r.T
                                       + QStringLiteral(") WHERE pk > 0 ORDER BY pk")))
        return;
    for (r.Query2.first(); !r.Query2.eof(); r.Query2.next())
        out.KeyColumns << text(r.Query2, "COLUMN_NAME");
}

} // namespace

QString OracleIndexColumnsSql(const QString &ArgTableLiteral)
{
    return QStringLiteral("SELECT A.INDEX_NAME,A.COLUMN_NAME,A.COLUMN_POSITION,A.DESCEND,B.CONSTRAINT_TYPE FROM USER_IND_COLUMNS A "
                          "LEFT JOIN User_Constraints B ON A.INDEX_NAME = B.CONSTRAINT_NAME AND A.TABLE_NAME = B.TABLE_NAME  "
                          "WHERE A.TABLE_NAME = ")
        + ArgTableLiteral + QStringLiteral(" ORDER BY A.INDEX_NAME,A.COLUMN_POSITION");
}

QString StructureKindText(DbKind ArgKind)
{
    switch (ArgKind) {
    case DbKind::Oracle: return QStringLiteral("ORACLE");
    case DbKind::Postgre: return QStringLiteral("POSTGRESQL");
    case DbKind::SqlServer: return QStringLiteral("MSSQL2005");
    case DbKind::Access:
    case DbKind::Sqlite:
    case DbKind::Other: break;
    }
    return QStringLiteral("ETC");
}

void GetFLength(const DbField &ArgField, QString &ArgType, int &ArgKeta, int &ArgDecimal)
{
    const TFieldType type = ArgField.dataType();
    ArgType = Zu_ChgDBF2St(type);
    ArgKeta = 0;
    ArgDecimal = 0;
    switch (type) {
    case ftString: case ftFixedChar: case ftWideString:
        ArgKeta = ArgField.size();
        break;
    case ftSmallint: case ftInteger: case ftLargeint: case ftWord: case ftAutoInc:
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
        ArgKeta = ArgField.displayWidth() - 1;
        ArgDecimal = ArgField.size();
        break;
    case ftDate: case ftDateTime: case ftTimeStamp:
        ArgKeta = 1;
        break;
    case ftMemo:
        ArgKeta = ArgField.displayWidth();
        break;
    default:
        break;
    }
}

TTableStructure ReadTableStructure(DbConnection &ArgConnect, const QString &ArgTableID, int ArgOp, bool ArgComments)
{
    TTableStructure result;
    if (ArgTableID.isEmpty()) {
        result.KindText = QStringLiteral("ERROR");
        return result;
    }
    const DbKind kind = ArgConnect.kind();
    result.KindText = StructureKindText(kind);
    TReading reading(ArgConnect, ArgTableID);
    if (!readProbe(reading, kind, result))
        return result;
    if (kind == DbKind::Oracle)
        readOracle(reading, ArgOp, ArgComments, result);
    else if (kind == DbKind::Postgre)
        readPostgres(reading, ArgComments, result);
    return result;
}

TTableIndexes ReadTableIndexes(DbConnection &ArgConnect, const QString &ArgTableID)
{
    TTableIndexes result;
    TReading reading(ArgConnect, ArgTableID);
    if (ArgConnect.kind() == DbKind::Postgre)
        readPostgresIndexes(reading, result);
    else if (ArgConnect.kind() == DbKind::Sqlite)
        readSqliteIndexes(reading, result);
    else
        readOracleIndexes(reading, result);
    return result;
}

QHash<QString, QList<TStructureRow>> ReadTableColumnsAtOnce(DbConnection &ArgConnect)
{
    QHash<QString, QList<TStructureRow>> tables;
    if (ArgConnect.kind() != DbKind::Postgre)
        return tables;
    DbDataset query(DbDataset::Query);
    query.setConnection(&ArgConnect);
    if (!Zu_QueryOpenADO(query, CnsPgAllColumns))
        return tables;
    for (query.first(); !query.eof(); query.next()) {
        QList<TStructureRow> &rows = tables[text(query, "TABLE_NAME")];
        TStructureRow row;
        row[CnsRetuNo] = QString::asprintf("%2d", static_cast<int>(rows.size()) + 1);
        row[CnsRetuItemName] = text(query, "COLUMN_NAME");
        putPostgresType(text(query, "DATA_TYPE"), row);
        rows.append(row);
    }
    return tables;
}

QHash<QString, TTableDefinition> ReadTableDefinitionsAtOnce(DbConnection &ArgConnect, bool ArgComments)
{
    QHash<QString, TTableDefinition> tables;
    if (ArgConnect.kind() != DbKind::Postgre)
        return tables;
    DbDataset query(DbDataset::Query);
    query.setConnection(&ArgConnect);
    // A server that cannot answer this is read table by table, without a word.
    const QScopedValueRollback<std::uint16_t> quiet(GVemraComWrk_Debug_Mode, 0);
    if (!Zu_QueryOpenADO(query, CnsPgAllTables))
        return tables;
    // The fields are looked up once: they read the row the query stands on.
    const auto field = [&](const char *name) -> const DbField & { return query.fieldByName(QLatin1String(name)); };
    const DbField &tableName = field("TABLE_NAME"), &tableComment = field("TABLE_COMMENT"), &indexdef = field("indexdef"),
                  &columnName = field("COLUMN_NAME"), &typeOid = field("TYPE_OID"), &typeMod = field("TYPE_MOD"),
                  &indexField = field("INDEX_FIELD"), &keyPosition = field("KEY_POSITION");
    // Each table's key columns by their place in the key.
    QHash<QString, QMap<int, QString>> keys;
    QString previous;
    for (query.first(); !query.eof(); query.next()) {
        const QString name = tableName.asString();
        // A table's rows come together: once they are all read, its list gives back what it grew by.
        if (name != previous) {
            if (!previous.isEmpty())
                tables[previous].Structure.Rows.squeeze();
            previous = name;
        }
        TTableDefinition &table = tables[name];
        QList<TStructureRow> &rows = table.Structure.Rows;
        if (table.Structure.KindText.isEmpty()) {
            table.Structure.KindText = StructureKindText(DbKind::Postgre);
            table.Structure.TableComment = tableComment.asString();
            table.Indexes.Result = indexColumnList(indexdef.asString());
        }
        if (columnName.isNull())
            continue;
        const DbTypeFacts facts = DbPostgresTypeFacts(typeOid.asString().toUInt(), typeMod.asString().toInt());
        DbColumnInfo column;
        column.name = columnName.asString();
        column.type = facts.type;
        column.size = facts.size;
        column.displayWidth = facts.displayWidth;
        column.indexField = indexField.asString() == QLatin1String("1");
        TStructureRow row = probeRow(DbField(nullptr, int(rows.size()), column));
        if (ArgComments)
            putPostgresColumn(query, row);
        rows.append(row);
        if (!keyPosition.isNull())
            keys[name].insert(keyPosition.asString().toInt(), column.name);
    }
    if (!previous.isEmpty())
        tables[previous].Structure.Rows.squeeze();
    for (auto key = keys.cbegin(); key != keys.cend(); ++key)
        tables[key.key()].Indexes.KeyColumns = key.value().values();
    return tables;
}
