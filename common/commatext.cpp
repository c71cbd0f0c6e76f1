/*
 * Reads and writes one line of comma text. CommaTextSplit walks the line once, taking quoted or
 * bare items between separators. CommaTextField puts an item in quotes only when one of its
 * characters would split it.
 */
#include "common/commatext.h"

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

void skipBlanks(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
}

} // namespace

QStringList CommaTextSplit(const QString &ArgText)
{
    QStringList items;
    qsizetype pos = 0;
    skipBlanks(ArgText, pos);
    // A NUL character ends the text: an item could never step over it.
    const qsizetype nul = ArgText.indexOf(QChar(0));
    const qsizetype size = nul < 0 ? ArgText.size() : nul;
    // Each pass takes one item, then at most one comma. For example, "a, b," gives "a", "b" and
    // "".
    while (pos < size) {
        QString item;
        if (ArgText[pos] == QLatin1Char('"')) {
            ++pos;
            while (pos < size) {
                if (ArgText[pos] == QLatin1Char('"')) {
                    // Two quotes stand for one. A lone quote closes the item, so "\"a\"b" gives
                    // "a" and then "b".
                    if (pos + 1 < size && ArgText[pos + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += ArgText[pos++];
            }
        } else {
            const qsizetype start = pos;
            // A bare item ends at a comma or at any character up to 32, so "a b" splits into "a"
            // and "b".
            while (pos < size && ArgText[pos] != QLatin1Char(',') && ArgText[pos].unicode() > 32)
                ++pos;
            item = ArgText.mid(start, pos - start);
        }
        items << item;
        skipBlanks(ArgText, pos);
        if (pos < size && ArgText[pos] == QLatin1Char(',')) {
            // A trailing comma adds an empty last item, which the loop would otherwise never
            // reach.
            if (pos == size - 1)
                items << QString();
            ++pos;
            skipBlanks(ArgText, pos);
        }
    }
    return items;
}

QString CommaTextField(const QString &ArgItem)
{
    // An empty item has no characters to test, so it is written as nothing.
    const bool plain = std::none_of(ArgItem.begin(), ArgItem.end(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() <= 32;
    });
    return plain ? ArgItem : QLatin1Char('"') + QString(ArgItem).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
