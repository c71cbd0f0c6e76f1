#pragma once
// Colours the SQL of an editor as it is typed, line by line, in colours that suit its palette.
#include "workbench/sqlspans.h"

#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

class QPlainTextEdit;

class TSqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // With ArgPageLines, a workbench page's "//" lines and "{ }" blocks are coloured as comments.
    TSqlHighlighter(QPlainTextEdit *ArgEditor, bool ArgPageLines);

protected:
    void highlightBlock(const QString &ArgText) override;

private:
    int StateNo(const TSqlLineState &ArgState);
    TSqlLineState LineState(int ArgNo) const;

    bool FPageLines;
    std::array<QTextCharFormat, TSqlSpan::Parameter + 1> FFormats;
    // The dollar-quote tags met so far; a block's state number refers to one by its index.
    QStringList FTags;
};
