/*
 * Cleans typed numbers into digits, with or without one point and one sign.
 */
#include "common/zu_numbers.h"

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+');
}

} // namespace

// The first scan skips leading zeros, separators and currency marks, keeping the first sign and
// noting a point. The second scan collects digits and the first point. E.g. "-1,234.5" gives
// "-1234.5"; "0.50" skips the zero, sees the point and gives "0.50"; "123-" takes the trailing
// sign and gives "-123".
QString Zu_DelDustNumZ(const QString &ArgStr)
{
    const QChar point = QLatin1Char('.');
    QChar sign;
    bool pointSeen = false;
    qsizetype i = 0;
    // Up to the first significant digit: remember the first sign and point, skip the rest.
    for (; i < ArgStr.size(); ++i) {
        const QChar c = ArgStr[i];
        if ((isDigit(c) && c != QLatin1Char('0')) || (c == QLatin1Char('0') && pointSeen))
            break;
        if (isSign(c) && sign.isNull())
            sign = c;
        else if (c == point)
            pointSeen = true;
    }
    QString digits = pointSeen ? QString(point) : QString();
    const qsizetype last = ArgStr.size() - 1;
    for (; i <= last; ++i) {
        const QChar c = ArgStr[i];
        if (isDigit(c)) {
            digits += c;
        } else if (c == point && !pointSeen) {
            digits += c;
            pointSeen = true;
        } else if (isSign(c) && i == last && sign.isNull()) {
            sign = c;           // a trailing sign, as in 123-
        }
    }
    const QString result = sign.isNull() ? digits : sign + digits;
    // A result with no digit, such as from "-" or an empty text, becomes "0".
    if (!std::any_of(result.begin(), result.end(), isDigit) || result == QLatin1String("-0"))
        return QStringLiteral("0");
    // A point found before the first digit leads the result, so ".5" is given its zero back as
    // "0.5".
    return result.startsWith(point) ? QLatin1Char('0') + result : result;
}

QString Zu_DelDustNumeric(const QString &ArgStr)
{
    QString out;
    for (QChar c : ArgStr) {
        if (isDigit(c))
            out += c;
    }
    return out;
}
