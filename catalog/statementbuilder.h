#pragma once
// The statements that the workbench's builders write for a table: a SELECT of all its columns and an
// INSERT of them, plain or as a spreadsheet formula that makes one INSERT from a row of values.
#include "dbaccess/db_kind.h"

#include <QString>
#include <QStringList>

// A table or column name as the builders write it. With ArgDoubleQuote ("漢字列名を\"で囲む") a name
// holding a character of two bytes in the system code page goes in double quotes; any other name is
// written bare when the kind reads it back as it is, else in double quotes (mixed case, blanks, quotes).
QString AddQuote(const QString &ArgStr, bool ArgDoubleQuote, DbKind ArgKind);

// "SELECT文作成(&S)": the columns (as written) four to a line, the table, the row limit ArgLimit
// (digits; empty for none) in the kind's form and the order by the key columns ArgKeys ("a,b").
// Lines end in CR LF.
QString BuildSelectSql(const QString &ArgTable, const QStringList &ArgColumns, const QString &ArgKeys,
                       const QString &ArgLimit, DbKind ArgKind);
// "INS作成": an INSERT of every column from a table TMP of the same columns.
QString BuildInsertSql(const QString &ArgTable, const QStringList &ArgColumns);
// "INS作成" with "ExIns": a spreadsheet formula making the INSERT from row 1 of a sheet whose columns
// A, B, ... hold the values; ArgTypes: each column's type as the structure shows it.
QString BuildInsertFormula(const QString &ArgTable, const QStringList &ArgColumns, const QStringList &ArgTypes);
// A text longer than 128 characters gets one line break before its first "," from the 120th
// character on.
QString BreakLongSql(const QString &ArgSql);
