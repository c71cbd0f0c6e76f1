#pragma once
// Table names in table mode: the name the selector's text stands for, its entry in the catalog's
// list, and the name as the statement writes it.
#include "catalog/tablelist.h"
#include "dbaccess/db_kind.h"

#include <QString>
#include <QStringList>

class TKComboBox;

// The name that the selector's text stands for: an entry's first field in double quotes read whole
// (blanks and commas kept), otherwise the text up to its first ",".
QString TypedTableName(const QString &ArgText);

// The row of ArgListed (the names as the catalog lists them) that ArgName means: the one equal to it,
// else the one that the kind reads a bare name as (PostgreSQL lower case, Oracle upper case), else the
// only one equal without regard to case; -1 when there is none.
int FindListedTable(const QStringList &ArgListed, const QString &ArgName, DbKind ArgKind);

// A table of the catalog (ArgSchema empty when the search path finds it) as a statement names it:
// a name with double-byte characters in double quotes while ArgCheckKanji holds, every other part
// bare or quoted by DbSqlName.
QString TableSqlName(const QString &ArgSchema, const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind);

// A typed name as table mode opens it: split at the dots outside double quotes into schema and table
// (a part in double quotes is that exact name); from the first part with a double-byte character on,
// while ArgCheckKanji holds, the rest is the table's name. A text that does not split cleanly is one name.
QString QuoteTableName(const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind);

// The table selector's entry that ArgName means (FindListedTable over its first fields, the chosen
// entry first), as a statement names it; a name that is not listed as QuoteTableName writes it.
QString SelectorTableSql(const TKComboBox *ArgCombo, const QString &ArgName, bool ArgCheckKanji, DbKind ArgKind);
// The selector's row that ArgName means, or -1.
int SelectorTableRow(const TKComboBox *ArgCombo, const QString &ArgName, DbKind ArgKind);
