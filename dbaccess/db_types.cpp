/*
 * Maps the databases' type names to field types with a size and display width, and converts values
 * between the text a database stores and the text a field shows or a user types. DbTypeFromName
 * looks a name up in kTypes, falling back to kOther, and then applies the row's Sizing rule to the
 * declared length, precision and scale. DbDisplayText turns stored ISO dates, times and boolean
 * spellings into the process-wide FormatSettings formats. DbStorageText goes the other way, and
 * DbTypeMismatch checks that a stored text has the form its type needs. All date-like types share
 * one path through isDateType, so ftDateTime, ftTimeStamp and ftOraTimeStamp are handled alike.
 */
#include "dbaccess/db_types.h"

#include "common/zu_init.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// How a type's arguments set the field's size and display width.
enum class Sizing {
    Fixed,  // size 0, the row's width
    Length, // size = declared length (else the row's size), width = size
    Scale,  // size = scale (else 0), width = precision + 1 (else the row's width)
};

// A row's size and width are the defaults that DbTypeFromName starts from before the row's Sizing
// adjusts them.
struct TypeRow {
    // Compared with the trimmed, upper-cased name that is looked up, so an alias here only matches
    // if it is upper case; a two-word alias such as "DOUBLE PRECISION" matches only with exactly
    // one blank inside.
    const char *names; // the databases' names of the type, separated by "|"
    TFieldType type;
    Sizing sizing;
    int size;
    int width;
};

// One table for every backend: PostgreSQL's type names, SQLite's declared types and the ODBC
// SQL types (named by the ODBC backend as below) all land here. Integers are as wide as their
// longest value with its sign, floats as 15 digits with sign and point.
const TypeRow kTypes[] = {
    {"BOOL|BOOLEAN|BIT", ftBoolean, Sizing::Fixed, 0, 5},
    {"TINYINT", ftSmallint, Sizing::Fixed, 0, 4},
    {"SMALLINT|INT2", ftSmallint, Sizing::Fixed, 0, 6},
    {"INTEGER|INT|INT4|MEDIUMINT", ftInteger, Sizing::Fixed, 0, 11},
    {"BIGINT|INT8", ftLargeint, Sizing::Fixed, 0, 20},
    {"REAL|FLOAT4|FLOAT|FLOAT8|DOUBLE|DOUBLE PRECISION|BINARY_FLOAT|BINARY_DOUBLE", ftFloat, Sizing::Fixed, 0, 17},
    {"NUMERIC|DECIMAL|NUMBER", ftFMTBcd, Sizing::Scale, 0, 39},
    {"MONEY|SMALLMONEY|CURRENCY", ftCurrency, Sizing::Fixed, 0, 20},
    {"CHAR|BPCHAR|CHARACTER", ftFixedChar, Sizing::Length, 1, 1},
    {"NCHAR", ftFixedWideChar, Sizing::Length, 1, 1},
    {"VARCHAR|CHARACTER VARYING|VARCHAR2", ftString, Sizing::Length, 255, 255},
    {"NVARCHAR|NVARCHAR2", ftWideString, Sizing::Length, 255, 255},
    {"TEXT|CLOB|LONG|LONGVARCHAR|JSON|JSONB|XML|NAME", ftMemo, Sizing::Fixed, 0, 10},
    {"NTEXT|NCLOB|WLONGVARCHAR", ftWideMemo, Sizing::Fixed, 0, 10},
    {"DATE", ftDate, Sizing::Fixed, 0, 10},
    {"TIME|TIMETZ", ftTime, Sizing::Fixed, 0, 8},
    {"TIMESTAMP|TIMESTAMPTZ|DATETIME|DATETIME2|SMALLDATETIME", ftDateTime, Sizing::Fixed, 0, 19},
    {"BYTEA|BLOB|LONGVARBINARY|IMAGE|LONG RAW", ftBlob, Sizing::Fixed, 0, 10},
    {"BINARY", ftBytes, Sizing::Length, 16, 16},
    {"VARBINARY|RAW", ftVarBytes, Sizing::Length, 255, 255},
    {"UUID|UNIQUEIDENTIFIER|GUID", ftGuid, Sizing::Fixed, 38, 38},
};
// Any other type: text of this many characters unless a length is declared.
constexpr TypeRow kOther = {"", ftString, Sizing::Length, 255, 255};

// A linear search that splits each row's names again on every call; the first row holding the
// alias exactly wins. For example, " int4 " becomes "INT4" and lands on the ftInteger row, while
// an unknown or empty name gets kOther.
const TypeRow &findRow(const QString &typeName)
{
    const QString name = typeName.trimmed().toUpper();
    for (const TypeRow &row : kTypes) {
        for (const QString &alias : QString::fromLatin1(row.names).split(QLatin1Char('|'))) {
            if (alias == name)
                return row;
        }
    }
    return kOther;
}

