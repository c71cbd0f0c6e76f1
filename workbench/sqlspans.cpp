/*
 * Finds the coloured spans of one SQL line, given what the previous line left open. SqlLineSpans
 * first handles page comment lines and blocks. It then puts an opener before the line so DbScanSql
 * resumes inside the open comment, literal, quoted name or dollar body. It maps the scanned pieces
 * back to line positions and adds keywords, numbers and parameters found by codeSpans. The
 * outgoing state is rebuilt from the open piece, and the spans come out sorted by start.
 */
#include "workbench/sqlspans.h"
#include "dbaccess/db_sqltext.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

const QSet<QString> &keywords()
{
    // Built once on first use; callers uppercase the word, so matching ignores case.
    static const QSet<QString> words = [] {
        const QStringList list = QStringLiteral(
            "ADD ALL ALTER AND ANY AS ASC BEGIN BETWEEN BY CASCADE CASE CAST CHECK COLUMN COMMENT COMMIT "
            "CONSTRAINT CREATE CROSS CURRENT_DATE CURRENT_TIMESTAMP DECLARE DEFAULT DELETE DESC DISTINCT DROP "
            "ELSE END ESCAPE EXCEPT EXEC EXECUTE EXISTS EXPLAIN FALSE FETCH FIRST FOR FOREIGN FROM FULL FUNCTION "
            "GRANT GROUP HAVING IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT MERGE MINUS "
            "NOT NULL OFFSET ON OR ORDER OUTER OVER PARTITION PRIMARY PROCEDURE REFERENCES REPLACE RETURN "
            "RETURNING RETURNS REVOKE RIGHT ROLLBACK ROWNUM SAVEPOINT SCHEMA SELECT SEQUENCE SET TABLE THEN TO "
            "TOP TRIGGER TRUE TRUNCATE UNION UNIQUE UPDATE USING VALUES VIEW WHEN WHERE WITH")
                                     .split(QLatin1Char(' '));
        return QSet<QString>(list.begin(), list.end());
    }();
    return words;
}

// What to put before a line so that the scanner sees it as going on with what the last line left open.
// A blank after an opening quote keeps a quote at the line's start from reading as a doubled one.
QString opener(const TSqlLineState &state)
{
    switch (state.Type) {
    case TSqlLineState::Comment:
        return QStringLiteral("/*");
    case TSqlLineState::Literal:
        return QStringLiteral("' ");
    case TSqlLineState::EscapeLiteral:
        return QStringLiteral("E' ");
    case TSqlLineState::QuotedName:
        return QStringLiteral("\" ");
    case TSqlLineState::DollarBody:
        // The tag itself reopens the body, for example "$fn$".
        return state.Tag;
    case TSqlLineState::None:
        break;
    }
    return {};
}

TSqlLineState leftOpen(const QString &text, const DbSqlPiece &piece)
{
    TSqlLineState state;
    switch (piece.Type) {
    case DbSqlPiece::Comment:
        state.Type = TSqlLineState::Comment;
        break;
    case DbSqlPiece::Literal:
        // A literal opened by a plain "'" continues as Literal; any other opening, such as E',
        // continues as EscapeLiteral.
        state.Type = text[piece.Start] == QLatin1Char('\'') ? TSqlLineState::Literal : TSqlLineState::EscapeLiteral;
        break;
    case DbSqlPiece::QuotedName:
        state.Type = TSqlLineState::QuotedName;
        break;
    case DbSqlPiece::DollarBody:
        state.Type = TSqlLineState::DollarBody;
        // The tag runs from the piece's start through the next "$": in "$fn$body" the next "$" is
        // at 3, so the tag is "$fn$".
        state.Tag = text.mid(piece.Start, text.indexOf(QLatin1Char('$'), piece.Start + 1) - piece.Start + 1);
        break;
    }
    return state;
}

TSqlSpan::Kind spanKind(DbSqlPiece::Kind kind)
{
    switch (kind) {
    case DbSqlPiece::Comment:
        return TSqlSpan::Comment;
    case DbSqlPiece::Literal:
        return TSqlSpan::Literal;
    case DbSqlPiece::QuotedName:
        return TSqlSpan::QuotedName;
    case DbSqlPiece::DollarBody:
        break;
    }
    // Kept outside the switch so that every path returns a value.
    return TSqlSpan::DollarBody;
}

