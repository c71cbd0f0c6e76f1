/*
 * Resolves the table name typed or chosen in the table selector to the entry in the catalog's
 * list, and writes it as a statement names it. splitParts and hasDoubleByte decide where the
 * schema ends and which part is quoted, and FindListedTable picks an entry by exact match, then by
 * the kind's case, then by a unique case-blind match. SelectorTableRow and SelectorTableSql apply
 * this over the combo's first fields, falling back to QuoteTableName when the name is not listed.
 */
#include "browser/tablename.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "dbaccess/db_sqlname.h"

namespace {

bool hasDoubleByte(const QString &text)
{
    for (const QChar c : text) {
        // A character counts as double-byte when code page 932 encodes it in two bytes.
        if (CodePage932Encode(QString(c)).size() == 2)
            return true;
    }
    return false;
}

// The dot-separated parts of a typed name, a part in double quotes read as the name inside; empty
// when the text does not split cleanly (an empty part, a stray or unclosed quote).
QStringList splitParts(const QString &text)
{
    QStringList parts;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        QString part;
        if (i < n && text[i] == QLatin1Char('"')) {
            bool closed = false;
            // Inside quotes, a doubled quote gives one quote; the loop's ++i also steps past the
            // closing quote.
            for (++i; i < n && !closed; ++i) {
                if (text[i] != QLatin1Char('"'))
                    part += text[i];
                else if (i + 1 < n && text[i + 1] == QLatin1Char('"'))
                    part += text[++i];
                else
                    closed = true;
            }
            // The closing quote must end the text or be followed by a dot: "\"a.b\".c" gives "a.b"
            // and "c".
            if (!closed || (i < n && text[i] != QLatin1Char('.')))
                return {};
        } else {
            for (; i < n && text[i] != QLatin1Char('.'); ++i) {
                if (text[i] == QLatin1Char('"'))
                    return {};
                part += text[i];
            }
        }
        // An empty part, as in "a..b", "a." or "\"\"", makes the whole split fail.
        if (part.isEmpty())
            return {};
        parts << part;
        if (i >= n)
            return parts;
        ++i; // the dot
    }
}

QString tablePart(const QString &name, bool checkKanji, DbNameCase fold)
{
    return checkKanji && hasDoubleByte(name) ? Zu_AddDQ(name) : DbSqlName(name, fold);
}

} // namespace

QString TypedTableName(const QString &ArgText)
{
    if (ArgText.startsWith(QLatin1Char('"'))) {
        QString name;
        for (qsizetype i = 1; i < ArgText.size(); ++i) {
            if (ArgText[i] != QLatin1Char('"')) {
                name += ArgText[i];
            } else if (i + 1 < ArgText.size() && ArgText[i + 1] == QLatin1Char('"')) {
                name += ArgText[++i];
            } else {
                // The closing quote must end the text or stand before a comma. Otherwise the
                // quoted reading is given up and the text up to the first comma is returned,
                // quotes included.
                if (i + 1 == ArgText.size() || ArgText[i + 1] == QLatin1Char(','))
                    return name;
                break;
            }
        }
    }
    // For "T1,remarks" this gives "T1".
    return ArgText.section(QLatin1Char(','), 0, 0);
}

int FindListedTable(const QStringList &ArgListed, const QString &ArgName, DbKind ArgKind)
{
    if (const qsizetype exact = ArgListed.indexOf(ArgName); exact >= 0)
        return static_cast<int>(exact);
    const DbNameCase fold = DbNameCaseOf(ArgKind);
    if (fold != DbNameCase::Any) {
        const qsizetype folded = ArgListed.indexOf(fold == DbNameCase::Lower ? ArgName.toLower() : ArgName.toUpper());
        if (folded >= 0)
            return static_cast<int>(folded);
    }
    int found = -1;
    for (int i = 0; i < ArgListed.size(); ++i) {
        if (ArgListed[i].compare(ArgName, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1; // two that differ only in case: neither is meant more than the other
        found = i;
    }
    return found;
}

QString TableSqlName(const QString &ArgSchema, const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind)
{
    const DbNameCase fold = DbNameCaseOf(ArgKind);
    const QString table = tablePart(ArgName, ArgCheckKanji, fold);
    return ArgSchema.isEmpty() ? table : DbSqlName(ArgSchema, fold) + QLatin1Char('.') + table;
}

QString QuoteTableName(const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind)
{
    if (ArgName.isEmpty())
        return {};
    QStringList parts = splitParts(ArgName);
    // A text that does not split is kept as one whole part.
    if (parts.isEmpty())
        parts = QStringList{ArgName};
    qsizetype table = parts.size() - 1;
    // With ArgCheckKanji set, the first part holding a double-byte character starts the table
    // name, and the parts after it join it with their dots: "S.表.x" becomes schema S and table
    // "表.x".
    for (qsizetype i = 0; i < parts.size() && ArgCheckKanji; ++i) {
        if (hasDoubleByte(parts[i])) {
            table = i;
            break;
        }
    }
    const DbNameCase fold = DbNameCaseOf(ArgKind);
    QString sql;
    for (qsizetype i = 0; i < table; ++i)
        sql += DbSqlName(parts[i], fold) + QLatin1Char('.');
    return sql + tablePart(parts.mid(table).join(QLatin1Char('.')), ArgCheckKanji, fold);
}

int SelectorTableRow(const TKComboBox *ArgCombo, const QString &ArgName, DbKind ArgKind)
{
    // The chosen entry wins when its first field equals the name exactly, before any search.
    if (ArgCombo->currentIndex() >= 0 && ArgCombo->GetText2A() == ArgName)
        return ArgCombo->currentIndex();
    QStringList listed;
    for (int i = 0; i < ArgCombo->count(); ++i)
        listed << ArgCombo->GetText2ARow(i);
    return FindListedTable(listed, ArgName, ArgKind);
}

QString SelectorTableSql(const TKComboBox *ArgCombo, const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind)
{
    const int row = SelectorTableRow(ArgCombo, ArgName, ArgKind);
    if (row < 0)
        return QuoteTableName(ArgName, ArgCheckKanji, ArgKind);
    const QString listed = ArgCombo->GetText2ARow(row);
    const QString schema = ArgCombo->itemData(row, CnsTableSchemaRole).toString();
    // A listed name that carries a schema starts with it and a dot; both are cut off here so the
    // schema is not written twice.
    return TableSqlName(schema, schema.isEmpty() ? listed : listed.mid(schema.size() + 1), ArgCheckKanji, ArgKind);
}
