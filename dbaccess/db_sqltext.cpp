/*
 * Scans statement text for comments, quoted literals, quoted names and dollar-quoted bodies.
 * DbScanSql records each of these as a piece and returns a copy with comments blanked to spaces
 * and the other pieces filled with '#'. The copy keeps the input's length and line breaks, so its
 * offsets match the original. DbLeadingKeyword and DbSplitStatements work on that masked copy, so
 * they never see words or semicolons inside quotes or comments; DbCodeWords splits any text into
 * upper-cased words.
 */
#include "dbaccess/db_sqltext.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of a dollar quote's opening tag ($$ or $name$) at `at`, 0 when none stands there.
qsizetype dollarTag(const QString &sql, qsizetype at)
{
    // A '$' right after a word character or another '$' opens no tag, so a name such as x$y$
    // starts no dollar quote.
    if (at > 0 && (isWordChar(sql[at - 1]) || sql[at - 1] == QLatin1Char('$')))
        return 0;
    // \G anchors the match at `at`; the tag is $$ or $identifier$, so $body$ gives length 6.
    static const QRegularExpression tag(QStringLiteral("\\G\\$(?:[A-Za-z_][A-Za-z0-9_]*)?\\$"));
    const QRegularExpressionMatch m = tag.match(sql, at);
    return m.hasMatch() ? m.capturedLength() : 0;
}

} // namespace

