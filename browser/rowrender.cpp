/*
 * Turns stored cell values into the texts a grid edits, and row values into the SQL literals of
 * INSERT and UPDATE scripts. RowValueFormOf sorts a field type into text, plain, date or
 * date-time, and RowAppendValueSql uses that form and the kind from RowDbKindOf to quote a value,
 * write it bare or wrap it in a date function. RowLiterals packs one row's literals end to end in
 * one string, and each writer joins them into one statement line. RowSaveText writes the finished
 * script, and RowCellValue turns edited text back into a QVariant by the same forms.
 */
#include "browser/rowrender.h"

#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_init.h"
#include "common/zu_quote.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/db_types.h"

#include <QDateTime>
#include <QSaveFile>

#include <cstring>

namespace {

// The literal for a null or an empty non-text value; IsNull compares stored literals with it, so a
// text 'NULL' differs by its quotes.
constexpr std::string_view kNull = "NULL";

// A number as SQL reads it: sign, digits with one optional point, an optional exponent.
bool isPlainNumber(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Moves i over decimal digits and returns how many it passed; the mantissa and the exponent
    // share the one index.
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
    // A lone sign or point, or an empty text, has no digits. ".5" and "5." both pass; "." does
    // not.
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Any byte left over, as in "12abc" or "1e", makes the text a non-number, so it gets quoted.
    // "-1.5e3" passes: sign, 2 mantissa digits, 1 exponent digit.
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
    // The size test comes first because digitsAt reads its positions without bounds checks.
    if (size < 10 || !digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || data[4] != '-' || data[7] != '-')
        return false;
    // Without a time, only the first 10 bytes are checked, whatever follows them.
    if (!withTime || size == 10)
        return true;
    // Bytes after the 19th, such as a fraction or zone, are not checked.
    return size >= 19 && (data[10] == ' ' || data[10] == 'T') && digitsAt({11, 12, 14, 15, 17, 18}) && data[13] == ':'
        && data[16] == ':';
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
    // Each pass copies up to and including the next quote, adds a second one, then drops that
    // prefix; "it's" becomes 'it''s', and an empty text becomes ''.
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
    // A boolean column's other texts fall through to the number test, so "1" goes in bare and
    // "yes" quoted.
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

// Oracle's TO_DATE drops nothing; PostgreSQL's to_date drops the time of day, so a value with
// one takes to_timestamp there; SQLite has neither and stores dates as ISO texts.
void appendDate(std::string &out, RowValueForm form, std::string_view text, RowDbKind kind)
{
    // A colon in the text forces the time format even for a Date column.
    const bool withTime = form == RowValueForm::DateTime || text.find(':') != text.npos;
    if (kind == RowDbKind::Sqlite) {
        QDateTime value;
        // A text that does not parse is kept quoted as it is, not dropped.
        if (!Zu_TryYMDHHMMToDateTime(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), value))
            appendQuoted(out, text);
        else
            appendQuoted(out, value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"))
                                  .toStdString());
        return;
    }
    // Oracle, SQL Server and Access all get TO_DATE. For example, "2012/04/01 13:05:09" becomes "
    // TO_DATE( '2012/04/01 13:05:09','YYYY/MM/DD HH24:MI:SS' )", with its leading blank.
    out += withTime && kind == RowDbKind::Postgre ? " TO_TIMESTAMP( " : " TO_DATE( ";
    appendQuoted(out, text);
    out += withTime ? ",'YYYY/MM/DD HH24:MI:SS' )" : ",'YYYY/MM/DD' )";
}

} // namespace

