#include "browser/rowrender.h"

#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_quote.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kNull = QStringLiteral("NULL");

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

bool isBooleanText(const QString &text)
{
    return text == QLatin1String("True") || text == QLatin1String("False");
}

// A number or boolean goes in bare only when it reads as one: SQLite keeps any text in any
// column, and such a text written bare would change the statement.
QString plainLiteral(TFieldType type, const QString &text, const QString &dbType)
{
    if (type == ftBoolean && isBooleanText(text)) {
        // SQL Server's bit takes 1 and 0 only.
        if (dbType == QLatin1String("SQLSERVER"))
            return text == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0");
        return text;
    }
    return isPlainNumber(text) ? text : Zu_AddSQ(text);
}

// Oracle's TO_DATE drops nothing; PostgreSQL's to_date drops the time of day, so a value with
// one takes to_timestamp there; SQLite has neither and stores dates as ISO texts.
QString dateLiteral(RowValueForm form, const QString &text, const QString &dbType)
{
    const bool withTime = form == RowValueForm::DateTime || text.contains(QLatin1Char(':'));
    if (dbType == QLatin1String("SQLITE")) {
        QDateTime value;
        if (!Zu_TryYMDHHMMToDateTime(text, value))
            return Zu_AddSQ(text);
        return Zu_AddSQ(value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd")));
    }
    const QString function = withTime && dbType == QLatin1String("POSTGRE") ? QStringLiteral("TO_TIMESTAMP")
                                                                            : QStringLiteral("TO_DATE");
    const QString mask = withTime ? QStringLiteral("'YYYY/MM/DD HH24:MI:SS'") : QStringLiteral("'YYYY/MM/DD'");
    return QLatin1Char(' ') + function + QStringLiteral("( ") + Zu_AddSQ(text) + QLatin1Char(',') + mask
        + QStringLiteral(" )");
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

QString RowValueSql(TFieldType ArgType, const QString &ArgText, bool ArgNull, const QString &ArgDBType)
{
    const RowValueForm form = RowValueFormOf(ArgType);
    if (ArgNull || (ArgText.isEmpty() && form != RowValueForm::Text))
        return kNull;
    switch (form) {
    case RowValueForm::Text: return Zu_AddSQ(ArgText);
    case RowValueForm::Plain: return plainLiteral(ArgType, ArgText, ArgDBType);
    case RowValueForm::Date:
    case RowValueForm::DateTime: return dateLiteral(form, ArgText, ArgDBType);
    }
    return kNull;
}

QString RowColumnSql(const QString &ArgName, const QString &ArgDBType)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    // PostgreSQL folds bare names to lower case, Oracle to upper case.
    const bool folds = (ArgDBType == QLatin1String("POSTGRE") && ArgName != ArgName.toLower())
        || (ArgDBType == QLatin1String("ORACLE") && ArgName != ArgName.toUpper());
    return plain.match(ArgName).hasMatch() && !folds ? ArgName : Zu_AddDQ(ArgName);
}

QString RowInsertLine(const QString &ArgTable, const QStringList &ArgColumns, const QStringList &ArgValues,
                      bool ArgSkipNull)
{
    QStringList columns, values;
    for (int i = 0; i < ArgColumns.size(); ++i) {
        if (ArgSkipNull && ArgValues[i] == kNull)
            continue;
        columns << ArgColumns[i];
        values << ArgValues[i];
    }
    return QStringLiteral("INSERT INTO ") + ArgTable + QStringLiteral(" ( ") + columns.join(QLatin1Char(','))
        + QStringLiteral(" ) VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(");");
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
    const QString crlf = QStringLiteral("\r\n");
    for (const QString &line : ArgLines)
        file.write(CodePage932Encode(line + crlf));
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
