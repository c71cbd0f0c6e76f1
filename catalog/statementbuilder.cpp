/*
 * Builds SQL texts for a table from its name and columns: a SELECT whose row limit takes the
 * database kind's form, an INSERT that copies from TMP, and a spreadsheet formula that assembles
 * one INSERT per sheet row. AddQuote chooses, name by name, between forced double quotes and the
 * database layer's naming rule for the kind. BuildSelectSql puts the limit in one of three places
 * depending on the kind, and BreakLongSql can split a finished text once at a comma. The functions
 * share only the CR LF constant and keep no state.
 */
#include "catalog/statementbuilder.h"
#include "common/zu_codepage.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "dbaccess/db_sqlname.h"

namespace {

const QString CnsCrLf = QStringLiteral("\r\n");

// True as soon as one character encodes to two bytes in code page 932; each character is encoded
// on its own, so single-byte and double-byte ones are told apart. An empty text gives false.
bool hasDoubleByte(const QString &text)
{
    for (const QChar c : text) {
        if (CodePage932Encode(QString(c)).size() == 2)
            return true;
    }
    return false;
}

// The kinds that write a row limit as "TOP n" after SELECT.
bool limitsByTop(DbKind kind)
{
    return kind == DbKind::SqlServer || kind == DbKind::Access;
}

// A text inside a double-quoted spreadsheet string: its double quotes doubled.
QString formulaText(const QString &text)
{
    return QString(text).replace(QLatin1Char('"'), QLatin1String("\"\""));
}

} // namespace

QString AddQuote(const QString &ArgStr, bool ArgDoubleQuote, DbKind ArgKind)
{
    // The double-byte test runs only when quoting is asked for; otherwise, and for a name of
    // single-byte characters only, DbSqlName decides by the kind's name case.
    if (ArgDoubleQuote && hasDoubleByte(ArgStr))
        return Zu_AddDQ(ArgStr);
    return DbSqlName(ArgStr, DbNameCaseOf(ArgKind));
}

QString BuildSelectSql(const QString &ArgTable, const QStringList &ArgColumns, const QString &ArgKeys,
                       const QString &ArgLimit, DbKind ArgKind)
{
    QString sql = QStringLiteral("SELECT ");
    // Limit placement: SQL Server and Access put TOP n right after SELECT, Oracle adds a ROWNUM
    // condition before ORDER BY, and every other kind adds a LIMIT clause after it.
    if (!ArgLimit.isEmpty() && limitsByTop(ArgKind))
        sql += QStringLiteral("TOP ") + ArgLimit + QLatin1Char(' ');
    // Columns go four to a line: before the columns at i = 4, 8, ... a CR LF comes ahead of the
    // comma, so six columns a..f give "a,b,c,d", CR LF, ",e,f".
    for (int i = 0; i < ArgColumns.size(); ++i) {
        if (i > 0)
            sql += (i % 4 == 0 ? CnsCrLf : QString()) + QLatin1Char(',');
        sql += ArgColumns[i];
    }
    sql += CnsCrLf + QStringLiteral(" FROM ") + ArgTable;
    if (!ArgLimit.isEmpty() && ArgKind == DbKind::Oracle)
        sql += CnsCrLf + QStringLiteral("WHERE ROWNUM < ") + ArgLimit;
    if (!ArgKeys.isEmpty())
        sql += CnsCrLf + QStringLiteral(" ORDER BY ") + ArgKeys;
    // This branch leaves out Oracle and the TOP kinds, so exactly one of the three limit forms is
    // written for any kind.
    if (!ArgLimit.isEmpty() && ArgKind != DbKind::Oracle && !limitsByTop(ArgKind))
        sql += CnsCrLf + QStringLiteral("LIMIT ") + ArgLimit;
    return sql;
}

QString BuildInsertSql(const QString &ArgTable, const QStringList &ArgColumns)
{
    const QString columns = ArgColumns.join(QLatin1Char(','));
    // The same comma-joined list names both the target columns and the columns selected from TMP,
    // so TMP must have columns of those names.
    return QStringLiteral("INSERT INTO ") + ArgTable + QStringLiteral(" ( ") + columns + QStringLiteral(" ) SELECT ")
        + columns + QStringLiteral(" FROM TMP");
}

QString BuildInsertFormula(const QString &ArgTable, const QStringList &ArgColumns, const QStringList &ArgTypes)
{
    QStringList values;
    for (int i = 0; i < ArgColumns.size(); ++i) {
        // Column i is read from the cell Zu_ExcelRetuID(i + 1, 1). When ArgTypes is shorter than
        // the columns, value() gives an empty type, which falls to the quoted-text branch.
        const QString ref = Zu_ExcelRetuID(i + 1, 1);
        const QString type = ArgTypes.value(i);
        if (type == QLatin1String("NUMBER"))
            values << ref;
        else if (type == QLatin1String("DATE"))
            values << QStringLiteral(" \" TO_DATE( '\" & ") + ref + QStringLiteral(" & \"', 'YYYY/MM/DD' )\"");
        else if (type == QLatin1String("DATETIME"))
            values << QStringLiteral(" \" TO_DATE( '\" & ") + ref + QStringLiteral(" & \"','YYYY/MM/DD HH24:MI:SS' )\"");
        else
            values << QStringLiteral(" \"'\" & ") + ref + QStringLiteral(" & \"'\"");
    }
    // The whole formula is one double-quoted string joined with & to the cell references;
    // formulaText doubles the double quotes in the table and column names so that they stay inside
    // that string.
    return QStringLiteral("=\"INSERT INTO ") + formulaText(ArgTable) + QStringLiteral(" ( ")
        + formulaText(ArgColumns.join(QLatin1Char(','))) + QStringLiteral(" ) VALUES ( \" & ")
        + values.join(QStringLiteral(" & \",\" & ")) + QStringLiteral(" & \" );\"");
}

QString BreakLongSql(const QString &ArgSql)
{
    // Texts of up to 128 characters pass unchanged. In a longer one the search for a comma starts
    // at index 119 (the 120th character), and the break goes before that comma so that it opens
    // the new line, as in BuildSelectSql. With no comma from there on, the text stays whole.
    if (ArgSql.size() <= 128)
        return ArgSql;
    const qsizetype comma = ArgSql.indexOf(QLatin1Char(','), 119);
    return comma < 0 ? ArgSql : ArgSql.left(comma) + CnsCrLf + ArgSql.mid(comma);
}
