#include "spreadsheet/zue_pagetext.h"
#include "spreadsheet/zue_names.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <array>

// Characters as Excel counts them: a surrogate pair is one.
static int charCount(QStringView ArgText)
{
    return int(std::count_if(ArgText.begin(), ArgText.end(), [](QChar ch) { return !ch.isLowSurrogate(); }));
}

// The length of the token at ArgPos: one character, or one whole code ("&&", "&8", "&\"font\"",
// "&[Page]", "&P", ...).
static qsizetype tokenLength(QStringView ArgText, qsizetype ArgPos)
{
    const qsizetype rest = ArgText.size() - ArgPos;
    const auto charAt = [&](qsizetype pos) {
        return (ArgText[pos].isHighSurrogate() && pos + 1 < ArgText.size()) ? 2 : 1;
    };
    if (ArgText[ArgPos] != u'&' || rest == 1)
        return charAt(ArgPos);
    const QChar next = ArgText[ArgPos + 1];
    qsizetype end = ArgPos + 2;
    if (next == u'"' || next == u'[') {
        const QChar close = next == u'"' ? u'"' : u']';
        const qsizetype found = ArgText.indexOf(close, end);
        end = found < 0 ? ArgText.size() : found + 1;
    } else if (next.isDigit()) {
        while (end < ArgText.size() && ArgText[end].isDigit())
            ++end;
    } else {
        end = ArgPos + 1 + charAt(ArgPos + 1);
    }
    return end - ArgPos;
}

// The section cut into tokens. Picture codes are left out (the workbook has no pictures), and so is
// a lone "&" at the end, which would join the next section's code into a literal ampersand.
static QList<QStringView> tokens(QStringView ArgText)
{
    // The writing library takes every "&G" in the text for a picture code, even after a literal
    // "&&"; a zero-width space keeps such literal texts apart without changing what is printed.
    static const QString zeroWidthSpace(QChar(0x200B));
    QList<QStringView> result;
    for (qsizetype pos = 0; pos < ArgText.size();) {
        const QStringView token = ArgText.mid(pos, tokenLength(ArgText, pos));
        pos += token.size();
        if (token == u"&G" || token == u"&[Picture]" || token == u"&")
            continue;
        result.append(token);
        const QStringView rest = ArgText.mid(pos);
        if (token == u"&&" && (rest.startsWith(u'G') || rest.startsWith(u"[Picture]")))
            result.append(zeroWidthSpace);
    }
    return result;
}

static int tokensChars(const QList<QStringView> &ArgTokens)
{
    int chars = 0;
    for (QStringView token : ArgTokens)
        chars += charCount(token);
    return chars;
}

QString Zue_PageText(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight)
{
    static const std::array<QString, 3> prefixes{QStringLiteral("&L"), QStringLiteral("&C"), QStringLiteral("&R")};
    // A character that the file's XML cannot hold (in a path, say) is escaped as a cell's would be.
    const std::array<QString, 3> texts{Zue_XmlText(ArgLeft), Zue_XmlText(ArgCenter), Zue_XmlText(ArgRight)};
    std::array<QList<QStringView>, 3> sections{tokens(texts[0]), tokens(texts[1]), tokens(texts[2])};
    std::array<int, 3> chars{};
    const auto total = [&] {
        int sum = 0;
        for (size_t i = 0; i < sections.size(); ++i)
            sum += chars[i] > 0 ? int(prefixes[i].size()) + chars[i] : 0;
        return sum;
    };
    for (size_t i = 0; i < sections.size(); ++i)
        chars[i] = tokensChars(sections[i]);
    while (total() > CnsZuePageTextMax) {
        const size_t longest = size_t(std::max_element(chars.begin(), chars.end()) - chars.begin());
        chars[longest] -= charCount(sections[longest].takeLast());
    }
    QString text;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (chars[i] == 0)
            continue;
        text += prefixes[i];
        for (QStringView token : sections[i])
            text += token;
    }
    return text;
}
