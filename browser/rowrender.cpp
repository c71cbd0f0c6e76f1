#include "browser/rowrender.h"

#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_init.h"
#include "common/zu_quote.h"
#include "dbaccess/db_types.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringBuilder>

#include <algorithm>
#include <cstring>

namespace {

const QString kNull = QStringLiteral("NULL");

// A number as SQL reads it: sign, digits with one optional point, an optional exponent.
bool isPlainNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// Stored dates and times are ISO texts: "2012-04-01", "2012-04-01 13:05:09.5+09".
bool isIsoDate(const char *data, quint32 size, bool withTime)
{
    auto digitsAt = [data](std::initializer_list<int> at) {
        for (int k : at) {
            if (data[k] < '0' || data[k] > '9')
                return false;
        }
        return true;
    };
    if (size < 10 || !digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || data[4] != '-' || data[7] != '-')
        return false;
    if (!withTime || size == 10)
        return true;
    return size >= 19 && (data[10] == ' ' || data[10] == 'T') && digitsAt({11, 12, 14, 15, 17, 18}) && data[13] == ':'
        && data[16] == ':';
}

bool isBooleanText(const QString &text)
{
    return text == QLatin1String("True") || text == QLatin1String("False");
}

// A number or boolean goes in bare only when it reads as one: SQLite keeps any text in any
// column, and such a text written bare would change the statement.
QString plainLiteral(TFieldType type, const QString &text, RowDbKind kind)
{
    if (type == ftBoolean && isBooleanText(text)) {
        // SQL Server's bit takes 1 and 0 only.
        if (kind == RowDbKind::SqlServer)
            return text == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0");
        return text;
    }
    return isPlainNumber(text) ? text : Zu_AddSQ(text);
}

// Oracle's TO_DATE drops nothing; PostgreSQL's to_date drops the time of day, so a value with
// one takes to_timestamp there; SQLite has neither and stores dates as ISO texts.
QString dateLiteral(RowValueForm form, const QString &text, RowDbKind kind)
{
    const bool withTime = form == RowValueForm::DateTime || text.contains(QLatin1Char(':'));
    if (kind == RowDbKind::Sqlite) {
        QDateTime value;
        if (!Zu_TryYMDHHMMToDateTime(text, value))
            return Zu_AddSQ(text);
        return Zu_AddSQ(value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd")));
    }
    const QString function = withTime && kind == RowDbKind::Postgre ? QStringLiteral("TO_TIMESTAMP")
                                                                    : QStringLiteral("TO_DATE");
    const QString mask = withTime ? QStringLiteral("'YYYY/MM/DD HH24:MI:SS'") : QStringLiteral("'YYYY/MM/DD'");
    return QLatin1Char(' ') % function % QLatin1String("( ") % Zu_AddSQ(text) % QLatin1Char(',') % mask
        % QLatin1String(" )");
}

} // namespace

RowValueForm RowValueFormOf(TFieldType ArgType)
{
    switch (ArgType) {
    case ftDate:
    case ftTimeStamp:
        return RowValueForm::Date;
    case ftDateTime:
    case ftOraTimeStamp:
        return RowValueForm::DateTime;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
        return RowValueForm::Plain;
    default:
        // Characters, memos and CLOBs, and whatever else is no number (times, GUIDs, binary
        // texts): quoted, so no value can be read as SQL.
        return RowValueForm::Text;
    }
}

RowDbKind RowDbKindOf(const QString &ArgDBType)
{
    if (ArgDBType == QLatin1String("SQLSERVER"))
        return RowDbKind::SqlServer;
    if (ArgDBType == QLatin1String("POSTGRE"))
        return RowDbKind::Postgre;
    if (ArgDBType == QLatin1String("ACCESS"))
        return RowDbKind::Access;
    if (ArgDBType == QLatin1String("SQLITE"))
        return RowDbKind::Sqlite;
    return RowDbKind::Oracle;
}

// Dates are turned into the display form here directly: the general reading goes through a
// QDateTime in local time, a time-zone lookup per value, too slow for a script of a million rows.
// The display formats of dates are the fixed ones, so the texts are the same.
QString RowEditText(TFieldType ArgType, const DbCell &ArgCell)
{
    const RowValueForm form = RowValueFormOf(ArgType);
    const bool withTime = ArgType != ftDate;
    if (ArgCell.null || (form != RowValueForm::Date && form != RowValueForm::DateTime)
        || !isIsoDate(ArgCell.data, ArgCell.size, withTime)
        || FormatSettings.ShortDateFormat != QLatin1String("yyyy/MM/dd")
        || FormatSettings.LongTimeFormat != QLatin1String("hh:mm:ss"))
        return DbDisplayText(ArgType, ArgCell);
    char text[19];
    std::memcpy(text, ArgCell.data, 19 <= ArgCell.size ? 19 : 10);
    text[4] = text[7] = '/';
    text[10] = ' ';
    const bool midnight = ArgCell.size < 19 || std::memcmp(text + 11, "00:00:00", 8) == 0;
    return QString::fromLatin1(text, withTime && !midnight ? 19 : 10);
}

QString RowValueSql(TFieldType ArgType, const QString &ArgText, bool ArgNull, RowDbKind ArgKind)
{
    const RowValueForm form = RowValueFormOf(ArgType);
    if (ArgNull || (ArgText.isEmpty() && form != RowValueForm::Text))
        return kNull;
    switch (form) {
    case RowValueForm::Text: return Zu_AddSQ(ArgText);
    case RowValueForm::Plain: return plainLiteral(ArgType, ArgText, ArgKind);
    case RowValueForm::Date:
    case RowValueForm::DateTime: return dateLiteral(form, ArgText, ArgKind);
    }
    return kNull;
}

QString RowColumnSql(const QString &ArgName, RowDbKind ArgKind)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    // PostgreSQL folds bare names to lower case, Oracle to upper case.
    const bool folds = (ArgKind == RowDbKind::Postgre && ArgName != ArgName.toLower())
        || (ArgKind == RowDbKind::Oracle && ArgName != ArgName.toUpper());
    return plain.match(ArgName).hasMatch() && !folds ? ArgName : Zu_AddDQ(ArgName);
}

