#include "writers/rowrender.h"

#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_init.h"
#include "common/zu_quote.h"
#include "common/zu_readonly.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/db_types.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr std::string_view kNull = "NULL";

// A number as SQL reads it: sign, digits with one optional point, an optional exponent.
bool isPlainNumber(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// A date at the text's start, "yyyy-MM-dd" with sep between its parts, and with withTime a time
// "hh:mm:ss" after a blank or a "T". Stored dates are ISO texts ("2012-04-01 13:05:09.5+09"),
// shown ones have "/" ("2012/04/01 13:05:09").
bool hasDateAt(std::string_view text, char sep, bool withTime)
{
    auto digitsAt = [text](std::initializer_list<std::size_t> at) {
        for (std::size_t k : at) {
            if (text[k] < '0' || text[k] > '9')
                return false;
        }
        return true;
    };
    if (text.size() < (withTime ? 19u : 10u) || !digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || text[4] != sep || text[7] != sep)
        return false;
    return !withTime
        || ((text[10] == ' ' || text[10] == 'T') && digitsAt({11, 12, 14, 15, 17, 18}) && text[13] == ':' && text[16] == ':');
}

bool isBooleanText(std::string_view text)
{
    return text == "True" || text == "False";
}

// The text in single quotes, inner ones doubled. A quote byte is never part of a longer UTF-8
// character, so the bytes can be copied between the quotes.
void appendQuoted(std::string &out, std::string_view text)
{
    out += '\'';
    for (std::size_t quote; (quote = text.find('\'')) != text.npos; text.remove_prefix(quote + 1)) {
        out.append(text.substr(0, quote + 1));
        out += '\'';
    }
    out.append(text);
    out += '\'';
}

// A number or boolean goes in bare only when it reads as one: SQLite keeps any text in any
// column, and such a text written bare would change the statement.
void appendPlain(std::string &out, TFieldType type, std::string_view text, RowDbKind kind)
{
    if (type == ftBoolean && isBooleanText(text)) {
        // SQL Server's bit takes 1 and 0 only.
        if (kind == RowDbKind::SqlServer)
            out += text == "True" ? '1' : '0';
        else
            out += text;
    } else if (isPlainNumber(text)) {
        out += text;
    } else {
        appendQuoted(out, text);
    }
}

// A date as the fields show it: "yyyy/MM/dd", with " hh:mm:ss" unless at midnight.
bool isShownDate(std::string_view text)
{
    return (text.size() == 10 && hasDateAt(text, '/', false)) || (text.size() == 19 && text[10] == ' ' && hasDateAt(text, '/', true));
}

// The parts of a date that says more than the shown form:
// "yyyy/MM/dd[ hh:mm:ss[.f]][ ][+-hh[[:]mm]][ BC]".
struct LongDate {
    std::string_view date, time, fraction;
    std::string offset; // "+hh:mm"
    bool bc = false;
};

std::optional<LongDate> readLongDate(std::string_view text)
{
    constexpr std::string_view digits = "0123456789";
    LongDate d;
    d.bc = text.ends_with(" BC");
    if (d.bc)
        text.remove_suffix(3);
    if (!hasDateAt(text, '/', false))
        return std::nullopt;
    d.date = text.substr(0, 10);
    if (hasDateAt(text, '/', true) && text[10] == ' ') {
        d.time = text.substr(11, 8);
        text.remove_prefix(19);
        if (text.starts_with('.')) {
            const std::size_t end = std::min(text.find_first_not_of(digits, 1), text.size());
            d.fraction = text.substr(0, end);
            text.remove_prefix(end);
        }
    } else {
        text.remove_prefix(10);
    }
    if (text.starts_with(' '))
        text.remove_prefix(1);
    if (text.empty())
        return d;
    // The zone: a sign, two digits of hours and optionally two of minutes, with or without ":".
    std::string zone(text);
    if (zone.size() == 6 && zone[3] == ':')
        zone.erase(3, 1);
    if (zone.size() == 3)
        zone += "00";
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-') || zone.find_first_not_of(digits, 1) != zone.npos)
        return std::nullopt;
    d.offset = zone.substr(0, 3) + ':' + zone.substr(3);
    return d;
}

// A value that the shown form would cut (fractional seconds, a time zone, a date before Christ,
// infinity): the ISO text, as the other kinds read it.
void appendIsoDate(std::string &out, std::string_view text, RowDbKind kind)
{
    std::string iso(text);
    if (hasDateAt(text, '/', false)) {
        iso[4] = iso[7] = '-';
        // SQL Server reads the form with "T" alike whatever its date order.
        if (kind == RowDbKind::SqlServer && hasDateAt(text, '/', true))
            iso[10] = 'T';
    }
    appendQuoted(out, iso);
}

// The same on Oracle, through longer masks: a signed year, fractional seconds, the zone's hours and minutes.
void appendOracleLongDate(std::string &out, const LongDate &d)
{
    std::string value(d.bc ? "-" : "");
    value.append(d.date);
    std::string mask(d.bc ? "SYYYY/MM/DD" : "YYYY/MM/DD");
    if (!d.time.empty()) {
        value.append(" ").append(d.time).append(d.fraction);
        mask += d.fraction.empty() ? " HH24:MI:SS" : " HH24:MI:SS.FF";
    }
    if (!d.offset.empty()) {
        value.append(" ").append(d.offset);
        mask += " TZH:TZM";
    }
    out += !d.offset.empty() ? " TO_TIMESTAMP_TZ( " : !d.fraction.empty() ? " TO_TIMESTAMP( " : " TO_DATE( ";
    appendQuoted(out, value);
    out += ",'" + mask + "' )";
}

// Oracle's TO_DATE drops nothing; PostgreSQL's to_date drops the time of day, so a value with
// one takes to_timestamp there; SQLite has neither and stores dates as ISO texts.
void appendDate(std::string &out, RowValueForm form, std::string_view text, RowDbKind kind)
{
    if (!isShownDate(text)) {
        if (kind != RowDbKind::Oracle) {
            appendIsoDate(out, text, kind);
            return;
        }
        if (const std::optional<LongDate> d = readLongDate(text)) {
            appendOracleLongDate(out, *d);
            return;
        }
    }
    const bool withTime = form == RowValueForm::DateTime || text.size() > 10;
    if (kind == RowDbKind::Sqlite) {
        QDateTime value;
        if (!Zu_TryYMDHHMMToDateTime(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), value))
            appendQuoted(out, text);
        else
            appendQuoted(out, value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"))
                                  .toStdString());
        return;
    }
    out += withTime && kind == RowDbKind::Postgre ? " TO_TIMESTAMP( " : " TO_DATE( ";
    appendQuoted(out, text);
    out += withTime ? ",'YYYY/MM/DD HH24:MI:SS' )" : ",'YYYY/MM/DD' )";
}

