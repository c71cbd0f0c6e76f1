#include "browser/statementpage.h"
#include "common/zu_com09.h"
#include "controls/commatext.h"

namespace {

bool isColumnWidthLine(const QString &line)
{
    return line.startsWith(QLatin1String("//COLW="), Qt::CaseInsensitive);
}

bool isDoubleByte(QChar c)
{
    return CodePage932Encode(QString(c)).size() == 2;
}

} // namespace

TStatementPage BuildStatement(const QStringList &ArgLines, bool ArgSaveColSize)
{
    TStatementPage page;
    bool inBlock = false;
    for (const QString &line : ArgLines) {
        if (ArgSaveColSize && isColumnWidthLine(line)) {
            std::array<int, 1025> widths{};
            const QStringList values = CommaTextSplit(line.mid(7, 1024));
            for (int i = 0; i < values.size() && i < static_cast<int>(widths.size()); ++i)
                widths[static_cast<size_t>(i)] = std::max(0, values[i].trimmed().toInt());
            page.ColWidths = widths;
        }
        if (inBlock) {
            if (line.startsWith(QLatin1Char('}')))
                inBlock = false;
            continue;
        }
        if (line.startsWith(QLatin1String("//")))
            continue;
        if (line.startsWith(QLatin1Char('{'))) {
            inBlock = true;
            continue;
        }
        // A "--" comment would swallow whatever followed on the same line.
        page.Sql += QLatin1Char(' ') + line + (line.contains(QLatin1String("--")) ? QStringLiteral("\n") : QString());
    }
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
    lines << QStringLiteral("//COLW=") + widths.join(QLatin1Char(','));
    return lines;
}

QString QuoteTableName(const QString &ArgName, bool ArgCheckKanji, const QString &ArgDBType)
{
    int dot = -1;
    bool doubleByte = false;
    for (int i = 0; i < ArgName.size() && ArgCheckKanji; ++i) {
        if (isDoubleByte(ArgName[i])) {
            doubleByte = true;
            break;
        }
        if (ArgName[i] == QLatin1Char('.'))
            dot = i;
    }
    if (!doubleByte) {
        // PostgreSQL folds unquoted names to lower case, Oracle to upper case.
        dot = static_cast<int>(ArgName.lastIndexOf(QLatin1Char('.')));
        const QString table = ArgName.mid(dot + 1);
        const bool folds = (ArgDBType == QLatin1String("POSTGRE") && table != table.toLower())
            || (ArgDBType == QLatin1String("ORACLE") && table != table.toUpper());
        if (!folds || table.startsWith(QLatin1Char('"')))
            return ArgName;
    }
    if (dot <= 0)
        return Zu_AddDQ(ArgName);
    return ArgName.left(dot + 1) + Zu_AddDQ(ArgName.mid(dot + 1));
}