RowInsertWriter::RowInsertWriter(const QString &ArgTable, const QStringList &ArgColumns, bool ArgSkipNull)
    : FTable(ArgTable), FColumns(ArgColumns), FSkipNull(ArgSkipNull),
      FHead(QStringLiteral("INSERT INTO ") + ArgTable + QStringLiteral(" ( ") + ArgColumns.join(QLatin1Char(','))
            + QStringLiteral(" ) VALUES ("))
{
}

QString RowInsertWriter::Line(const QStringList &ArgValues) const
{
    const bool leavesOut = FSkipNull && ArgValues.contains(kNull);
    // The pieces are gone through twice, to size the line once and then to fill it in place.
    auto pieces = [&](auto &&put) {
        if (leavesOut) {
            auto kept = [&](const QStringList &texts) {
                bool first = true;
                for (qsizetype i = 0; i < ArgValues.size(); ++i) {
                    if (ArgValues[i] != kNull) {
                        if (!first)
                            put(u",");
                        put(texts[i]);
                        first = false;
                    }
                }
            };
            put(u"INSERT INTO ");
            put(FTable);
            put(u" ( ");
            kept(FColumns);
            put(u" ) VALUES (");
            kept(ArgValues);
        } else {
            put(FHead);
            for (qsizetype i = 0; i < ArgValues.size(); ++i) {
                if (i > 0)
                    put(u",");
                put(ArgValues[i]);
            }
        }
        put(u");");
    };
    qsizetype size = 0;
    pieces([&size](QStringView piece) { size += piece.size(); });
    QString line(size, Qt::Uninitialized);
    QChar *at = line.data();
    pieces([&at](QStringView piece) { at = std::copy(piece.begin(), piece.end(), at); });
    return line;
}

QString RowUpdateLine(const QString &ArgTable, const QStringList &ArgNames, const QStringList &ArgValues, int ArgKey)
{
    auto pair = [&](int i) { return Zu_AddDQ(ArgNames[i]) + QStringLiteral(" = ") + ArgValues[i]; };
    QStringList sets;
    for (int i = 0; i < ArgNames.size(); ++i) {
        if (i != ArgKey)
            sets << pair(i);
    }
    return QStringLiteral("UPDATE ") + ArgTable + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
        + QStringLiteral(" WHERE ") + pair(ArgKey) + QLatin1Char(';');
}

QString RowQuotedJoin(const QStringList &ArgTexts, const QString &ArgSep)
{
    QStringList quoted;
    quoted.reserve(ArgTexts.size());
    for (const QString &text : ArgTexts)
        quoted << Zu_AddDQ(text);
    return quoted.join(ArgSep);
}

QString RowPartFileName(const QString &ArgFile, int ArgPart)
{
    return ArgPart <= 1 ? ArgFile : ArgFile + QString::number(ArgPart);
}

bool RowSaveLines(const QString &ArgFile, const QStringList &ArgLines, QString &ArgError)
{
    QSaveFile file(ArgFile);
    if (!file.open(QIODevice::WriteOnly)) {
        ArgError = file.errorString();
        return false;
    }
    // Plain ASCII is the same in code page 932; only other lines need the conversion.
    qsizetype size = 0;
    for (const QString &line : ArgLines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString &line : ArgLines) {
        // Copied as bytes in one pass; a line that turns out not to be ASCII is converted instead.
        const qsizetype at = bytes.size();
        bytes.resize(at + line.size());
        char16_t high = 0;
        std::transform(line.cbegin(), line.cend(), bytes.begin() + at, [&high](QChar c) {
            high |= c.unicode();
            return static_cast<char>(c.unicode());
        });
        if (high >= 0x80) {
            bytes.truncate(at);
            bytes += CodePage932Encode(line);
        }
        bytes += "\r\n";
    }
    file.write(bytes);
    if (!file.commit()) {
        ArgError = file.errorString();
        return false;
    }
    return true;
}

QVariant RowCellValue(TFieldType ArgType, const QString &ArgText, bool ArgNull)
{
    if (ArgNull)
        return QVariant();
    switch (RowValueFormOf(ArgType)) {
    case RowValueForm::Text:
        return ArgText;
    case RowValueForm::Plain: {
        if (ArgType == ftBoolean && isBooleanText(ArgText))
            return ArgText == QLatin1String("True");
        if (!isPlainNumber(ArgText))
            return ArgText;
        bool integral = false;
        const qlonglong integer = ArgText.toLongLong(&integral);
        return integral ? QVariant(integer) : QVariant(ArgText.toDouble());
    }
    case RowValueForm::Date:
    case RowValueForm::DateTime: {
        QDateTime value;
        if (ArgText.isEmpty() || !Zu_TryYMDHHMMToDateTime(ArgText, value))
            return ArgText;
        if (ArgType == ftDate)
            return value.date();
        return value;
    }
    }
    return ArgText;
}
