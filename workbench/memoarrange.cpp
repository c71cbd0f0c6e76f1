/*
 * ArrangeSql cleans the page's text (trailing blanks, one matching pair of outer quotes, then
 * Zu_CutSpaceFirst), splits it at line breaks and repeats arrangePass, which cuts each line where
 * splitPoint points, until a pass cuts nothing or the pass limit is reached. AnalyzeSourceSql
 * takes the directive lines out and upper-cases the rest. It replaces rendering calls through
 * renderCalls and typeCode, then rebuilds each line from its tokens without the "+" signs and
 * comments.
 */
#include "workbench/memoarrange.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "dbaccess/db_sqltext.h"
#include "dbaccess/zu_sqlrender.h"

namespace {

// Lines longer than this are split.
constexpr qsizetype CnsArrangeWidth = 55;
// Passes of "整形" at most.
constexpr int CnsArrangePasses = 50;

// The keywords are tried in this order, and the first one found wins even when a later keyword
// sits earlier in the line.
const QStringList CkTbl = {QStringLiteral(" FROM"), QStringLiteral(" WHERE"), QStringLiteral(" GROUP"),
                           QStringLiteral(" AND"), QStringLiteral(" OR"), QStringLiteral(" SELECT"),
                           QStringLiteral(" ("), QStringLiteral("LEFT JOIN"), QStringLiteral("RIGHT JOIN")};

// The 0-based index at which ArgLine splits, or -1. Searches go through the line's code only, so a
// keyword or comma inside a quoted literal or name never splits it.
qsizetype splitPoint(const QString &ArgLine, bool ArgCommaBreak)
{
    // The positions found in code are used on ArgLine, so Code has to keep ArgLine's length and
    // positions.
    const QString code = DbScanSql(ArgLine).Code;
    for (const QString &keyword : CkTbl) {
        const qsizetype at = code.indexOf(keyword, 1, Qt::CaseInsensitive);
        // A keyword right behind the first character counts as not found.
        if (at >= 2)
            return at;
    }
    // With comma breaks, any line with a comma after its first character splits before that comma:
    // "a,b,c" gives "a" and ",b,c", which then gives ",b" and ",c", and ",c" has no further comma.
    if (ArgCommaBreak)
        return code.indexOf(QLatin1Char(','), 1);
    // Without comma breaks, a comma splits only a line longer than 55 characters, and only a comma
    // at index 54 or later.
    if (ArgLine.size() > CnsArrangeWidth)
        return code.indexOf(QLatin1Char(','), CnsArrangeWidth - 1);
    return -1;
}

// One pass over the lines; true when a line was split.
bool arrangePass(QStringList &ArgLines, bool ArgCommaBreak)
{
    bool split = false;
    QStringList out;
    for (QString line : std::as_const(ArgLines)) {
        for (;;) {
            const qsizetype at = splitPoint(line, ArgCommaBreak);
            // Without comma breaks, a keyword cuts only a line still longer than the width, so
            // short lines stay whole. Each cut leaves its keyword or comma at index 0 of the rest,
            // where the next search from index 1 cannot find it again, so the loop ends.
            const bool cut = at >= 0 && ((at >= 2 && line.size() > CnsArrangeWidth) || ArgCommaBreak);
            if (!cut)
                break;
            out << line.left(at);
            line = line.mid(at);
            split = true;
        }
        if (!line.isEmpty())
            out << line;
    }
    ArgLines = out;
    return split;
}

// The lines arrive upper-cased from AnalyzeSourceSql, so the names are matched in upper case after
// quotes and spaces are removed; any other constant gives "NU".
QString typeCode(const QString &ArgConstant)
{
    const QString name = Zu_CutSpaceAll(Zu_DelSQ(ArgConstant));
    if (name == QLatin1String("CNSORABOOL"))
        return QStringLiteral("BL");
    if (name == QLatin1String("CNSORADATE"))
        return QStringLiteral("DA");
    if (name == QLatin1String("CNSORADATETIME"))
        return QStringLiteral("DT");
    if (name == QLatin1String("CNSORATIME"))
        return QStringLiteral("TI");
    if (name == QLatin1String("CNSORACHAR"))
        return QStringLiteral("CH");
    return QStringLiteral("NU");
}

// Each call of the three rendering routines in the line is replaced by the literal it renders.
QString renderCalls(QString ArgLine)
{
    using Render = QString (*)(const QString &, const QString &);
    const std::pair<QString, Render> CnsCkTbl2[] = {{QStringLiteral("ZU_ACCSQLADDSEPA"), &Zu_AccSqlAddSepa},
                                                    {QStringLiteral("ZU_ORASQLADDSEPA"), &Zu_OraSqlAddSepa},
                                                    {QStringLiteral("ZU_PARASQLADDSEPA"), &Zu_ParaSqlAddSepa}};
    for (const auto &[name, render] : CnsCkTbl2) {
        const qsizetype at = ArgLine.indexOf(name);
        const qsizetype open = at < 0 ? -1 : ArgLine.indexOf(QLatin1Char('('), at);
        const qsizetype comma = open < 0 ? -1 : ArgLine.indexOf(QLatin1Char(','), open);
        const qsizetype close = open < 0 ? -1 : ArgLine.indexOf(QLatin1Char(')'), open);
        // Only the first occurrence of each name is replaced, and a call with no comma, or with a
        // ')' before the comma, is left as written. ZU_ORASQLADDSEPA(CNSORADATE, D1) becomes
        // Zu_OraSqlAddSepa("DA", "D1") with a space on each side.
        if (comma < 0 || close < comma)
            continue;
        const QString type = typeCode(ArgLine.mid(open + 1, comma - open - 1));
        const QString value = ArgLine.mid(comma + 1, close - comma - 1).trimmed();
        ArgLine = ArgLine.left(at) + QLatin1Char(' ') + render(type, value) + QLatin1Char(' ') + ArgLine.mid(close + 1);
    }
    return ArgLine;
}

} // namespace