RowValueForm RowValueFormOf(TFieldType ArgType)
{
    switch (ArgType) {
    case ftDate:
    // A timestamp counts as a date here, so it gets the time format only when its text holds a
    // colon.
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
    // Any other name, including an empty one, is treated as Oracle; the comparisons are
    // case-sensitive.
    return RowDbKind::Oracle;
}

// Dates are turned into the display form here directly: the general reading goes through a
// QDateTime in local time, a time-zone lookup per value, too slow for a script of a million rows.
// The display formats of dates are the fixed ones, so the texts are the same.
std::string_view RowEditText(TFieldType ArgType, const DbCell &ArgCell, std::string &ArgHold)
{
    const std::string_view stored(ArgCell.data, ArgCell.size);
    // A null cell gives an empty view with no data.
    if (ArgCell.null)
        return {};
    if (ArgType == ftBoolean) {
        const char *shown = DbBooleanText(QByteArrayView(ArgCell.data, ArgCell.size));
        // When DbBooleanText knows no display form, the stored bytes are shown as they are.
        return shown ? std::string_view(shown) : stored;
    }
    const RowValueForm form = RowValueFormOf(ArgType);
    // The view points into the cell's own bytes, so it is valid only while the cell is.
    if (ArgType != ftTime && form != RowValueForm::Date && form != RowValueForm::DateTime)
        return stored;
    const bool withTime = ArgType != ftDate;
    if (ArgType == ftTime || !isIsoDate(ArgCell.data, ArgCell.size, withTime)
        || FormatSettings.ShortDateFormat != QLatin1String("yyyy/MM/dd")
        || FormatSettings.LongTimeFormat != QLatin1String("hh:mm:ss")) {
        // The slow path, taken for times, non-ISO texts and changed display formats, leaves its
        // text in ArgHold; the returned view lasts until ArgHold changes.
        ArgHold = DbDisplayText(ArgType, ArgCell).toStdString();
        return ArgHold;
    }
    // A date without a time part or at 00:00:00 shows the date only: "2012-04-01 00:00:00" gives
    // "2012/04/01", while "2012-04-01 13:05:09.5+09" gives "2012/04/01 13:05:09".
    const bool midnight = ArgCell.size < 19 || std::memcmp(ArgCell.data + 11, "00:00:00", 8) == 0;
    ArgHold.assign(ArgCell.data, withTime && !midnight ? 19 : 10);
    ArgHold[4] = ArgHold[7] = '/';
    // This replaces a 'T' separator with a blank.
    if (ArgHold.size() > 10)
        ArgHold[10] = ' ';
    return ArgHold;
}

void RowAppendValueSql(std::string &ArgOut, TFieldType ArgType, std::string_view ArgText, bool ArgNull,
                       RowDbKind ArgKind)
{
    const RowValueForm form = RowValueFormOf(ArgType);
    // An empty non-text value becomes NULL, but an empty text column gets ''.
    if (ArgNull || (ArgText.empty() && form != RowValueForm::Text)) {
        ArgOut += kNull;
        return;
    }
    switch (form) {
    case RowValueForm::Text: appendQuoted(ArgOut, ArgText); break;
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

void RowLiterals::Clear()
{
    FBytes.clear();
    FEnds.clear();
}

void RowLiterals::Append(TFieldType ArgType, std::string_view ArgText, bool ArgNull, RowDbKind ArgKind)
{
    RowAppendValueSql(FBytes, ArgType, ArgText, ArgNull, ArgKind);
    // Each entry records where its literal ends; the start is the previous end.
    FEnds.push_back(FBytes.size());
}

std::string_view RowLiterals::operator[](std::size_t ArgIndex) const
{
    // There is no bounds check, so ArgIndex must be below Count().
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
    // The scan runs only when nulls are skipped, and it stops at the first null.
    for (std::size_t i = 0; FSkipNull && !leavesOut && i < ArgValues.Count(); ++i)
        leavesOut = ArgValues.IsNull(i);
    if (!leavesOut) {
        ArgOut += FHead;
        ArgValues.AppendJoined(ArgOut, ',');
    } else {
        // Writes text(i) for every non-null index with commas between; it is used for both lists,
        // so columns and values stay in step. For columns A,B,C and values 1,NULL,'x', the result
        // is INSERT INTO T ( A,C ) VALUES (1,'x');.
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
        // The key column is left out of SET and used only in WHERE; FKey must index both FNames
        // and the values.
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
    // Part 1 or below keeps the name; otherwise the number is appended, so "out.sql" with part 2
    // gives "out.sql2".
    return ArgPart <= 1 ? ArgFile : ArgFile + QString::number(ArgPart);
}

bool RowSaveText(const QString &ArgFile, std::string_view ArgText, QString &ArgError)
{
    QSaveFile file(ArgFile);
    if (!file.open(QIODevice::WriteOnly)) {
        ArgError = file.errorString();
        return false;
    }
    // Plain ASCII is the same in code page 932; only other text needs the conversion.
    unsigned char high = 0;
    // OR-ing every byte leaves the high bit set exactly when some byte is non-ASCII.
    for (const char c : ArgText)
        high |= static_cast<unsigned char>(c);
    const qsizetype size = static_cast<qsizetype>(ArgText.size());
    if (high < 0x80)
        file.write(ArgText.data(), size);
    else
        file.write(CodePage932Encode(QString::fromUtf8(ArgText.data(), size)));
    // QSaveFile writes the target only on commit, so a failed write leaves an existing file as it
    // was.
    if (!file.commit()) {
        ArgError = file.errorString();
        return false;
    }
    return true;
}

QVariant RowCellValue(TFieldType ArgType, const QString &ArgText, bool ArgNull)
{
    // A null gives an invalid QVariant.
    if (ArgNull)
        return QVariant();
    switch (RowValueFormOf(ArgType)) {
    case RowValueForm::Text:
        return ArgText;
    case RowValueForm::Plain: {
        const std::string text = ArgText.toStdString();
        if (ArgType == ftBoolean && isBooleanText(text))
            return text == "True";
        if (!isPlainNumber(text))
            return ArgText;
        bool integral = false;
        // Only texts that passed the number test get here. "12" gives a qlonglong; "1.5", "1e3" or
        // an integer too large for qlonglong fails toLongLong and gives a double.
        const qlonglong integer = ArgText.toLongLong(&integral);
        return integral ? QVariant(integer) : QVariant(ArgText.toDouble());
    }
    case RowValueForm::Date:
    case RowValueForm::DateTime: {
        QDateTime value;
        // An empty or unparseable date stays as text.
        if (ArgText.isEmpty() || !Zu_TryYMDHHMMToDateTime(ArgText, value))
            return ArgText;
        if (ArgType == ftDate)
            return value.date();
        return value;
    }
    }
    // This is reached only by a form outside the enum's values.
    return ArgText;
}