DbSqlCode DbScanSql(const QString &ArgSql)
{
    DbSqlCode scan;
    scan.Code = ArgSql;
    QString &code = scan.Code;
    const qsizetype n = ArgSql.size();
    // Each piece stores its kind, start, length, and whether it runs unclosed to the end of the
    // text.
    auto mask = [&code, &scan](DbSqlPiece::Kind kind, qsizetype from, qsizetype to, bool open) {
        scan.Pieces.append({kind, from, to - from, open});
        // Comments become spaces so they read as blanks; the other pieces become '#', a non-word
        // character, so they form no words yet still count as statement content.
        const QChar with = kind == DbSqlPiece::Comment ? QLatin1Char(' ') : QLatin1Char('#');
        for (qsizetype i = from; i < to; ++i) {
            // Line breaks stay, so that the masked text keeps its lines.
            if (code[i] != QLatin1Char('\n'))
                code[i] = with;
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = ArgSql[i];
        if (c == QLatin1Char('-') && i + 1 < n && ArgSql[i + 1] == QLatin1Char('-')) {
            qsizetype end = ArgSql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            // The newline that ends a line comment stays outside the piece.
            mask(DbSqlPiece::Comment, i, end, false);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < n && ArgSql[i + 1] == QLatin1Char('*')) {
            const qsizetype close = ArgSql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            mask(DbSqlPiece::Comment, i, end, close < 0);
            i = end;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n && ArgSql[i + 1] == QLatin1Char('\'')
                   && (i == 0 || !isWordChar(ArgSql[i - 1]))) {
            // An escape string: a backslash keeps the next character, so \' does not end it.
            qsizetype end = i + 2;
            // A backslash skips the character after it, and '' stands for one quote; E'it\'s'
            // therefore ends at the quote after s.
            while (end < n) {
                if (ArgSql[end] == QLatin1Char('\\'))
                    end += 2;
                else if (ArgSql[end] == QLatin1Char('\'') && end + 1 < n && ArgSql[end + 1] == QLatin1Char('\''))
                    end += 2;
                else if (ArgSql[end] == QLatin1Char('\''))
                    break;
                else
                    ++end;
            }
            const bool open = end >= n;
            // OpenQuote becomes true when an escape string or a plain literal is left unclosed.
            scan.OpenQuote = scan.OpenQuote || open;
            end = open ? n : end + 1;
            mask(DbSqlPiece::Literal, i, end, open);
            i = end;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stands for one and does not end the quote.
            qsizetype end = i + 1;
            for (;;) {
                // Each search resumes after a doubled quote, so 'it''s' skips the '' pair and ends
                // at the last quote.
                end = ArgSql.indexOf(c, end);
                if (end < 0 || end + 1 >= n || ArgSql[end + 1] != c)
                    break;
                end += 2;
            }
            const bool open = end < 0;
            if (open) {
                // Only an unclosed single quote sets OpenQuote; an unclosed double quote is still
                // masked to the end as a QuotedName.
                scan.OpenQuote = scan.OpenQuote || c == QLatin1Char('\'');
                end = n;
            } else {
                ++end;
            }
            mask(c == QLatin1Char('"') ? DbSqlPiece::QuotedName : DbSqlPiece::Literal, i, end, open);
            i = end;
        } else if (const qsizetype tagLength = c == QLatin1Char('$') ? dollarTag(ArgSql, i) : 0) {
            // The body closes at the next occurrence of the same tag: in $a$ ... $b$ ... $a$ it
            // ends at the second $a$. With no closing tag it runs to the end.
            const qsizetype close = ArgSql.indexOf(QStringView(ArgSql).mid(i, tagLength), i + tagLength);
            const qsizetype end = close < 0 ? n : close + tagLength;
            mask(DbSqlPiece::DollarBody, i, end, close < 0);
            i = end;
        } else {
            ++i;
        }
    }
    return scan;
}

QStringList DbCodeWords(const QString &ArgCode)
{
    QStringList words;
    QString word;
    for (const QChar c : ArgCode) {
        if (isWordChar(c)) {
            // Words are upper-cased as they are collected; "select x_1, 2" gives SELECT, X_1, 2.
            word += c.toUpper();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QString DbLeadingKeyword(const QString &ArgSql)
{
    const QString code = DbScanSql(ArgSql).Code;
    qsizetype i = 0;
    // Leading blanks and opening parentheses are skipped, so "( select" and "-- note\nSELECT" both
    // give SELECT; a start with no word gives an empty string.
    while (i < code.size() && (code[i].isSpace() || code[i] == QLatin1Char('(')))
        ++i;
    qsizetype end = i;
    while (end < code.size() && isWordChar(code[end]))
        ++end;
    return code.mid(i, end - i).toUpper();
}

QStringList DbSplitStatements(const QString &ArgSql)
{
    const QString code = DbScanSql(ArgSql).Code;
    QStringList statements;
    qsizetype start = 0;
    // Inside a CREATE: BEGIN and CASE open a body that END closes (END IF, END LOOP and the like
    // close no body of their own).
    bool firstWord = true;
    bool inCreate = false;
    int depth = 0;
    // Skips blanks, then returns the upper-cased word that follows, or an empty string when none
    // follows.
    auto wordAt = [&code](qsizetype at) {
        while (at < code.size() && code[at].isSpace())
            ++at;
        qsizetype end = at;
        while (end < code.size() && isWordChar(code[end]))
            ++end;
        return code.mid(at, end - at).toUpper();
    };
    auto cut = [&](qsizetype end) {
        // A piece of blanks and comments only is no statement.
        if (!code.mid(start, end - start).trimmed().isEmpty())
            statements << ArgSql.mid(start, end - start).trimmed();
        start = end + 1;
        firstWord = true;
        inCreate = false;
        depth = 0;
    };
    static const QStringList ends = {QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
                                     QStringLiteral("REPEAT"), QStringLiteral("FOR")};
    qsizetype i = 0;
    while (i < code.size()) {
        if (!isWordChar(code[i])) {
            // Inside a CREATE body (depth above zero) a semicolon ends no statement, so a function
            // body written BEGIN ... END; stays whole.
            if (code[i] == QLatin1Char(';') && depth == 0)
                cut(i);
            ++i;
            continue;
        }
        const QString word = wordAt(i);
        i += word.size();
        if (firstWord) {
            firstWord = false;
            // Only a statement whose first word is CREATE tracks depth; in any other statement
            // each top-level ';' cuts.
            inCreate = word == QLatin1String("CREATE");
        } else if (inCreate) {
            if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE"))
                ++depth;
            else if (word == QLatin1String("END") && depth > 0 && !ends.contains(wordAt(i)))
                --depth;
        }
    }
    // The text after the last semicolon becomes a statement when it holds more than blanks and
    // comments.
    cut(code.size());
    return statements;
}