QStringList ArrangeSql(const QString &ArgText, bool ArgCommaBreak)
{
    QString text = ArgText;
    // Every character up to and including space is dropped from the end, so trailing line breaks
    // and tabs go as well.
    while (!text.isEmpty() && text.back() <= QLatin1Char(' '))
        text.chop(1);
    const bool single = text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''));
    const bool dbl = text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
    // The outer quotes are removed only when both ends carry the same kind; a text that is a
    // single quote stays as it is.
    if (text.size() > 1 && (single || dbl))
        text = text.mid(1, text.size() - 2);
    text = Zu_CutSpaceFirst(text);
    QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    for (int pass = 0; pass < CnsArrangePasses; ++pass) {
        if (!arrangePass(lines, ArgCommaBreak))
            break;
    }
    return lines;
}

TAnalyzedSql AnalyzeSourceSql(const QStringList &ArgLines)
{
    TAnalyzedSql result;
    QStringList kept;
    for (const QString &line : ArgLines) {
        const QString upper = Zu_Upper(line);
        if (!upper.startsWith(QLatin1String("//["))) {
            kept << upper;
            continue;
        }
        const qsizetype bracket = upper.indexOf(QLatin1Char(']'));
        // Directive values are taken upper-cased, at most 512 characters after the first ']'. A
        // directive with nothing after it, or with no ']', is ignored, and any other directive
        // line is dropped.
        const QString value = bracket < 0 ? QString() : upper.mid(bracket + 1, 512);
        if (value.isEmpty())
            continue;
        if (upper.contains(QLatin1String("//[DATASOURCE")))
            result.Alias = value;
        if (upper.contains(QLatin1String("//[TABLENAME")))
            result.TableName = value;
    }
    // n counts the kept lines, so the "first line" below is the first line that is not a
    // directive.
    for (int n = 0; n < kept.size(); ++n) {
        QString line = renderCalls(kept[n]);
        line = line.left(line.indexOf(QLatin1String("//")));
        line = line.left(line.indexOf(QLatin1Char(';')));
        QStringList tokens;
        Zu_KGetToken(line, tokens);
        QString built;
        for (const QString &token : std::as_const(tokens)) {
            if (token == QLatin1String("+") || (token.size() >= 3 && token.startsWith(QLatin1String("//"))))
                continue;
            // On the first line, a token that begins with a quote replaces all that was built
            // before it and loses that quote. Later lines keep their tokens as they come, with no
            // spaces added.
            if (n > 0)
                built += token;
            else if (token.startsWith(QLatin1Char('\'')))
                built = token.mid(1);
            else
                built += (built == QLatin1String(" ") ? QString() : QStringLiteral(" ")) + token;
        }
        if (std::any_of(built.cbegin(), built.cend(), [](QChar c) { return c > QLatin1Char(' '); }))
            result.Lines << built;
    }
    // Only the last line loses its trailing line breaks and one closing quote.
    if (!result.Lines.isEmpty()) {
        QString &last = result.Lines.last();
        while (last.endsWith(QLatin1Char('\r')) || last.endsWith(QLatin1Char('\n')))
            last.chop(1);
        if (last.endsWith(QLatin1Char('\'')))
            last.chop(1);
    }
    return result;
}
