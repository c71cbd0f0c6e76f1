/*
 * Builds the SQL of a statement page from its lines, dropping what TPageLineFilter rejects and, if
 * asked, reading the column widths stored on a "//COLW=" line. It also gives the text that runs,
 * without "//" lines, and a page whose width line is replaced.
 */
#include "browser/statementpage.h"
#include "common/commatext.h"
#include "workbench/memostatement.h"

namespace {

bool isColumnWidthLine(const QString &line)
{
    return line.startsWith(QLatin1String("//COLW="), Qt::CaseInsensitive);
}

} // namespace

TStatementPage BuildStatement(const QStringList &ArgLines, bool ArgSaveColSize)
{
    TStatementPage page;
    TPageLineFilter filter;
    for (const QString &line : ArgLines) {
        // A width line is still passed to the filter after its widths are read.
        if (ArgSaveColSize && isColumnWidthLine(line)) {
            std::array<int, 1025> widths{};
            // The text after the 7 characters of "//COLW=" is read, at most 1024 characters of it.
            const QStringList values = CommaTextSplit(line.mid(7, 1024));
            for (int i = 0; i < values.size() && i < static_cast<int>(widths.size()); ++i)
                widths[static_cast<size_t>(i)] = std::max(0, values[i].trimmed().toInt());
            page.ColWidths = widths;
        }
        if (!filter.Keeps(line))
            continue;
        // A "--" comment would swallow whatever followed on the same line.
        page.Sql += QLatin1Char(' ') + line + (line.contains(QLatin1String("--")) ? QStringLiteral("\n") : QString());
    }
    // A blank page gives an empty statement, and one trailing ';' is removed.
    if (page.Sql.trimmed().isEmpty())
        page.Sql.clear();
    else if (page.Sql.endsWith(QLatin1Char(';')))
        page.Sql.chop(1);
    return page;
}

QString ExecStatement(const QStringList &ArgLines)
{
    QStringList kept;
    for (const QString &line : ArgLines) {
        if (!line.startsWith(QLatin1String("//")))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

QStringList ReplaceColumnWidthLine(const QStringList &ArgLines, const QList<int> &ArgWidths)
{
    QStringList lines;
    for (const QString &line : ArgLines) {
        if (!isColumnWidthLine(line))
            lines << line;
    }
    QStringList widths;
    for (int w : ArgWidths)
        widths << QString::number(w);
    // The new line is written even when ArgWidths is empty, as a bare "//COLW=".
    lines << QStringLiteral("//COLW=") + widths.join(QLatin1Char(','));
    return lines;
}
