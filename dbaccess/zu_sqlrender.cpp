/*
 * Turns a value and a two-letter type code into an SQL literal for one database dialect. Each
 * public entry point picks a dialect, either by name or fixed, and hands off to render. Render
 * maps the null mark to an empty value and passes it to the boolean, number, text or date builder
 * for its code. The builders differ per dialect in quoting, line breaks and date syntax, and an
 * empty number or date becomes NULL. An unknown type code yields an empty string.
 */
#include "dbaccess/zu_sqlrender.h"
#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_init.h"
#include "common/zu_numbers.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"

#include <QRegularExpression>

namespace {

enum class Dialect { Oracle, Access, Postgre, Paradox, Sqlite };

// An empty name falls back to the default type GVemraComWrk_DBType1, and any name not listed here
// is Oracle.
Dialect dialectOf(const QString &dbType)
{
    const QString name = dbType.isEmpty() ? GVemraComWrk_DBType1 : dbType;
    if (name == QLatin1String("MSACCESS"))
        return Dialect::Access;
    if (name == QLatin1String("PARADOX"))
        return Dialect::Paradox;
    if (name == QLatin1String("POSTGRESQL"))
        return Dialect::Postgre;
    if (name == QLatin1String("SQLITE"))
        return Dialect::Sqlite;
    return Dialect::Oracle;
}

const QString kNull = QStringLiteral("NULL");

QString booleanLiteral(Dialect dialect, const QString &v)
{
    static const QStringList truths = {QStringLiteral("Y"), QStringLiteral("YES"), QStringLiteral("T"),
                                       QStringLiteral("TRUE"), QStringLiteral("1"), QStringLiteral("1.000")};
    // Only the listed spellings count as true, compared case-sensitively: "y", "Yes", "2" and an
    // empty value all give 0.
    const QString bit = truths.contains(v) ? QStringLiteral("1") : QStringLiteral("0");
    switch (dialect) {
    // Paradox gets an empty string for any boolean value.
    case Dialect::Paradox: return QString();
    // A bare 1 is an integer, which a boolean column refuses; the quoted form converts.
    case Dialect::Postgre:
    case Dialect::Sqlite: return Zu_AddSQ(bit);
    default: return bit;
    }
}

QString numberLiteral(Dialect dialect, const QString &v)
{
    // Paradox numbers are written in the default database's dialect, or in Oracle's when that
    // default is Paradox too, so the recursion stops after one step.
    if (dialect == Dialect::Paradox) {
        const Dialect fallback = dialectOf(QString());
        return numberLiteral(fallback == Dialect::Paradox ? Dialect::Oracle : fallback, v);
    }
    // The word NULL passes through only for Oracle; in the other dialects it goes on to the
    // cleaning below.
    if (v.isEmpty() || (dialect == Dialect::Oracle && v == kNull))
        return kNull;
    // Cleaning would turn 1E-5 into 15: a well-formed number with an exponent stays as it is.
    static const QRegularExpression exponent(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)[eE][+-]?\\d+$"));
    const QString trimmed = v.trimmed();
    // The match is made on the trimmed text, so " 1.5e3 " comes back as "1.5e3".
    if (exponent.match(trimmed).hasMatch())
        return trimmed;
    return Zu_DelDustNumZ(v);
}

// Text in single quotes as the code page sees it; line breaks inside become character codes and a
// trailing one is dropped.
QString characterLiteral(Dialect dialect, const QString &v)
{
    // Paradox text is only wrapped by Zu_AddSQ, without the code page pass or the line-break
    // handling.
    if (dialect == Dialect::Paradox)
        return Zu_AddSQ(v);
    const QString lineBreak = dialect == Dialect::Sqlite ? QStringLiteral("'||char(13)||char(10)||'")
                                                         : QStringLiteral("'||CHR(13)||CHR(10)||'");
    QString text = CodePage932RoundTrip(v);
    // Quotes are doubled before line breaks are replaced, because the replacement contains quotes
    // that must stay single. Example, for text the code page keeps unchanged: it's plus CRLF
    // becomes it''s plus CRLF, then it''s'||CHR(13)||CHR(10)||'. The trailing break is chopped,
    // and the result is 'it''s'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    text.replace(QStringLiteral("\r\n"), lineBreak);
    // Only one trailing break is dropped, so a lone CRLF ends as ''.
    if (text.endsWith(lineBreak))
        text.chop(lineBreak.size());
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The order matters: Date, DateTime and Time are 0, 1 and 2, which index the format, mask and type
// arrays below.
enum class Moment { Date, DateTime, Time };

// The value as the dialect's date, date-and-time or time literal. A value that is no date goes in
// as typed, so the database refuses it instead of storing a made-up date.
QString momentLiteral(Dialect dialect, Moment moment, const QString &v)
{
    // An empty value or a 0 is NULL in every dialect; the word NULL is only for Oracle.
    if (v.isEmpty() || v == QLatin1String("0") || (dialect == Dialect::Oracle && v == kNull))
        return kNull;
    // SYSDATE becomes the dialect's current date or timestamp. For a time, or for Access and
    // Paradox, it goes on below as ordinary text.
    if (v == QLatin1String("SYSDATE") && moment != Moment::Time) {
        switch (dialect) {
        case Dialect::Oracle: return v;
        case Dialect::Postgre: return moment == Moment::Date ? QStringLiteral("CURRENT_DATE") : QStringLiteral("LOCALTIMESTAMP");
        case Dialect::Sqlite:
            return moment == Moment::Date ? QStringLiteral("date('now','localtime')")
                                          : QStringLiteral("datetime('now','localtime')");
        default: break;
        }
    }
    const bool iso = dialect == Dialect::Sqlite;
    QDateTime value;
    QString text = v;
    // A value Zu_TryYMDHHMMToDateTime reads is rewritten with slashes, or with dashes for SQLite.
    // A value it cannot read keeps its typed text.
    if (Zu_TryYMDHHMMToDateTime(v, value)) {
        static const char *const slashed[] = {"yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss", "HH:mm:ss"};
        static const char *const isoForms[] = {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss"};
        const int k = static_cast<int>(moment);
        text = value.toString(QLatin1String(iso ? isoForms[k] : slashed[k]));
    }
    const QString quoted = Zu_AddSQ(text);
    switch (dialect) {
    case Dialect::Oracle: {
        static const char *const masks[] = {"'YYYY/MM/DD'", "'YYYY/MM/DD HH24:MI:SS'", "'HH24:MI:SS'"};
        return QStringLiteral("TO_DATE( %1, %2 )").arg(quoted, QLatin1String(masks[static_cast<int>(moment)]));
    }
    case Dialect::Access:
    case Dialect::Sqlite:
        return quoted;
    case Dialect::Postgre:
    case Dialect::Paradox: {
        static const char *const pgTypes[] = {"DATE", "TIMESTAMP", "TIME"};
        static const char *const paraTypes[] = {"DATE", "DATE", "TIME"};
        // Paradox casts a date-and-time to DATE, the same as a date.
        const auto &types = dialect == Dialect::Postgre ? pgTypes : paraTypes;
        return QStringLiteral("CAST( %1 AS %2 )").arg(quoted, QLatin1String(types[static_cast<int>(moment)]));
    }
    }
    return QString();
}

QString render(Dialect dialect, const QString &type, const QString &value)
{
    // A value equal to GVemraComCns_NullMark counts as empty, so each builder gives its
    // empty-value result, such as NULL for a number or date.
    const QString v = value == GVemraComCns_NullMark ? QString() : value;
    if (type == QLatin1String("BL"))
        return booleanLiteral(dialect, v);
    if (type == QLatin1String("NU"))
        return numberLiteral(dialect, v);
    if (type == QLatin1String("CH"))
        return characterLiteral(dialect, v);
    if (type == QLatin1String("DA"))
        return momentLiteral(dialect, Moment::Date, v);
    if (type == QLatin1String("DT"))
        return momentLiteral(dialect, Moment::DateTime, v);
    if (type == QLatin1String("TI"))
        return momentLiteral(dialect, Moment::Time, v);
    return QString();
}

} // namespace

QString Zu_SqlAddSepa(const QString &ArgDBType, const QString &ArgType, const QString &ArgStr)
{
    // The wrappers below differ only in the dialect they pass; only this one chooses the dialect
    // by name.
    return render(dialectOf(ArgDBType), ArgType, ArgStr);
}

QString Zu_OraSqlAddSepa(const QString &ArgType, const QString &ArgStr)
{
    return render(Dialect::Oracle, ArgType, ArgStr);
}

QString Zu_AccSqlAddSepa(const QString &ArgType, const QString &ArgStr)
{
    return render(Dialect::Access, ArgType, ArgStr);
}

QString Zu_PostSqlAddSepa(const QString &ArgType, const QString &ArgStr)
{
    return render(Dialect::Postgre, ArgType, ArgStr);
}

QString Zu_ParaSqlAddSepa(const QString &ArgType, const QString &ArgStr)
{
    return render(Dialect::Paradox, ArgType, ArgStr);
}

QString Zu_SqliteSqlAddSepa(const QString &ArgType, const QString &ArgStr)
{
    return render(Dialect::Sqlite, ArgType, ArgStr);
}