// Keywords, numbers and parameters in the code of a scanned text, from `from` on, shifted by `from`.
void codeSpans(const QString &code, qsizetype from, QList<TSqlSpan> &spans)
{
    const qsizetype n = code.size();
    auto digitsFrom = [&code, n](qsizetype at) {
        while (at < n && code[at].isDigit())
            ++at;
        return at;
    };
    auto wordFrom = [&code, n](qsizetype at) {
        while (at < n && isWordChar(code[at]))
            ++at;
        return at;
    };
    qsizetype i = from;
    while (i < n) {
        const QChar c = code[i];
        const QChar next = i + 1 < n ? code[i + 1] : QChar();
        // A digit right after a letter, digit or "_" belongs to a name, not a number.
        const bool afterWord = i > from && isWordChar(code[i - 1]);
        qsizetype end = i + 1;
        if (c.isDigit() && !afterWord) {
            end = digitsFrom(i);
            // The fraction is taken only when a digit follows the point, so "1." stays "1".
            if (end + 1 < n && code[end] == QLatin1Char('.') && code[end + 1].isDigit())
                end = digitsFrom(end + 1);
            // \G anchors the match at end: "1e-5" becomes one span of length 4, while "1e" gets no
            // exponent.
            static const QRegularExpression exponent(QStringLiteral("\\G[eE][+-]?\\d+"));
            const QRegularExpressionMatch m = exponent.match(code, end);
            if (m.hasMatch())
                end += m.capturedLength();
            spans.append({TSqlSpan::Number, i - from, end - i});
        } else if (isWordChar(c)) {
            end = wordFrom(i);
            if (keywords().contains(code.mid(i, end - i).toUpper()))
                spans.append({TSqlSpan::Keyword, i - from, end - i});
        } else if (c == QLatin1Char('?')) {
            spans.append({TSqlSpan::Parameter, i - from, 1});
        } else if (c == QLatin1Char('$') && next.isDigit()) {
            end = digitsFrom(i + 1);
            spans.append({TSqlSpan::Parameter, i - from, end - i});
        } else if ((c == QLatin1Char('@') || c == QLatin1Char(':')) && isWordChar(next) && !next.isDigit()
                   && !(i > from && code[i - 1] == QLatin1Char(':'))) {
            // ":" after ":" is a cast ("::int"), not a parameter.
            end = wordFrom(i + 1);
            spans.append({TSqlSpan::Parameter, i - from, end - i});
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            end = i + 2;
        }
        // Every branch moves end past i, so the loop always advances.
        i = end;
    }
}

} // namespace

QList<TSqlSpan> SqlLineSpans(const QString &ArgLine, TSqlLineState &ArgState, bool ArgPageLines)
{
    if (ArgPageLines) {
        // Whatever the line before left open goes on after the block or the "//" line.
        const bool wholeLine = ArgState.InBlock || ArgLine.startsWith(QLatin1String("//"))
                               || ArgLine.startsWith(QLatin1Char('{'));
        // wholeLine was set before this change, so the "}" line that ends a block is coloured
        // whole too.
        if (ArgState.InBlock)
            ArgState.InBlock = !ArgLine.startsWith(QLatin1Char('}'));
        else if (ArgLine.startsWith(QLatin1Char('{')))
            ArgState.InBlock = true;
        if (wholeLine)
            return ArgLine.isEmpty() ? QList<TSqlSpan>() : QList<TSqlSpan>{{TSqlSpan::Comment, 0, ArgLine.size()}};
    }
    const QString prefix = opener(ArgState);
    const QString text = prefix + ArgLine;
    const DbSqlCode scan = DbScanSql(text);
    QList<TSqlSpan> spans;
    // InBlock is already false here, so clearing the whole state loses nothing.
    ArgState = {};
    for (const DbSqlPiece &piece : scan.Pieces) {
        const qsizetype start = std::max(piece.Start, prefix.size());
        const qsizetype end = piece.Start + piece.Length;
        if (end > start)
            spans.append({spanKind(piece.Type), start - prefix.size(), end - start});
        // An open piece sets the line's outgoing state.
        if (piece.Open)
            ArgState = leftOpen(text, piece);
    }
    // codeSpans starts at the prefix's length and subtracts it, so its positions are line
    // positions too.
    codeSpans(scan.Code, prefix.size(), spans);
    // Pieces and code spans are appended in two passes, so they are sorted here into one order.
    std::sort(spans.begin(), spans.end(), [](const TSqlSpan &a, const TSqlSpan &b) { return a.Start < b.Start; });
    return spans;
}
