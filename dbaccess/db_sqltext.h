#pragma once
// Reading typed SQL text: which characters are code and which are inside quotes or comments, the
// leading keyword of a statement, and where one statement of a text ends and the next begins.
#include <QString>
#include <QStringList>

// One quoted or commented stretch of a scanned text.
struct DbSqlPiece {
    enum Kind { Comment, Literal, QuotedName, DollarBody };
    Kind Type = Comment;
    qsizetype Start = 0;
    qsizetype Length = 0;
    // The text ends before the stretch closes.
    bool Open = false;
};

struct DbSqlCode {
    // The text with every quoted literal or name ('...', E'...' with its backslash escapes, "...",
    // $tag$...$tag$, quotes included) masked as '#' and every comment (-- to the line's end, /* */)
    // as blanks; as long as the text.
    QString Code;
    // The text ends inside a single-quoted literal: its quotes do not pair up.
    bool OpenQuote = false;
    // The quoted and commented stretches, in order.
    QList<DbSqlPiece> Pieces;
};

DbSqlCode DbScanSql(const QString &ArgSql);
// The first word of a statement after blanks, comments and opening parentheses, upper-cased.
QString DbLeadingKeyword(const QString &ArgSql);
// The words of the code (letters, digits, "_"), upper-cased, in order.
QStringList DbCodeWords(const QString &ArgCode);
// The statements of a text, cut at each ";" in the code, trimmed; empty ones are left out. The
// body of a CREATE (a trigger's or routine's BEGIN ... END) is not cut.
QStringList DbSplitStatements(const QString &ArgSql);
