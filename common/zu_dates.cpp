/*
 * Reads dates and times as Japanese users type them and writes them out through named formats or
 * letter patterns. Input text goes through splitDateTime, then readYMD for the date (era names,
 * kanji separators and short digit forms are rewritten into "year/mm/dd" for readShortDate) and
 * readClock for the time. Output goes through formatPattern, which fills each letter run from one
 * QDateTime and takes its separators from FormatSettings. Every "now" comes from Zu_Now, so a
 * clock set by Zu_SetClock fixes the current year and month that readYMD and readShortDate fall
 * back on.
 */
#include "common/zu_dates.h"
#include "common/zu_henkanj.h"
#include "common/zu_init.h"
#include "common/zu_numbers.h"
#include "common/zu_strings.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

// Zu_YMDToDate writes this on every call: "ERROR" before reading and "OK" only once the text was
// read.
QString GVemraComWrk_StrRet1;

namespace {

// One row of the era table; first is the era's first day, and era year 1 is first.year().
struct Era {
    QString name;
    QChar letter; // the era's initial as typed in short dates ("H24/4/1")
    QDate first;
};

// Eras in ascending order of their first day; eraOf and takeEra rely on that order.
const std::array<Era, 5> &eras()
{
    static const std::array<Era, 5> table = {{
        {QStringLiteral("明治"), QLatin1Char('M'), QDate(1868, 9, 8)},
        {QStringLiteral("大正"), QLatin1Char('T'), QDate(1912, 7, 30)},
        {QStringLiteral("昭和"), QLatin1Char('S'), QDate(1926, 12, 25)},
        {QStringLiteral("平成"), QLatin1Char('H'), QDate(1989, 1, 8)},
        {QStringLiteral("令和"), QLatin1Char('R'), QDate(2019, 5, 1)},
    }};
    return table;
}

// The era of the date, or none before the first one.
const Era *eraOf(QDate date)
{
    const Era *found = nullptr;
    for (const Era &era : eras()) {
        if (date >= era.first)
            found = &era;
    }
    return found;
}

// Format names accepted by Zu_GetConst, Zu_FormatDateTime and Zu_EditDate; a name not found here
// is itself used as a pattern.
const QHash<QString, QString> &namedFormats()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("Cns_GGEEMMDD"), QStringLiteral("ggee年mm月dd日")},
        {QStringLiteral("Cns_GGEMD"), QStringLiteral("gge年m月d日")},
        {QStringLiteral("GVemraComCns_YYYYMMDDW"), QStringLiteral("yyyy年mm月dd日(aaa)")},
        {QStringLiteral("GVemraComCns_YYYYMDW"), QStringLiteral("yyyy年m月d日(aaa)")},
        {QStringLiteral("GVemraComCns_YYYYMMDD"), QStringLiteral("yyyy年mm月dd日")},
        {QStringLiteral("GVemraComCns_YYYYMMDDO"), QStringLiteral("yyyy/mm/dd")},
        {QStringLiteral("GVemraComCns_YYMMDDW"), QStringLiteral("yy年mm月dd日(aaa)")},
        {QStringLiteral("GVemraComCns_YYMMDD"), QStringLiteral("yy年mm月dd日")},
        {QStringLiteral("GVemraComCns_YYMMDDO"), QStringLiteral("yy/mm/dd")},
        {QStringLiteral("GVemraComCns_YYMMDDOHHMMSS"), QStringLiteral("yy/mm/dd hh:nn:ss")},
        {QStringLiteral("GVemraComCns_YYMMDDOHHMM"), QStringLiteral("yy/mm/dd hh:nn")},
        {QStringLiteral("GVemraComCns_YYYYMMDDHHMM"), QStringLiteral("yyyy/mm/dd hh:nn")},
        {QStringLiteral("GVemraComCns_YYYYMMDDHHMMSS"), QStringLiteral("yyyy/mm/dd hh:nn:ss")},
        {QStringLiteral("GVemraComCns_HHMM"), QStringLiteral("hh:nn")},
        {QStringLiteral("GVemraComCns_HHMMSS"), QStringLiteral("hh:nn:ss")},
        {QStringLiteral("GVemraComCns_HHMMSSZZZ"), QStringLiteral("hh:nn:ss.zzz")},
    };
    return table;
}

