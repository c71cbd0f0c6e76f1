/*
 * Turns a table's structure-grid rows into texts: the DDL script with DROP, CREATE TABLE, primary
 * key and COMMENT ON lines, separate COMMENT statements to run, tab-separated clipboard copies and
 * a SELECT. Column types come from PostgresColumnType for PostgreSQL and from oracleType for every
 * other kind; names pass through the database layer's naming rule for the kind. TableDdlLines
 * stops at the first row without an item name, for columns and comments alike, while the other
 * builders take every row. Script lines carry no line ends; WriteTableDdl hands them to the
 * text-lines writer.
 */
#include "catalog/tableddl.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "common/zu_textlines.h"
#include "dbaccess/db_sqlname.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

QString sqlName(const QString &name, DbKind kind)
{
    return DbSqlName(name, DbNameCaseOf(kind));
}

// 0 when the text is not a number.
int numberOf(const QString &text)
{
    // Trimming lets " 10 " read as 10; toInt gives 0 for empty, non-numeric or out-of-range text.
    return text.trimmed().toInt();
}

// A comment after "--" ends at the line's end: a line break in it would make SQL of the rest.
QString oneLine(QString text)
{
    // CR LF is replaced first, so a Windows line break becomes one blank rather than two.
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Three types cover every column: texts, dates and numbers; a NUMBER whose digits are unknown
// keeps the database's own precision.
QString oracleType(const TStructureRow &row)
{
    // Types are matched as substrings of the upper-cased name: STRING or VARCHAR gives
    // VARCHAR2(digits), anything without DATE gives a NUMBER, and only the rest gives DATE.
    // Example: type numeric with 10 digits and 2 decimals gives NUMBER(10,2); with the digits
    // empty it gives NUMBER.
    const QString type = Zu_Upper(row[CnsRetuKata]);
    const int digits = numberOf(row[CnsRetuKeta]);
    if (type.contains(QLatin1String("STRING")) || type.contains(QLatin1String("VARCHAR")))
        return QStringLiteral("VARCHAR2(%1)").arg(digits);
    if (!type.contains(QLatin1String("DATE")))
        return digits == 0 ? QStringLiteral("NUMBER")
                           : QStringLiteral("NUMBER(%1,%2)").arg(digits).arg(numberOf(row[CnsRetuDecimal]));
    return QStringLiteral("DATE");
}

// The rows that the script names: up to the first one without a name.
qsizetype namedRows(const QList<TStructureRow> &rows)
{
    qsizetype n = 0;
    // A row with an empty item name ends the count even when named rows follow it.
    while (n < rows.size() && !rows[n][CnsRetuItemName].isEmpty())
        ++n;
    return n;
}

QString cells(const TStructureRow &row)
{
    QString text;
    // Every cell, the last one included, is followed by a tab.
    for (const QString &cell : row)
        text += cell + kTab;
    return text;
}

// A row of the table-definition copy: size, alignment and width left out, the rest trimmed.
QString shiyouCells(const TStructureRow &row)
{
    QString text;
    for (int c = 0; c < CnsRetuCount; ++c) {
        // Each row must hold at least CnsRetuCount cells. The header row goes through the same
        // filter, so headers and cells stay aligned.
        if (c != CnsRetuSize && c != CnsRetuIci && c != CnsDispWidth)
            text += row[c].trimmed() + kTab;
    }
    return text;
}

QString typeDescription(const TStructureRow &row)
{
    const QString &type = row[CnsRetuKata];
    // Comparisons here are exact, not upper-cased: NUMBER gives NUMBER(digits,decimals), DATE and
    // DATETIME stay bare, and any other type gets its digits, so VARCHAR2 with 20 gives
    // VARCHAR2(20).
    if (type == QLatin1String("NUMBER"))
        return type + QLatin1Char('(') + row[CnsRetuKeta] + QLatin1Char(',') + row[CnsRetuDecimal] + QLatin1Char(')');
    if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME"))
        return type;
    return type + QLatin1Char('(') + row[CnsRetuKeta] + QLatin1Char(')');
}

} // namespace

