/*
 * Wraps texts in single or double quotes with inner quotes doubled, and strips such quotes again.
 * Only the double-quote stripper turns doubled quotes back into single ones.
 */
#include "common/zu_quote.h"

#include <algorithm>

namespace {

// Sized once and filled in place: scripts quote millions of values.
QString enclose(const QString &text, QChar quote)
{
    // The length is the text, plus one per inner quote, plus the two enclosing quotes: a'b quoted
    // with ' becomes 'a''b', which is 6 characters.
    QString out(text.size() + std::count(text.cbegin(), text.cend(), quote) + 2, Qt::Uninitialized);
    QChar *at = out.data();
    *at++ = quote;
    for (QChar c : text) {
        *at++ = c;
        if (c == quote)
            *at++ = quote;
    }
    *at = quote;
    return out;
}

} // namespace

QString Zu_AddDQ(const QString &ArgStr)
{
    return enclose(ArgStr, QLatin1Char('"'));
}

QString Zu_AddSQ(const QString &ArgStr)
{
    return enclose(ArgStr, QLatin1Char('\''));
}

QString Zu_DelDQ(const QString &ArgStr)
{
    if (!ArgStr.startsWith(QLatin1Char('"')))
        return ArgStr;
    QString out;
    // Only the first 32767 characters are scanned.
    const QString text = ArgStr.left(32767);
    // Starts after the opening quote and stops at the first undoubled quote, so anything after it
    // is dropped: "a""b"c gives a"b. With no closing quote, the content runs to the end.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        out += text[i];
    }
    return out;
}

QString Zu_DelSQ(const QString &ArgStr)
{
    if (ArgStr.size() < 2 || !ArgStr.startsWith(QLatin1Char('\'')))
        return ArgStr;
    // For '' and 'x the last quote is at index 1 or is the opening one, so the result is empty.
    const qsizetype last = ArgStr.lastIndexOf(QLatin1Char('\''));
    return last <= 1 ? QString() : ArgStr.mid(1, last - 1);
}