// Empty until Zu_SetClock stores a function; Zu_Now tests it on every call.
std::function<QDateTime()> &clockOverride()
{
    static std::function<QDateTime()> fn;
    return fn;
}

// Zero-pads to width, but never cuts: number(2024, 2) stays "2024".
QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Formats by the pattern letters (any case); a run of one letter is one field, quoted text is literal.
QString formatPattern(const QDateTime &value, const QString &pattern)
{
    static const QString weekdays = QStringLiteral("月火水木金土日");
    const QDate date = value.date();
    const QTime time = value.time();
    const Era *era = eraOf(date);
    const int eraYear = era ? date.year() - era->first.year() + 1 : date.year();
    QString out;
    bool afterHour = false;     // "m" right after an hour means minutes
    // An unterminated quote makes the rest of the pattern literal.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == lower)
            ++run;
        const QString runText = pattern.mid(i, run);
        i += run;
        // Only another field ends "right after an hour"; separators and literal text do not.
        const bool wasAfterHour = afterHour;
        // Hour, separators and unknown letters leave afterHour set, so in "hh:mm" and "hh mm" the
        // m is read as minutes.
        if (QStringView(u"ymdnszgea").contains(lower))
            afterHour = false;
        switch (lower.unicode()) {
        case 'y':
            // "y" and "yy" give two digits; any longer run gives all four.
            out += run <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case 'm':
            if (wasAfterHour)
                out += number(time.minute(), run == 1 ? 1 : 2);
            else
                out += number(date.month(), run == 1 ? 1 : 2);
            break;
        case 'd':
            out += number(date.day(), run == 1 ? 1 : 2);
            break;
        case 'h':
            out += number(time.hour(), run == 1 ? 1 : 2);
            afterHour = true;
            break;
        case 'n':
            out += number(time.minute(), run == 1 ? 1 : 2);
            break;
        case 's':
            out += number(time.second(), run == 1 ? 1 : 2);
            break;
        case 'z':
            out += number(time.msec(), run == 1 ? 1 : 3);
            break;
        case 'g':
            out += era ? era->name : QString();
            break;
        case 'e':
            out += number(eraYear, run == 1 ? 1 : 2);
            break;
        case 'a':
            // Only "aaa" gives the weekday; Qt numbers Monday as 1, so index 0 is 月. Any other run
            // of a is copied as it stands.
            out += run == 3 ? QString(weekdays[date.dayOfWeek() - 1]) : runText;
            break;
        case '/':
            // Each "/" or ":" in a run becomes one copy of the configured separator.
            out += FormatSettings.DateSeparator.repeated(run);
            break;
        case ':':
            out += FormatSettings.TimeSeparator.repeated(run);
            break;
        default:
            out += runText;
            break;
        }
    }
    return out;
}

// Every number's leading zeros become spaces.
QString zerosToSpaces(QString text)
{
    bool seenDigit = false;
    for (QChar &c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            seenDigit = false;
        else if (c == QLatin1Char('0') && !seenDigit)
            c = QLatin1Char(' ');
        else
            seenDigit = true;
    }
    return text;
}

struct DateTimeParts {
    QString date;
    std::optional<QString> time;
};

// The date part is the first space-delimited item, unless it holds a colon; the time part follows it.
// A time without colons is hhnn, hnnss or hhnnss.
DateTimeParts splitDateTime(const QString &text)
{
    const QString plain = ZenToHank(text);
    DateTimeParts parts;
    int idx = 0;
    const QString first = Zu_ItemCut(plain, idx, QLatin1Char(' '));
    QString time;
    if (first.contains(QLatin1Char(':'))) {
        time = first;
    } else {
        parts.date = first;
        // Anything after the date is the time candidate; when the first item was already the time,
        // the date stays empty.
        time = plain.mid(std::max(idx - 1, 0));
    }
    if (time.contains(QLatin1Char(':'))) {
        parts.time = time.trimmed();
        return parts;
    }
    // Digit times are padded to six places: "1230" becomes "123000", and "93015" becomes "093015".
    // Any other length leaves no time at all.
    time = Zu_CutSpaceAll(time);
    if (time.size() == 4)
        time += QStringLiteral("00");
    else if (time.size() == 5)
        time.prepend(QLatin1Char('0'));
    if (time.size() == 6)
        parts.time = time.left(2) + QLatin1Char(':') + time.mid(2, 2) + QLatin1Char(':') + time.mid(4);
    return parts;
}

