#pragma once
// Where the colours of one line of SQL go: keywords, literals, quoted names, comments, numbers,
// dollar-quoted bodies and parameters, with what the line leaves open for the next one. No widgets.
#include <QList>
#include <QString>

struct TSqlSpan {
    enum Kind { Keyword, Literal, QuotedName, Comment, Number, DollarBody, Parameter };
    Kind Type = Keyword;
    // UTF-16 positions in the line.
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool operator==(const TSqlSpan &) const = default;
};

// What a line leaves open: a comment, literal or name that goes on, and a page's "{ }" block.
struct TSqlLineState {
    enum Open { None, Comment, Literal, EscapeLiteral, QuotedName, DollarBody };
    Open Type = None;
    // The tag of an open dollar quote, "$" and "$" included.
    QString Tag;
    bool InBlock = false;
    bool operator==(const TSqlLineState &) const = default;
};

// The spans of ArgLine in order; ArgState comes in as the previous line left it and goes out as this
// line leaves it. With ArgPageLines, a workbench page's "//" lines and "{ }" blocks are comments, as
// running the page skips them.
QList<TSqlSpan> SqlLineSpans(const QString &ArgLine, TSqlLineState &ArgState, bool ArgPageLines);
