#pragma once
// The statement page as statements: the lines a statement is made of, the statements of a page,
// their kinds and the result memo's line for each.
#include <QString>
#include <QStringList>

// The page's lines that statements are made of, one line at a time: a line beginning with "//" is a
// comment; a line beginning with "{" starts a skipped block that the next line beginning with "}"
// ends, both marker lines and everything between them left out.
class TPageLineFilter {
public:
    bool Keeps(const QString &ArgLine);

private:
    bool FInBlock = false;
};

// The statements that "EXEC実行(F5)" runs from the page's lines: the kept lines joined with line
// feeds (so a "--" comment ends with its line), cut at each ";" outside quotes and comments. A
// final "'" without a partner (SQL pasted from program source) is left off.
QStringList ExecStatements(const QStringList &ArgLines);

// The kind of a statement, from its leading keyword: the code, label and done text of the result
// memo's line. Result: the statement gives rows, which the result grid shows.
struct TStatementKind {
    int Code = 0;
    QString Label;
    QString DoneText;
    bool Result = false;
};

TStatementKind StatementKind(const QString &ArgSql);
// The result memo's line for a statement that ran; ArgRows: rows affected.
QString ExecDoneLine(const TStatementKind &ArgKind, qint64 ArgRows);
