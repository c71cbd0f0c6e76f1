#pragma once
// "転送先へ表作成": the destination table made from the source table's structure. Widget-free.
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

struct TCopyTableResult {
    QString Statement;  // the CREATE TABLE statement (shown in the window's memo); empty when none was built
    QString Failure;    // the "*E:" text of the step that failed; empty on success
    QString Detail;     // the database's message for it
};

// The CREATE TABLE statement of ArgTable on a destination of kind ArgKind from the structure rows
// of a source of kind ArgSourceKind (types mapped to the destination), every named row a column,
// with the primary key over ArgKeyColumns in key order, named ArgKeyName when that is given. Names
// are quoted where the destination needs it. Empty when no row has a name.
QString CopyCreateTableSql(DbKind ArgSourceKind, DbKind ArgKind, const QString &ArgTable,
                           const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns,
                           const QString &ArgKeyName);

// Makes the table ArgDestTable (ArgSourceTable when that is empty) on ArgDest anew from the source
// table's structure rows ArgRows and the primary key of ArgSourceTable on ArgSource. The statement
// is built first; only then is the destination table dropped (on Oracle and other kinds through
// the Oracle catalog, on PostgreSQL and SQLite when it exists) and created. A failing step leaves
// its "*E:" text: "*E:主ＫＥＹ取出失敗" and "*E:先に表情報を取得の事" with the destination untouched,
// "*E:削除失敗", "*E:表作成失敗" (the table then dropped).
TCopyTableResult CreateCopyTable(DbConnection &ArgSource, DbConnection &ArgDest, const QString &ArgSourceTable,
                                 const QString &ArgDestTable, const QList<TStructureRow> &ArgRows);
