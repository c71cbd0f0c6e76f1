/*
 * Turns the statement page's lines into runnable statements and classifies each one.
 * TPageLineFilter carries block state from call to call, so one filter must see a page's lines in
 * order. ExecStatements filters the lines, splits the rest with DbSplitStatements and trims each
 * statement's end. StatementKind and ExecDoneLine then give the result memo's line for a
 * statement.
 */
#include "workbench/memostatement.h"
#include "dbaccess/db_sqltext.h"

bool TPageLineFilter::Keeps(const QString &ArgLine)
{
    // Inside a block every line is dropped, the closing "}" line too. Markers count only at column
    // 0, so an indented "//" or "{" line is kept.
    if (FInBlock) {
        if (ArgLine.startsWith(QLatin1Char('}')))
            FInBlock = false;
        return false;
    }
    if (ArgLine.startsWith(QLatin1String("//")))
        return false;
    if (ArgLine.startsWith(QLatin1Char('{'))) {
        FInBlock = true;
        return false;
    }
    return true;
}

QStringList ExecStatements(const QStringList &ArgLines)
{
    TPageLineFilter filter;
    QStringList kept;
    for (const QString &line : ArgLines) {
        if (filter.Keeps(line))
            kept << line;
    }
    // Joining with line feeds keeps each kept line's end, so a "--" comment cannot swallow the
    // next line.
    QStringList statements = DbSplitStatements(kept.join(QLatin1Char('\n')));
    for (QString &statement : statements) {
        // Only a ";" inside an unpaired quote is still there.
        if (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        // "SELECT 1'" scans with a quote left open, so its last "'" goes and "SELECT 1" remains;
        // "SELECT 'a'" closes its quote and stays whole.
        if (statement.endsWith(QLatin1Char('\'')) && DbScanSql(statement).OpenQuote)
            statement.chop(1);
    }
    return statements;
}

TStatementKind StatementKind(const QString &ArgSql)
{
    static const QStringList results = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                        QStringLiteral("EXPLAIN"), QStringLiteral("SHOW")};
    // Words between CREATE or DROP and the kind of object.
    static const QStringList modifiers = {QStringLiteral("OR"), QStringLiteral("REPLACE"), QStringLiteral("GLOBAL"),
                                          QStringLiteral("LOCAL"), QStringLiteral("TEMP"), QStringLiteral("TEMPORARY"),
                                          QStringLiteral("UNLOGGED"), QStringLiteral("VIRTUAL")};
    const QStringList words = DbCodeWords(DbScanSql(ArgSql).Code);
    TStatementKind kind;
    const QString keyword = DbLeadingKeyword(ArgSql);
    QString object;
    // The loop skips the first word and modifiers: "CREATE OR REPLACE TABLE x" gives TABLE, and
    // "DROP USER u" gives USER.
    for (qsizetype i = 1; i < words.size() && object.isEmpty(); ++i) {
        if (!modifiers.contains(words[i]))
            object = words[i];
    }
    // These two flags matter only for DROP and CREATE.
    const bool table = object == QLatin1String("TABLE");
    const bool user = object == QLatin1String("USER");
    // Row-giving statements all get the label "SELECT" and keep code 0.
    if (results.contains(keyword)) {
        kind.Label = QStringLiteral("SELECT");
        kind.Result = true;
    } else if (keyword == QLatin1String("INSERT")) {
        kind = {1, QStringLiteral("INSERT"), QStringLiteral("挿入しました"), false};
    } else if (keyword == QLatin1String("UPDATE")) {
        kind = {2, QStringLiteral("UPDATE"), QStringLiteral("更新しました"), false};
    } else if (keyword == QLatin1String("DELETE")) {
        kind = {3, QStringLiteral("DELETE"), QStringLiteral("削除しました"), false};
    } else if (keyword == QLatin1String("DROP")) {
        kind = table ? TStatementKind{11, QStringLiteral("DROP TABLE"), QStringLiteral("表削除しました"), false}
             : user  ? TStatementKind{12, QStringLiteral("DROP USER"), QStringLiteral("ユーザー削除しました"), false}
                     : TStatementKind{10, QStringLiteral("DROP"), QString(), false};
    } else if (keyword == QLatin1String("CREATE")) {
        kind = table ? TStatementKind{21, QStringLiteral("CREATE TABLE"), QStringLiteral("表作成しました"), false}
             : user  ? TStatementKind{22, QStringLiteral("CREATE"), QStringLiteral("ユーザー作成しました"), false}
                     : TStatementKind{20, QStringLiteral("CREATE"), QString(), false};
    } else if (keyword == QLatin1String("ALTER")) {
        // ALTER and GRANT get only a code; label and done text stay empty.
        kind.Code = 30;
    } else if (keyword == QLatin1String("GRANT")) {
        kind.Code = 40;
    } else {
        // Any other statement runs too and is reported by its keyword.
        kind.Label = keyword;
    }
    return kind;
}

QString ExecDoneLine(const TStatementKind &ArgKind, qint64 ArgRows)
{
    // Only codes 1 to 3 report a row count: INSERT with 5 rows gives "INSERT文実行しました5件挿入しました",
    // while DROP TABLE gives "DROP TABLE文実行しました表削除しました".
    if (ArgKind.Code >= 1 && ArgKind.Code <= 3)
        return ArgKind.Label + QStringLiteral("文実行しました") + QString::number(ArgRows) + QStringLiteral("件")
            + ArgKind.DoneText;
    return ArgKind.Label + QStringLiteral("文実行しました") + ArgKind.DoneText;
}