bool allDigits(const QString &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// h:nn, h:nn:ss or h:nn:ss.zzz.
std::optional<QTime> readClock(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(':'));
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    QString seconds = fields.size() == 3 ? fields[2].trimmed() : QStringLiteral("0");
    QString millis = QStringLiteral("0");
    if (const qsizetype dot = seconds.indexOf(QLatin1Char('.')); dot >= 0) {
        millis = seconds.mid(dot + 1).leftJustified(3, QLatin1Char('0'));
        seconds.truncate(dot);
    }
    const QString hours = fields[0].trimmed();
    const QString minutes = fields[1].trimmed();
    for (const QString &f : {hours, minutes, seconds, millis}) {
        // An empty field or a field of more than three digits fails here. QTime then rejects
        // values that are out of range, such as 25:00.
        if (!allDigits(f) || f.size() > 3)
            return std::nullopt;
    }
    const QTime time(hours.toInt(), minutes.toInt(), seconds.toInt(), millis.toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// Year, month and day in that order, separated by "/" or the date separator.
std::optional<QDate> readShortDate(const QString &text)
{
    QString normal = text;
    if (!FormatSettings.DateSeparator.isEmpty())
        normal.replace(FormatSettings.DateSeparator, QStringLiteral("/"));
    const QStringList fields = normal.split(QLatin1Char('/'));
    if (fields.size() != 3)
        return std::nullopt;
    std::array<int, 3> v{};
    for (int k = 0; k < 3; ++k) {
        const QString f = fields[k].trimmed();
        if (!allDigits(f) || f.size() > 9)
            return std::nullopt;
        v[k] = f.toInt();
    }
    int year = v[0];
    // With the year 2024, the window starts at 1974: "80" becomes 1980, while "24" first becomes
    // 1924, lies before the window and is moved to 2024.
    if (fields[0].trimmed().size() <= 2) {
        // Two-digit years fall in the hundred years that begin fifty years ago.
        const int windowStart = Zu_Now().date().year() - 50;
        year += windowStart / 100 * 100;
        if (year < windowStart)
            year += 100;
    }
    QDate date(year, v[1], v[2]);
    if (!date.isValid())
        return std::nullopt;
    // A date whose year is still 49 or lower, for example from a three-digit year such as "049",
    // is moved forward by 36525 days.
    if (date.year() <= 49)
        date = date.addDays(36525);
    return date;
}

// Reads an era name or its initial (and 元 for its first year) at the start; returns the Western year
// before era year 1.
std::optional<int> takeEra(QString &text)
{
    const QString trimmed = text.trimmed();
    for (const Era &era : eras()) {
        qsizetype length = 0;
        if (trimmed.startsWith(era.name))
            length = era.name.size();
        else if (trimmed.startsWith(era.letter, Qt::CaseInsensitive))
            length = 1;
        if (length > 0) {
            text = trimmed.mid(length).trimmed();
            if (text.startsWith(QStringLiteral("元")))
                text.replace(0, 1, QStringLiteral("1"));
            return era.first.year() - 1;
        }
    }
    return std::nullopt;
}

// The result is always read back through readShortDate, so each form below only rebuilds a
// "year/mm/dd" text.
std::optional<QDate> readYMD(const QString &source)
{
    if (source.isEmpty() || source == QLatin1String("0"))
        return std::nullopt;
    const QDate today = Zu_Now().date();
    const int y = today.year();
    // In January, a month of 12 means last December: on 2025-01-10, "12/25" reads as 2024/12/25.
    const int yLast = today.month() == 1 ? y - 1 : y;
    QString text = source;
    // "2024年4月5日" becomes "2024/4/5/" before cutting, and its trailing slash gives a third, empty
    // part.
    text.replace(QStringLiteral("年"), QStringLiteral("/")).replace(QStringLiteral("月"), QStringLiteral("/"));
    text.remove(QStringLiteral("日"));
    text = ZenToHank(text);
    const std::optional<int> eraBase = takeEra(text);

    const qsizetype slashes = text.count(QLatin1Char('/'));
    if (slashes > 2)
        return std::nullopt;
    const int partCount = static_cast<int>(slashes + 1);
    std::array<QString, 3> part;
    int idx = 0;
    for (int k = 0; k < partCount; ++k) {
        const QString item = Zu_ItemCut(text, idx, QLatin1Char('/'));
        // Blanks and punctuation may decorate a part; a letter means the text is no date.
        if (std::any_of(item.begin(), item.end(), [](QChar c) { return c.isLetter(); }))
            return std::nullopt;
        part[k] = Zu_DelDustNumeric(item);
    }
    // A year of more than four digits, or a month or day of more than two, is no date either.
    if (partCount > 1
        && (part[0].size() > (partCount == 3 ? 4 : 2) || part[1].size() > 2 || part[2].size() > 2))
        return std::nullopt;
    auto two = [](const QString &digits) { return digits.rightJustified(2, QLatin1Char('0')); };
    const QString sep = QStringLiteral("/");
    QString dateText;
    if (eraBase) {
        // An era needs all three parts, with its year given.
        if (partCount != 3 || part[0].isEmpty())
            return std::nullopt;
        dateText = QString::number(*eraBase + part[0].toInt()) + sep + two(part[1]) + sep + two(part[2]);
    } else if (partCount == 3) {
        // A missing year becomes "0", which the two-digit window turns into a year of the current
        // century window.
        dateText = (part[0].isEmpty() ? QStringLiteral("0") : part[0]) + sep + two(part[1]) + sep + two(part[2]);
    } else if (partCount == 2) {
        // A month alone ("4/") means that month's first day of the current year.
        const QString day = part[1].isEmpty() ? QStringLiteral("1") : part[1];
        const int year = part[0].toInt() == 12 ? yLast : y;
        dateText = QString::number(year) + sep + two(part[0]) + sep + two(day);
    } else {
        const QString &d = part[0];
        const QString month = number(today.month(), 2);
        // A lone digit run is read by its length: 8 gives yyyymmdd, 6 gives yymmdd, 4 gives mmdd
        // in this year (last year for 12 in January), 3 gives mdd, 2 gives a day of this month,
        // and 1 gives a one-digit day.
        switch (d.size()) {
        case 8: dateText = d.left(4) + sep + d.mid(4, 2) + sep + d.mid(6, 2); break;
        case 6: dateText = d.left(2) + sep + d.mid(2, 2) + sep + d.mid(4, 2); break;
        case 4:
            dateText = QString::number(d.left(2) == QLatin1String("12") ? yLast : y) + sep + d.left(2) + sep + d.mid(2);
            break;
        case 3: dateText = QString::number(y) + sep + two(d.left(1)) + sep + d.mid(1); break;
        case 2: dateText = QString::number(y) + sep + month + sep + d; break;
        case 1: dateText = QString::number(y) + sep + month + sep + two(d); break;
        default: return std::nullopt;
        }
    }
    return readShortDate(dateText);
}

// Every value is built in UTC, so a wall-clock time is never moved by a zone rule.
QDateTime dateTime(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

void Zu_SetClock(std::function<QDateTime()> ArgClock)
{
    clockOverride() = std::move(ArgClock);
}

// The system clock's local date and time are rewrapped with the same calendar and clock fields.
QDateTime Zu_Now()
{
    if (clockOverride())
        return clockOverride()();
    const QDateTime now = QDateTime::currentDateTime();
    return dateTime(now.date(), now.time());
}

// A name not in the table comes back unchanged instead of being formatted.
QString Zu_GetConst(const QString &ArgType)
{
    const auto format = namedFormats().constFind(ArgType);
    if (format == namedFormats().constEnd())
        return ArgType;
    // One reading of the clock, so a date never pairs with the next day's time.
    return formatPattern(Zu_Now(), *format);
}

QString Zu_FormatDateTime(const QDateTime &ArgValue, const QString &ArgEType)
{
    // An invalid value, for example from an unreadable text, gives an empty string.
    if (!ArgValue.isValid())
        return QString();
    return formatPattern(ArgValue, namedFormats().value(ArgEType, ArgEType));
}

QString Zu_EditDate(const QString &ArgSource, const QString &ArgEType, bool ArgOption)
{
    // Empty source, "0" or no format means no date. Other text is parsed, and a bad time raises
    // EConvertError from here.
    if (ArgSource.isEmpty() || ArgSource == QLatin1String("0") || ArgEType.isEmpty())
        return QString();
    const QString out = Zu_FormatDateTime(Zu_YMDHHMMToDateTime(ArgSource), ArgEType);
    return ArgOption ? zerosToSpaces(out) : out;
}

QString Zu_EditItemData(const QString &ArgSource, const QString &ArgType, const QString &ArgEType)
{
    // Only these item types are dates; every other value is returned untouched.
    static const QStringList dateTypes = {QStringLiteral("D"), QStringLiteral("DA"), QStringLiteral("DT"),
                                          QStringLiteral("TI")};
    return dateTypes.contains(ArgType) ? Zu_EditDate(ArgSource, ArgEType, false) : ArgSource;
}

QDateTime Zu_YMDHHMMToDateTime(const QString &ArgYMDHHMM)
{
    const DateTimeParts parts = splitDateTime(ArgYMDHHMM);
    // A text with only a time lies on day 0. An unreadable date falls back to 2000/01/01 through
    // Zu_YMDToDate, which also sets the status text.
    const QDate date = parts.date.isEmpty() ? Zu_DayZero() : Zu_YMDToDate(parts.date);
    QTime time(0, 0);
    if (parts.time) {
        const std::optional<QTime> clockTime = readClock(*parts.time);
        if (!clockTime)
            throw EConvertError("'" + parts.time->toStdString() + "' is not a valid time");
        time = *clockTime;
    }
    return dateTime(date, time);
}

// Unlike Zu_YMDHHMMToDateTime, this never writes GVemraComWrk_StrRet1 and leaves ArgValue alone on
// failure.
bool Zu_TryYMDHHMMToDateTime(const QString &ArgYMDHHMM, QDateTime &ArgValue)
{
    const DateTimeParts parts = splitDateTime(ArgYMDHHMM);
    // Text holding neither a date nor a time, for example an empty string, is a failure and not
    // day 0.
    if (parts.date.isEmpty() && !parts.time)
        return false;
    QDate date = Zu_DayZero();
    if (!parts.date.isEmpty()) {
        const std::optional<QDate> read = readYMD(parts.date);
        if (!read)
            return false;
        date = *read;
    }
    QTime time(0, 0);
    if (parts.time) {
        const std::optional<QTime> read = readClock(*parts.time);
        if (!read)
            return false;
        time = *read;
    }
    ArgValue = dateTime(date, time);
    return true;
}

QDate Zu_YMDToDate(const QString &ArgYMD)
{
    GVemraComWrk_StrRet1 = QStringLiteral("ERROR");
    const std::optional<QDate> date = readYMD(ArgYMD);
    if (!date)
        return QDate(2000, 1, 1);
    GVemraComWrk_StrRet1 = QStringLiteral("OK");
    return *date;
}

// Only the short numeric form is read; era names, kanji separators and digit runs are not.
QDate Zu_StrToDate(const QString &ArgYMD)
{
    const std::optional<QDate> date = readShortDate(ArgYMD);
    if (!date)
        throw EConvertError("'" + ArgYMD.toStdString() + "' is not a valid date");
    return *date;
}
