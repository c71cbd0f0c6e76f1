/*
 * Turns typed or stored number texts into a plain form of optional "-", digits and one dot, and
 * lays such a form out by a picture string, position by position. CleanNumberText scans once,
 * dropping leading zeros and every character that is not a sign, an ASCII digit or the first dot.
 * EditNumPicture splits its source into sign, integer digits and fraction digits. It lays the
 * integer digits from the dot leftward and the fraction digits rightward, blanks suppressible
 * zeros and then places the sign. The two converters read a cleaned text as an integer or as a
 * value rounded to four decimals.
 */
#include "controls/numtext.h"

#include <algorithm>
#include <cmath>

namespace {

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

} // namespace

// Before the first significant digit only a sign, dots and the digits 1 to 9 matter, so leading
// zeros vanish and "007" gives "7". A dot seen there is written ahead of that digit, and the final
// prepend turns ".5" into "0.5". A zero after such a dot starts the number, so "0.05" keeps its
// zeros.
QString CleanNumberText(const QString &ArgText, bool ArgSignAtEnds)
{
    QChar sign;
    bool dotSeen = false;
    bool started = false;
    QString digits;
    for (qsizetype i = 0; i < ArgText.size(); ++i) {
        const QChar c = ArgText[i];
        if (!started) {
            if ((c >= QLatin1Char('1') && c <= QLatin1Char('9')) || (c == QLatin1Char('0') && dotSeen)) {
                started = true;
                if (dotSeen)
                    digits += QLatin1Char('.');
                digits += c;
            } else if (isSign(c) && sign.isNull()) {
                sign = c;
            } else if (c == QLatin1Char('.')) {
                dotSeen = true;
            }
            continue;
        }
        // After the start only ASCII digits count. Commas, spaces and letters fall through and are
        // dropped, and a second dot is ignored, so "1.2.3" gives "1.23".
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (c == QLatin1Char('.') && !dotSeen) {
            dotSeen = true;
            digits += c;
        } else if (isSign(c) && sign.isNull() && (!ArgSignAtEnds || i == ArgText.size() - 1)) {
            sign = c;
        }
    }
    // Only "-" is written out; a "+" is held just so that later signs are blocked.
    QString result = (sign == QLatin1Char('-') ? QStringLiteral("-") : QString()) + digits;
    // Texts with no digit left, such as the "-" that "-abc" leaves, come back as "0".
    if (result.isEmpty() || result == QLatin1String(".") || result == QLatin1String("..")
        || result == QLatin1String("-0") || result == QLatin1String("-"))
        return QStringLiteral("0");
    if (result.startsWith(QLatin1Char('.')))
        result.prepend(QLatin1Char('0'));
    else if (result.startsWith(QLatin1String("-.")))
        result.insert(1, QLatin1Char('0'));
    return result;
}

