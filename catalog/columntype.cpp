#include "catalog/columntype.h"

#include "catalog/tableddl.h"
#include "dbaccess/db_types.h"

namespace {

// What a column holds, whatever kind named its type.
struct THeld {
    TFieldType Type = ftUnknown;
    bool Zoned = false; // a time or timestamp with its time zone
    int Digits = 0;     // length or precision; 0 when unknown
    int Decimals = 0;   // scale
};

int count(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString countText(int n)
{
    return n > 0 ? QString::number(n) : QString();
}

// A type that only the result's fields named ("ftString"): the row was read without a catalog.
bool isFieldTypeName(const QString &type)
{
    return type.startsWith(QLatin1String("ft"));
}

bool isDecimal(TFieldType type)
{
    return type == ftBCD || type == ftFMTBcd;
}

THeld heldBy(const TStructureRow &row, DbKind sourceKind)
{
    THeld held;
    held.Digits = count(row[CnsRetuKeta]);
    held.Decimals = count(row[CnsRetuDecimal]);
    const QString type = row[CnsRetuKata].trimmed();
    if (isFieldTypeName(type)) {
        held.Type = Zu_ChgDBF2Ft(type);
        // A result gives a decimal declared without precision as 38 digits and no decimals.
        if (isDecimal(held.Type) && held.Digits >= 38 && held.Decimals == 0)
            held.Digits = 0;
        return held;
    }
    const QString upper = type.toUpper();
    held.Zoned = upper.contains(QLatin1String("TIME ZONE")) || upper == QLatin1String("TIMESTAMPTZ")
        || upper == QLatin1String("TIMETZ");
    // "TIMESTAMP(6) WITH TIME ZONE" and "TIMESTAMP WITH TIME ZONE" are timestamps underneath.
    const QString base = upper.section(QLatin1Char('('), 0, 0).section(QLatin1String(" WITH"), 0, 0).trimmed();
    held.Type = DbTypeFromName(base, -1, -1, -1).type;
    // Oracle's DATE keeps the time of day.
    if (sourceKind == DbKind::Oracle && held.Type == ftDate)
        held.Type = ftDateTime;
    return held;
}

QString sized(const QString &name, int digits, int decimals = 0)
{
    if (digits <= 0)
        return name;
    return name + QLatin1Char('(') + QString::number(digits)
        + (decimals > 0 ? QLatin1Char(',') + QString::number(decimals) : QString()) + QLatin1Char(')');
}

// PostgreSQL's types; SQLite takes the same names, which give it the matching affinity and read
// back as the same field types, except where its storage would change a value.
QString postgresType(const THeld &held, bool sqlite)
{
    switch (held.Type) {
    case ftBoolean: return QStringLiteral("BOOLEAN");
    case ftSmallint: return QStringLiteral("SMALLINT");
    case ftInteger: case ftWord: case ftAutoInc: return QStringLiteral("INTEGER");
    case ftLargeint: return QStringLiteral("BIGINT");
    case ftFloat: return QStringLiteral("DOUBLE PRECISION");
    case ftCurrency: return QStringLiteral("NUMERIC(19,4)");
    case ftBCD: case ftFMTBcd:
        // SQLite keeps a number as a 64-bit integer or a double: a decimal neither holds exactly stays text.
        if (sqlite && (held.Digits > 18 || (held.Decimals > 0 && held.Digits > 15)))
            return QStringLiteral("TEXT");
        return sized(QStringLiteral("NUMERIC"), held.Digits, held.Decimals);
    case ftFixedChar: case ftFixedWideChar:
        return held.Digits > 0 ? sized(QStringLiteral("CHAR"), held.Digits) : QStringLiteral("TEXT");
    case ftString: case ftWideString:
        return held.Digits > 0 ? sized(QStringLiteral("VARCHAR"), held.Digits) : QStringLiteral("TEXT");
    case ftDate: return QStringLiteral("DATE");
    case ftTime: return held.Zoned && !sqlite ? QStringLiteral("TIME WITH TIME ZONE") : QStringLiteral("TIME");
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp:
        return held.Zoned && !sqlite ? QStringLiteral("TIMESTAMP WITH TIME ZONE") : QStringLiteral("TIMESTAMP");
    case ftGuid: return sqlite ? QStringLiteral("TEXT") : QStringLiteral("UUID");
    default: break;
    }
    if (DbIsBinaryType(held.Type))
        return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    return QStringLiteral("TEXT");
}

// An Oracle declaration: NUMBER (p,s ) or NUMBER (p ), plain NUMBER without digits; no size for
// the dates; any other type (n ) when it has a size.
QString oracleDeclaration(const QString &name, const QString &digits, const QString &decimals)
{
    if (digits.isEmpty() || name == QLatin1String("DATE") || name == QLatin1String("DATETIME")
        || name == QLatin1String("TIMESTAMP"))
        return name;
    if (name == QLatin1String("NUMBER") && !decimals.isEmpty())
        return name + QStringLiteral(" (") + digits + QLatin1Char(',') + decimals + QStringLiteral(" )");
    return name + QStringLiteral(" (") + digits + QStringLiteral(" )");
}

QString oracleType(const THeld &held)
{
    const QString number = QStringLiteral("NUMBER");
    switch (held.Type) {
    case ftBoolean: return oracleDeclaration(number, QStringLiteral("1"), QString());
    case ftSmallint: return oracleDeclaration(number, QStringLiteral("5"), QString());
    case ftInteger: case ftWord: case ftAutoInc: return oracleDeclaration(number, QStringLiteral("10"), QString());
    case ftLargeint: return oracleDeclaration(number, QStringLiteral("19"), QString());
    case ftFloat: return QStringLiteral("BINARY_DOUBLE");
    case ftCurrency: return oracleDeclaration(number, QStringLiteral("19"), QStringLiteral("4"));
    case ftBCD: case ftFMTBcd: return oracleDeclaration(number, countText(held.Digits), countText(held.Decimals));
    case ftFixedChar: case ftFixedWideChar:
        if (held.Digits > 0)
            return oracleDeclaration(QStringLiteral("CHAR"), countText(held.Digits), QString());
        break;
    case ftString: case ftWideString:
        if (held.Digits > 0)
            return oracleDeclaration(QStringLiteral("VARCHAR2"), countText(held.Digits), QString());
        break;
    case ftMemo: case ftFmtMemo: case ftOraClob: case ftWideMemo: return QStringLiteral("CLOB");
    case ftDate: return QStringLiteral("DATE");
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp:
        return held.Zoned ? QStringLiteral("TIMESTAMP WITH TIME ZONE") : QStringLiteral("TIMESTAMP");
    default: break;
    }
    if (DbIsBinaryType(held.Type))
        return QStringLiteral("BLOB");
    // Texts of unknown length, times, identifiers and anything else as text.
    return oracleDeclaration(QStringLiteral("VARCHAR2"), QStringLiteral("4000"), QString());
}

} // namespace

QString CopyColumnType(const TStructureRow &ArgRow, DbKind ArgSourceKind, DbKind ArgKind)
{
    const QString type = ArgRow[CnsRetuKata].trimmed();
    const bool sameCatalog = ArgSourceKind == ArgKind && !isFieldTypeName(type);
    switch (ArgKind) {
    case DbKind::Postgre:
        return sameCatalog ? PostgresColumnType(ArgRow) : postgresType(heldBy(ArgRow, ArgSourceKind), false);
    case DbKind::Sqlite:
        return postgresType(heldBy(ArgRow, ArgSourceKind), true);
    case DbKind::Oracle:
    case DbKind::SqlServer:
    case DbKind::Access:
    case DbKind::Other:
        break;
    }
    return sameCatalog ? oracleDeclaration(type, ArgRow[CnsRetuKeta].trimmed(), ArgRow[CnsRetuDecimal].trimmed())
                       : oracleType(heldBy(ArgRow, ArgSourceKind));
}