// ftTime is left out: times are parsed and shown on a path of their own.
bool isDateType(TFieldType type)
{
    return type == ftDate || type == ftDateTime || type == ftTimeStamp || type == ftOraTimeStamp;
}

bool matches(const QRegularExpression &pattern, QByteArrayView text)
{
    return pattern.match(QString::fromUtf8(text)).hasMatch();
}

// A stored date or date-time: ISO text ("2012-04-01", "2012-04-01 13:05:09.5+09", "2012-04-01T13:05:09").
QDateTime parseIsoDateTime(const QString &text)
{
    // The first ten characters must form a valid yyyy-MM-dd date; a shorter or malformed text
    // gives an invalid result, which callers treat as "show the value as stored".
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    // A bare date becomes midnight, which dateTimeText later shows as a date alone.
    if (text.size() <= 10)
        return QDateTime(date, QTime(0, 0));
    // Skips the separator at index 10 (a blank or T) without checking it and reads only HH:mm:ss,
    // so a fraction or zone is ignored; "2012-04-01 13:05:09.5+09" reads as 13:05:09.
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QString dateTimeText(const QDateTime &value)
{
    // A midnight time drops the time part, so "2024-04-01 00:00:00" shows as a date only.
    if (value.time() == QTime(0, 0))
        return value.date().toString(FormatSettings.ShortDateFormat);
    return value.toString(FormatSettings.ShortDateFormat + QLatin1Char(' ') + FormatSettings.LongTimeFormat);
}

// A typed date: the display formats first, then year, month and day separated by "/" or "-" with
// or without leading zeros, and an optional time.
QDateTime parseTypedDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // Tries the date with the long time first and the date alone second, so a text that carries a
    // time is read with it.
    for (const QString &format : {FormatSettings.ShortDateFormat + QLatin1Char(' ') + FormatSettings.LongTimeFormat,
                                  FormatSettings.ShortDateFormat}) {
        const QDateTime value = QDateTime::fromString(t, format);
        if (value.isValid())
            return value;
    }
    // Fallback for ISO-like input with either separator. For example, "2024-6-1 9:05" captures
    // 2024, 6, 1, 9 and 5 with no seconds group; toInt reads the empty capture as 0, which gives
    // 2024-06-01 09:05:00. Without any time part the result is midnight.
    static const QRegularExpression loose(QStringLiteral(
        "^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = loose.match(t);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Rejects values the pattern still lets through, such as month 13 or hour 25.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

// Starts from the row's size and width and adjusts them by Sizing. VARCHAR with length 40 gives
// ftString with size 40 and width 40; with length -1 it keeps 255/255. NUMERIC with precision 10
// and scale 2 gives ftFMTBcd with size 2 and width 11; NUMERIC without a precision keeps width 39.
// Fixed rows ignore all three arguments.
DbTypeFacts DbTypeFromName(const QString &typeName, int length, int precision, int scale)
{
    const TypeRow &row = findRow(typeName);
    DbTypeFacts facts{row.type, row.size, row.width};
    if (row.sizing == Sizing::Length && length > 0)
        facts.size = facts.displayWidth = length;
    if (row.sizing == Sizing::Scale) {
        facts.size = scale > 0 ? scale : 0;
        if (precision > 0)
            facts.displayWidth = precision + 1;
    }
    return facts;
}

bool DbIsIntegerType(TFieldType type)
{
    // Includes ftWord and ftAutoInc, although no kTypes row produces them.
    return type == ftSmallint || type == ftInteger || type == ftLargeint || type == ftWord || type == ftAutoInc;
}

bool DbIsNumberType(TFieldType type)
{
    return DbIsIntegerType(type) || type == ftFloat || type == ftBCD || type == ftFMTBcd || type == ftCurrency;
}

bool DbIsBinaryType(TFieldType type)
{
    return type == ftBlob || type == ftBytes || type == ftVarBytes || type == ftGraphic || type == ftOraBlob
        || type == ftTypedBinary;
}

QString DbDisplayText(TFieldType type, const DbCell &cell)
{
    // A null cell gives an empty text. Every conversion that fails below falls back to the stored
    // text read as UTF-8, so a value that cannot be parsed is still shown.
    if (cell.null)
        return QString();
    const QString text = QString::fromUtf8(cell.data, cell.size);
    if (isDateType(type)) {
        const QDateTime value = parseIsoDateTime(text);
        if (!value.isValid())
            return text;
        // ftDate shows only the date part, even when a time is stored; the other date types go
        // through dateTimeText.
        return type == ftDate ? value.date().toString(FormatSettings.ShortDateFormat) : dateTimeText(value);
    }
    if (type == ftTime) {
        // Reads only the first eight characters, so "13:05:09.5+09" shows as 13:05:09 in the long
        // time format.
        const QTime value = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
        return value.isValid() ? value.toString(FormatSettings.LongTimeFormat) : text;
    }
    if (type == ftBoolean) {
        // A spelling that DbBooleanText does not know falls through to the raw text.
        if (const char *shown = DbBooleanText(QByteArrayView(cell.data, cell.size)))
            return QString::fromLatin1(shown);
    }
    return text;
}

// Compares the whole text exactly, ignoring case only; "yes", or "t" with a blank around it,
// matches neither list.
const char *DbBooleanText(QByteArrayView stored)
{
    for (const char *yes : {"t", "true", "1"}) {
        if (stored.compare(yes, Qt::CaseInsensitive) == 0)
            return "True";
    }
    for (const char *no : {"f", "false", "0"}) {
        if (stored.compare(no, Qt::CaseInsensitive) == 0)
            return "False";
    }
    return nullptr;
}

QByteArray DbStorageText(TFieldType type, const QString &text)
{
    // Each typed branch falls through to the unchanged UTF-8 text when it cannot parse the input,
    // so that DbTypeMismatch can then report the bad value.
    if (isDateType(type)) {
        const QDateTime value = parseTypedDateTime(text);
        // For example, "2024/6/1 9:05" for ftDateTime is stored as "2024-06-01 09:05:00"; for
        // ftDate the time is dropped and "2024-06-01" is stored.
        if (value.isValid())
            return value.toString(type == ftDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .toUtf8();
    } else if (type == ftTime) {
        // Only the long time format is accepted here, unlike dates, which also take loose ISO
        // forms.
        const QTime value = QTime::fromString(text.trimmed(), FormatSettings.LongTimeFormat);
        if (value.isValid())
            return value.toString(QStringLiteral("HH:mm:ss")).toUtf8();
    } else if (DbIsNumberType(type)) {
        // Numbers are only trimmed; whether they have a valid form is left to DbTypeMismatch.
        return text.trimmed().toUtf8();
    } else if (type == ftBoolean) {
        // This accepts a wider set of spellings than DbBooleanText, but what gets stored is always
        // 1 or 0, which DbBooleanText reads back.
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1") || t == QLatin1String("Y")
            || t == QLatin1String("YES"))
            return "1";
        if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("0") || t == QLatin1String("N")
            || t == QLatin1String("NO"))
            return "0";
    }
    return text.toUtf8();
}

QString DbTypeMismatch(TFieldType type, QByteArrayView stored)
{
    // Each branch below returns an empty text when stored fits the type's pattern and a short name
    // of the kind of value otherwise; a type with no branch always fits.
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    // Accepts "12", "12.", "12.5", ".5" and "1e3", but not "." or "1,000".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    // For floats only: inf, infinity or nan in any case, e.g. "-Infinity"; nan takes no sign.
    static const QRegularExpression special(QStringLiteral("^[+-]?(inf|infinity)$|^nan$"), QRegularExpression::CaseInsensitiveOption);
    // ISO dates and times as stored, with fractions of seconds and a zone where the database keeps them.
    static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d(:[0-5]\\d(\\.\\d+)?)?(\\s*(Z|[+-]\\d{2}(:?\\d{2})?))?$"));
    if (DbIsIntegerType(type))
        return matches(integer, stored) ? QString() : QStringLiteral("整数");
    if (type == ftBCD || type == ftFMTBcd)
        return matches(number, stored) ? QString() : QStringLiteral("数値");
    if (type == ftFloat)
        return matches(number, stored) || matches(special, stored) ? QString() : QStringLiteral("数値");
    if (isDateType(type)) {
        const QString text = QString::fromUtf8(stored);
        // An infinite date fits without any date part.
        if (text.compare(QLatin1String("infinity"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("-infinity"), Qt::CaseInsensitive) == 0)
            return QString();
        // Exactly ten characters is a date alone. A longer text needs a blank or T at index 10 and
        // a match of the time pattern on the rest, so "2024-03-31 18:05:09" fits and "2024-03-31x"
        // does not.
        const bool fits = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).isValid()
            && (text.size() == 10 || ((text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T')) && time.match(text.mid(11)).hasMatch()));
        return fits ? QString() : QStringLiteral("日付");
    }
    if (type == ftTime)
        return matches(time, stored) ? QString() : QStringLiteral("時刻");
    if (type == ftBoolean)
        return DbBooleanText(stored) ? QString() : QStringLiteral("真偽値 (True/False)");
    if (type == ftGuid) {
        // Braces are optional and hyphens anywhere are ignored, so any text of 32 hex digits fits.
        QString hex = QString::fromUtf8(stored);
        if (hex.startsWith(QLatin1Char('{')) && hex.endsWith(QLatin1Char('}')))
            hex = hex.mid(1, hex.size() - 2);
        hex.remove(QLatin1Char('-'));
        static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{32}$"));
        return digits.match(hex).hasMatch() ? QString() : QStringLiteral("GUID");
    }
    return QString();
}