QString EditNumPicture(const QString &ArgSource, const QString &ArgPicture)
{
    // Both inputs are cut to 31 characters, then leading zeros and spaces are stripped; a source
    // made only of those becomes "0".
    QString source = ArgSource.left(31);
    QString picture = ArgPicture.left(31);
    qsizetype lead = 0;
    while (lead < source.size() && (source[lead] == QLatin1Char('0') || source[lead] == QLatin1Char(' ')))
        ++lead;
    source = source.mid(lead);
    if (source.isEmpty())
        source = QStringLiteral("0");
    if (picture.isEmpty())
        picture = QStringLiteral("---------9");
    if (source.startsWith(QLatin1Char('.')))
        source.prepend(QLatin1Char('0'));

    bool negative = false;
    QString intDigits;
    QString fracDigits;
    bool inFraction = false;
    // The last sign seen decides the sign. Backslashes and commas are skipped, and every other
    // character goes to the integer or the fraction part.
    for (const QChar c : source) {
        if (isSign(c))
            negative = c == QLatin1Char('-');
        else if (c == QLatin1Char('\\') || c == QLatin1Char(','))
            continue;
        else if (c == QLatin1Char('.'))
            inFraction = true;
        else
            (inFraction ? fracDigits : intDigits) += c;
    }

    const qsizetype size = picture.size();
    qsizetype signPos = -1;
    for (qsizetype i = 0; i < size; ++i) {
        if (isSign(picture[i]) || picture[i] == QLatin1Char('\\'))
            signPos = i;
    }
    // A picture without a sign position cannot show a negative value: it overflows, as a number
    // too long for it does, rather than show the value's amount as if it were positive.
    const auto nonZero = [](QChar c) { return c > QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (negative && signPos < 0 && (std::any_of(intDigits.begin(), intDigits.end(), nonZero)
                                    || std::any_of(fracDigits.begin(), fracDigits.end(), nonZero)))
        return QString(size, QLatin1Char('*'));
    // Only the first dot of the picture splits it. When every integer mark is a digit mark,
    // unfilled positions show "0" instead of a space, and commas never count as digit positions.
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    const qsizetype intEnd = dot < 0 ? size : dot;
    bool allNines = true;
    qsizetype intPositions = 0;
    for (qsizetype i = 0; i < intEnd; ++i) {
        allNines = allNines && picture[i].isDigit();
        if (picture[i] != QLatin1Char(','))
            ++intPositions;
    }
    const auto suppressible = [&](qsizetype i, bool withComma) {
        const QChar m = picture[i];
        return m == QLatin1Char('Z') || m == QLatin1Char('z') || isSign(m) || (withComma && m == QLatin1Char(','));
    };

    QString result(size, allNines ? QLatin1Char('0') : QLatin1Char(' '));
    qsizetype next = intDigits.size() - 1;
    // A comma position takes a comma without using up a digit; positions left of the last digit
    // keep the fill.
    for (qsizetype i = intEnd - 1; i >= 0 && next >= 0; --i)
        result[i] = picture[i] == QLatin1Char(',') ? QLatin1Char(',') : intDigits[next--];
    // Blanks zeros and spaces from the left while their mark is Z, z, a sign or a comma, stopping
    // at the first kept digit or written comma. For example, "ZZ9" with 0 gives "  0", because the
    // 9 mark stops the blanking.
    if (!allNines) {
        for (qsizetype i = 0; i < intEnd; ++i) {
            if ((result[i] != QLatin1Char('0') && result[i] != QLatin1Char(' ')) || !suppressible(i, true))
                break;
            result[i] = QLatin1Char(' ');
        }
    }
    // Checked after filling: "999" with 1234 has three positions for four digits and gives "***".
    if (intPositions < intDigits.size())
        return QString(size, QLatin1Char('*'));
    // Extra fraction digits are cut, not rounded, and missing ones are padded with zeros. Trailing
    // zeros under suppressible marks are then blanked, and the dot too when no decimal is left:
    // "ZZ9.ZZ" with 5.1 gives "  5.1 ", and with 5 gives "  5   ".
    if (dot >= 0) {
        result[dot] = QLatin1Char('.');
        for (qsizetype i = dot + 1, f = 0; i < size; ++i, ++f)
            result[i] = f < fracDigits.size() ? fracDigits[f] : QLatin1Char('0');
        qsizetype i = size - 1;
        while (i > dot && result[i] == QLatin1Char('0') && suppressible(i, false))
            result[i--] = QLatin1Char(' ');
        if (i == dot && dot < size - 1)
            result[dot] = QLatin1Char(' ');
    }
    // The sign goes just left of the first character at or above "0", wherever the sign mark
    // stands. For example, "---9" gives " -12" for -12 and "  12" for 12, while "+++9" gives "
    // +12" for 12. A visible sign with no free position overflows.
    if (signPos >= 0) {
        QChar shown = QLatin1Char('+');
        if (negative)
            shown = QLatin1Char('-');
        else if (picture[signPos] == QLatin1Char('\\'))
            shown = QLatin1Char('\\');
        else if (picture[signPos] == QLatin1Char('-'))
            shown = QLatin1Char(' ');
        qsizetype first = 0;
        while (first < size && result[first] < QLatin1Char('0'))
            ++first;
        if (first == 0 && shown != QLatin1Char(' '))
            return QString(size, QLatin1Char('*'));
        if (first > 0 && first < size)
            result[first - 1] = shown;
    }
    return result;
}

// Reads only the text before the first dot, so "-12.7" gives -12.
qint64 NumberTextInteger(const QString &ArgClean)
{
    const qsizetype dot = ArgClean.indexOf(QLatin1Char('.'));
    return (dot < 0 ? ArgClean : ArgClean.left(dot)).toLongLong();
}

// Rounds at the fourth decimal by scaling: 1.23456 becomes 12345.6, rounds to 12346 and returns as
// 1.2346.
double NumberTextCurrency(const QString &ArgClean)
{
    bool ok = false;
    const double value = ArgClean.toDouble(&ok);
    return ok ? std::round(value * 10000.0) / 10000.0 : 0.0;
}