// Reading the catalog's type cut the text at "(" and dropped every ")", so what
// followed the number (an array's "[]", " WITH TIME ZONE") goes back after the closing one.
QString PostgresColumnType(const TStructureRow &ArgRow)
{
    const QString type = ArgRow[CnsRetuKata].trimmed();
    if (type.startsWith(QLatin1String("ft"))) {
        // A field type of the result alone (no catalog reading): the three types in this kind's words.
        return oracleType(ArgRow)
            .replace(QLatin1String("VARCHAR2"), QLatin1String("VARCHAR"))
            .replace(QLatin1String("NUMBER"), QLatin1String("NUMERIC"));
    }
    // VARCHAR2, in any case, is renamed; every other catalog name is kept as read.
    const QString name = Zu_Upper(type) == QLatin1String("VARCHAR2") ? QStringLiteral("VARCHAR") : type;
    const QString digits = ArgRow[CnsRetuKeta].trimmed();
    const QString decimals = ArgRow[CnsRetuDecimal].trimmed();
    if (digits.isEmpty())
        return name;
    // The suffix lies behind the last number: the decimals when there are any, else the digits.
    // Examples: digits "6 WITH TIME ZONE" give name(6) WITH TIME ZONE; digits 10 and decimals
    // "2[]" give name(10,2)[].
    const QString last = decimals.isEmpty() ? digits : decimals;
    qsizetype n = 0;
    while (n < last.size() && last[n].isDigit())
        ++n;
    const QString inner = decimals.isEmpty() ? last.left(n) : digits + QLatin1Char(',') + last.left(n);
    return name + QLatin1Char('(') + inner + QLatin1Char(')') + last.mid(n);
}

const TStructureRow &StructureGridHeaders()
{
    static const TStructureRow headers = {
        QStringLiteral("No"), QStringLiteral("項目名"), QStringLiteral("型"), QStringLiteral("サイズ"),
        QStringLiteral("文字表示位置"), QStringLiteral("Index"), QStringLiteral("表示幅"),
        QStringLiteral("コメント"), QStringLiteral("桁数"), QStringLiteral("小数"),
    };
    return headers;
}

QString DataPut(const TStructureRow &ArgRow, int RecNo, DbKind ArgKind)
{
    // The blank added before padding keeps one blank between name and type even at 26 characters.
    // leftJustified pads and never cuts, so a longer name pushes the rest to the right.
    const QString name = (sqlName(ArgRow[CnsRetuItemName], ArgKind) + QLatin1Char(' ')).leftJustified(26);
    const QString type = (QLatin1Char(' ') + (ArgKind == DbKind::Postgre ? PostgresColumnType(ArgRow) : oracleType(ArgRow)))
                             .leftJustified(15);
    // RecNo 1 opens with two blanks and later columns with ", ", so the names line up and no line
    // needs a trailing comma.
    return (RecNo == 1 ? QStringLiteral("  ") : QStringLiteral(", ")) + name + type + QStringLiteral(" -- ")
        + oneLine(ArgRow[CnsRetuComment]);
}

QStringList TableDdlLines(const QString &ArgTableID, const QString &ArgTableComment,
                          const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns,
                          DbKind ArgKind, const QDateTime &ArgNow)
{
    const bool postgres = ArgKind == DbKind::Postgre;
    const QString table = sqlName(ArgTableID, ArgKind);
    QStringList lines;
    // The second "-- " line, the table comment, is the one ReadDdlComments takes as the table
    // comment when it reads this script back.
    lines << QStringLiteral("-- ") + ArgNow.toString(QStringLiteral("yyyy/MM/dd hh:mm"))
          << QStringLiteral("-- ") + oneLine(ArgTableComment)
          // PostgreSQL has no CASCADE CONSTRAINTS, and a first run finds no table to drop.
          << (postgres ? QStringLiteral("DROP TABLE IF EXISTS ") + table + QStringLiteral(" CASCADE;")
                       : QStringLiteral("DROP   TABLE ") + table + QStringLiteral(" CASCADE CONSTRAINTS;"))
          << QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    // This one count limits both the column lines and the COMMENT ON COLUMN lines.
    const qsizetype named = namedRows(ArgRows);
    for (qsizetype r = 0; r < named; ++r)
        lines << DataPut(ArgRows[r], static_cast<int>(r + 1), ArgKind);
    if (!ArgKeyColumns.isEmpty()) {
        QStringList keys;
        for (const QString &column : ArgKeyColumns)
            keys << sqlName(column, ArgKind);
        // PostgreSQL's own name for a table's key, so that the table made again is named as before.
        const QString constraint = ArgTableID + (postgres ? QStringLiteral("_pkey") : QStringLiteral("_PRIMARY_KEY"));
        // The constraint name is built from the unquoted table ID and then passed through the
        // naming rule as a whole. Its leading comma follows the last column line.
        lines << QStringLiteral(",CONSTRAINT ") + sqlName(constraint, ArgKind) + QStringLiteral(" PRIMARY KEY ( ")
                + keys.join(QLatin1Char(',')) + QStringLiteral(" )");
    }
    lines << QStringLiteral(");") << QStringLiteral("---- コメント設定部 ");
    if (!ArgTableComment.isEmpty())
        lines << QStringLiteral("COMMENT ON TABLE ") + table + QStringLiteral(" IS  ") + Zu_AddSQ(ArgTableComment)
                + QLatin1Char(';');
    for (qsizetype r = 0; r < named; ++r) {
        const TStructureRow &row = ArgRows[r];
        if (!row[CnsRetuComment].isEmpty())
            lines << QStringLiteral("COMMENT ON COLUMN ") + table + QLatin1Char('.') + sqlName(row[CnsRetuItemName], ArgKind)
                    + QStringLiteral(" IS  ") + Zu_AddSQ(row[CnsRetuComment]) + QLatin1Char(';');
    }
    return lines;
}