// Binary values as the kind's binary literal. PostgreSQL hands bytea over as its text form
// ("\x0102"), the other databases as the bytes themselves.
void appendBinary(std::string &out, std::string_view bytes, RowDbKind kind)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    auto appendHex = [&out](std::string_view raw) {
        for (const char c : raw) {
            const auto b = static_cast<unsigned char>(c);
            out += hexDigits[b >> 4];
            out += hexDigits[b & 0x0F];
        }
    };
    switch (kind) {
    case RowDbKind::Postgre:
        if (bytes.substr(0, 2) == "\\x") {
            appendQuoted(out, bytes);
        } else {
            out += "'\\x";
            appendHex(bytes);
            out += '\'';
        }
        out += "::bytea";
        break;
    case RowDbKind::Sqlite:
        out += "X'";
        appendHex(bytes);
        out += '\'';
        break;
    case RowDbKind::Oracle:
        out += "HEXTORAW('";
        appendHex(bytes);
        out += "')";
        break;
    case RowDbKind::SqlServer:
    case RowDbKind::Access:
        out += "0x";
        appendHex(bytes);
        break;
    }
}

} // namespace

RowValueForm RowValueFormOf(TFieldType ArgType)
{
    if (DbIsBinaryType(ArgType))
        return RowValueForm::Binary;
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

RowDbKind RowDbKindOf(DbKind ArgKind)
{
    switch (ArgKind) {
    case DbKind::SqlServer:
    case DbKind::Other: return RowDbKind::SqlServer;
    case DbKind::Postgre: return RowDbKind::Postgre;
    case DbKind::Access: return RowDbKind::Access;
    case DbKind::Sqlite: return RowDbKind::Sqlite;
    case DbKind::Oracle: break;
    }
    return RowDbKind::Oracle;
}

// Dates are turned into the display form here directly: the general reading goes through a
// QDateTime in local time, a time-zone lookup per value, too slow for a script of a million rows.
// The display formats of dates are the fixed ones, so the texts are the same.
std::string_view RowEditText(TFieldType ArgType, const DbCell &ArgCell, std::string &ArgHold)
{
    const std::string_view stored(ArgCell.data, ArgCell.size);
    if (ArgCell.null)
        return {};
    if (ArgType == ftBoolean) {
        const char *shown = DbBooleanText(QByteArrayView(ArgCell.data, ArgCell.size));
        return shown ? std::string_view(shown) : stored;
    }
    // Fractional seconds and a time zone stay with a time of day.
    if (ArgType == ftTime && ArgCell.size > 8)
        return stored;
    const RowValueForm form = RowValueFormOf(ArgType);
    if (ArgType != ftTime && form != RowValueForm::Date && form != RowValueForm::DateTime)
        return stored;
    const bool withTime = ArgType != ftDate;
    // What the shown form would cut (fractional seconds, a time zone, " BC", the time of day of
    // a date column that holds one) stays behind it.
    if (ArgType != ftTime && hasDateAt(stored, '-', false)) {
        const std::size_t base = hasDateAt(stored, '-', true) ? 19 : 10;
        const bool timeCut = !withTime && base == 19 && std::memcmp(ArgCell.data + 11, "00:00:00", 8) != 0;
        if (base < ArgCell.size || timeCut) {
            ArgHold.assign(stored);
            ArgHold[4] = ArgHold[7] = '/';
            if (base == 19)
                ArgHold[10] = ' ';
            return ArgHold;
        }
    }
    if (ArgType == ftTime || !hasDateAt(stored, '-', withTime && ArgCell.size > 10)
        || FormatSettings.ShortDateFormat != QLatin1String("yyyy/MM/dd")
        || FormatSettings.LongTimeFormat != QLatin1String("hh:mm:ss")) {
        ArgHold = DbDisplayText(ArgType, ArgCell).toStdString();
        return ArgHold;
    }
    const bool midnight = ArgCell.size < 19 || std::memcmp(ArgCell.data + 11, "00:00:00", 8) == 0;
    ArgHold.assign(ArgCell.data, withTime && !midnight ? 19 : 10);
    ArgHold[4] = ArgHold[7] = '/';
    if (ArgHold.size() > 10)
        ArgHold[10] = ' ';
    return ArgHold;
}

void RowAppendValueSql(std::string &ArgOut, TFieldType ArgType, std::string_view ArgText, bool ArgNull,
                       RowDbKind ArgKind)
{
    const RowValueForm form = RowValueFormOf(ArgType);
    if (ArgNull || (ArgText.empty() && form != RowValueForm::Text && form != RowValueForm::Binary)) {
        ArgOut += kNull;
        return;
    }
    switch (form) {
    case RowValueForm::Text: appendQuoted(ArgOut, ArgText); break;
    case RowValueForm::Binary: appendBinary(ArgOut, ArgText, ArgKind); break;
    case RowValueForm::Plain: appendPlain(ArgOut, ArgType, ArgText, ArgKind); break;
    case RowValueForm::Date:
    case RowValueForm::DateTime: appendDate(ArgOut, form, ArgText, ArgKind); break;
    }
}

QString RowColumnSql(const QString &ArgName, RowDbKind ArgKind)
{
    return DbSqlName(ArgName, ArgKind == RowDbKind::Postgre ? DbNameCase::Lower
                              : ArgKind == RowDbKind::Oracle ? DbNameCase::Upper
                                                             : DbNameCase::Any);
}

QString RowTableSql(const QString &ArgName, RowDbKind ArgKind)
{
    QStringList parts = ArgName.split(QLatin1Char('.'));
    for (QString &part : parts)
        part = RowColumnSql(part, ArgKind);
    return parts.join(QLatin1Char('.'));
}

void RowLiterals::Clear()
{
    FBytes.clear();
    FEnds.clear();
}

void RowLiterals::Append(TFieldType ArgType, std::string_view ArgText, bool ArgNull, RowDbKind ArgKind)
{
    RowAppendValueSql(FBytes, ArgType, ArgText, ArgNull, ArgKind);
    FEnds.push_back(FBytes.size());
}

std::string_view RowLiterals::operator[](std::size_t ArgIndex) const
{
    const std::size_t from = ArgIndex == 0 ? 0 : FEnds[ArgIndex - 1];
    return std::string_view(FBytes).substr(from, FEnds[ArgIndex] - from);
}

bool RowLiterals::IsNull(std::size_t ArgIndex) const
{
    return (*this)[ArgIndex] == kNull;
}

void RowLiterals::AppendJoined(std::string &ArgOut, char ArgSep) const
{
    for (std::size_t i = 0; i < Count(); ++i) {
        if (i > 0)
            ArgOut += ArgSep;
        ArgOut += (*this)[i];
    }
}

RowInsertWriter::RowInsertWriter(const QString &ArgTable, const QStringList &ArgColumns, bool ArgSkipNull)
    : FTable(ArgTable.toStdString()), FSkipNull(ArgSkipNull),
      FHead(("INSERT INTO " + ArgTable + " ( " + ArgColumns.join(QLatin1Char(',')) + " ) VALUES (").toStdString())
{
    for (const QString &column : ArgColumns)
        FColumns.push_back(column.toStdString());
}

void RowInsertWriter::AppendLine(std::string &ArgOut, const RowLiterals &ArgValues) const
{
    bool leavesOut = false;
    for (std::size_t i = 0; FSkipNull && !leavesOut && i < ArgValues.Count(); ++i)
        leavesOut = ArgValues.IsNull(i);
    if (!leavesOut) {
        ArgOut += FHead;
        ArgValues.AppendJoined(ArgOut, ',');
    } else {
        auto kept = [&](auto &&text) {
            bool first = true;
            for (std::size_t i = 0; i < ArgValues.Count(); ++i) {
                if (!ArgValues.IsNull(i)) {
                    if (!first)
                        ArgOut += ',';
                    ArgOut += text(i);
                    first = false;
                }
            }
        };
        ArgOut += "INSERT INTO ";
        ArgOut += FTable;
        ArgOut += " ( ";
        kept([this](std::size_t i) { return std::string_view(FColumns[i]); });
        ArgOut += " ) VALUES (";
        kept([&ArgValues](std::size_t i) { return ArgValues[i]; });
    }
    ArgOut += ");";
}

RowUpdateWriter::RowUpdateWriter(const QString &ArgTable, const QStringList &ArgNames, int ArgKey)
    : FHead(("UPDATE " + ArgTable + " SET ").toStdString()), FKey(static_cast<std::size_t>(ArgKey))
{
    for (const QString &name : ArgNames)
        FNames.push_back((Zu_AddDQ(name) + " = ").toStdString());
}

void RowUpdateWriter::AppendLine(std::string &ArgOut, const RowLiterals &ArgValues) const
{
    ArgOut += FHead;
    bool first = true;
    for (std::size_t i = 0; i < FNames.size(); ++i) {
        if (i == FKey)
            continue;
        if (!first)
            ArgOut += ',';
        ArgOut += FNames[i];
        ArgOut += ArgValues[i];
        first = false;
    }
    ArgOut += " WHERE ";
    ArgOut += FNames[FKey];
    ArgOut += ArgValues[FKey];
    ArgOut += ';';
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

bool RowSaveText(const QString &ArgFile, std::string_view ArgText, bool &ArgUtf8, QString &ArgError)
{
    // Plain ASCII is the same in code page 932; other text is converted when the code page holds
    // every character of it, and stays UTF-8 otherwise, so that nothing becomes "?".
    unsigned char high = 0;
    for (const char c : ArgText)
        high |= static_cast<unsigned char>(c);
    QByteArray bytes = QByteArray::fromRawData(ArgText.data(), static_cast<qsizetype>(ArgText.size()));
    ArgUtf8 = false;
    if (high >= 0x80) {
        QByteArray converted = CodePage932Encode(QString::fromUtf8(bytes));
        // Each character the code page lacks becomes one more "?"; no byte of a double-byte
        // character is a "?", so counting them tells.
        ArgUtf8 = converted.count('?') != bytes.count('?');
        if (!ArgUtf8)
            bytes = std::move(converted);
    }
    if (Zu_FileReadOnly(ArgFile)) {
        ArgError = GVemraComCns_ReadOnlyReason;
        return false;
    }
    // Every step is checked, the sync too (commit leaves it unchecked): on a failure the
    // temporary file is dropped and a file of that name stays as it was.
    QSaveFile file(ArgFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        ArgError = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        ArgError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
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
    case RowValueForm::Binary:
        return ArgText;
    case RowValueForm::Plain: {
        const std::string text = ArgText.toStdString();
        if (ArgType == ftBoolean && isBooleanText(text))
            return text == "True";
        if (!isPlainNumber(text))
            return ArgText;
        bool integral = false;
        const qlonglong integer = ArgText.toLongLong(&integral);
        // A negative zero is a float: as an integer it would lose its sign.
        if (integral && (integer != 0 || !ArgText.startsWith(QLatin1Char('-'))))
            return integer;
        return ArgText.toDouble();
    }
    case RowValueForm::Date:
    case RowValueForm::DateTime: {
        // Fractional seconds stay in the cell's value; a time zone or an era keeps the text.
        qsizetype end = ArgText.size();
        double fraction = 0;
        if (end > 20 && ArgText[19] == QLatin1Char('.')) {
            bool digits = true;
            for (const QChar c : ArgText.mid(20))
                digits = digits && c.isDigit();
            if (digits) {
                fraction = (QStringLiteral("0") + ArgText.mid(19)).toDouble();
                end = 19;
            }
        }
        QDateTime value;
        if (ArgText.isEmpty() || !Zu_TryYMDHHMMToDateTime(ArgText.left(end), value))
            return ArgText;
        if (ArgType == ftDate)
            return value.date();
        return value.addMSecs(qRound64(fraction * 1000));
    }
    }
    return ArgText;
}
