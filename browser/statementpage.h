#pragma once
// The statement page's rules: "//" comment lines, "//COLW=" column widths, "{ }" skipped blocks.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct TStatementPage {
    // The statement: each kept line after a blank; a line with a "--" comment ends with a line feed.
    QString Sql;
    // The widths of the last "//COLW=" line when widths are remembered; 0 where none is given.
    std::optional<std::array<int, 1025>> ColWidths;
};

TStatementPage BuildStatement(const QStringList &ArgLines, bool ArgSaveColSize);
// The statement that "SQL実行(&E)" runs: the page's lines as they stand, without "//" lines.
QString ExecStatement(const QStringList &ArgLines);
// The page without its "//COLW=" lines, and one new such line with the widths at its end.
QStringList ReplaceColumnWidthLine(const QStringList &ArgLines, const QList<int> &ArgWidths);