bool WriteTableDdl(const QString &ArgFNm, const QString &ArgTableID, const QString &ArgTableComment,
                   const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns, DbKind ArgKind,
                   const QDateTime &ArgNow)
{
    return WriteTextLines(ArgFNm, TableDdlLines(ArgTableID, ArgTableComment, ArgRows, ArgKeyColumns, ArgKind, ArgNow));
}

QStringList CommentStatements(const QString &ArgTableID, const QString &ArgTableComment,
                              const QList<TStructureRow> &ArgRows, DbKind ArgKind)
{
    // Each entry is one statement without a trailing semicolon, and every row is considered,
    // including those after a row without a name.
    const QString table = sqlName(ArgTableID, ArgKind);
    QStringList statements;
    if (!ArgTableComment.isEmpty())
        statements << QStringLiteral("comment on table ") + table + QStringLiteral(" is ") + Zu_AddSQ(ArgTableComment);
    for (const TStructureRow &row : ArgRows) {
        if (!row[CnsRetuComment].isEmpty())
            statements << QStringLiteral("comment on column ") + table + QLatin1Char('.')
                    + sqlName(row[CnsRetuItemName], ArgKind) + QStringLiteral(" is ") + Zu_AddSQ(row[CnsRetuComment]);
    }
    return statements;
}

QString ClipCopyText(const QString &ArgCaption, const QString &ArgTableID, const QString &ArgTableComment,
                     const QStringList &ArgIndexLines, const TStructureRow &ArgHeader,
                     const QList<TStructureRow> &ArgRows, bool ArgShiyou)
{
    // Layout: caption, blank line, a tab-separated table line, blank line, the index heading and
    // its lines, blank line, then the grid.
    QString text = ArgCaption + kCrLf + kCrLf + QStringLiteral("表名：") + kTab + ArgTableID + kTab + ArgTableComment
        + kCrLf + kCrLf + QStringLiteral("インデックス名：") + kCrLf;
    for (const QString &line : ArgIndexLines)
        text += line + kCrLf;
    text += kCrLf;
    text += (ArgShiyou ? shiyouCells(ArgHeader) : cells(ArgHeader)) + kCrLf;
    for (const TStructureRow &row : ArgRows) {
        // In the definition form each row gets two more empty cells and the type description at
        // its end; the header line gets neither.
        text += ArgShiyou ? shiyouCells(row) + kTab + kTab + typeDescription(row) : cells(row);
        text += kCrLf;
    }
    return text;
}

QString GridCopyText(const QString &ArgCaption, const TStructureRow &ArgHeader, const QList<TStructureRow> &ArgRows,
                     const QStringList &ArgIndexLines)
{
    // Unlike ClipCopyText, the grid comes before the index lines here, and all cells are kept.
    QString text = ArgCaption + kCrLf + kCrLf + cells(ArgHeader) + kCrLf;
    for (const TStructureRow &row : ArgRows)
        text += cells(row) + kCrLf;
    text += kCrLf;
    for (const QString &line : ArgIndexLines)
        text += line + kCrLf;
    return text;
}

QString SelectStatementText(const QString &ArgTableID, const QList<TStructureRow> &ArgRows, DbKind ArgKind)
{
    QStringList names;
    // Columns are joined by commas on one line, unlike BuildSelectSql's four per line.
    for (const TStructureRow &row : ArgRows)
        names << sqlName(row[CnsRetuItemName], ArgKind);
    // A name with characters beyond ASCII is quoted whatever the kind would read bare.
    const QString table = Zu_IsCharType(ArgTableID) != 0 ? Zu_AddDQ(ArgTableID) : sqlName(ArgTableID, ArgKind);
    return QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table;
}

void SwapNamesAndComments(QList<TStructureRow> &ArgRows)
{
    // Swapping twice restores the rows.
    for (TStructureRow &row : ArgRows)
        std::swap(row[CnsRetuItemName], row[CnsRetuComment]);
}
