#pragma once
// "転送先へ表作成": the destination table made from the source table's structure. Widget-free.
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

struct TCopyTableResult {
    QString Statement;  // the CREATE TABLE statement (shown in the window's memo)
    QString Failure;    // the "*E:" text of the step that failed; empty on success
    QString Detail;     // the database's message for it
};

// The CREATE TABLE statement of ArgTable on a destination of kind ArgKind from the source structure
// rows (types mapped to that kind) with the primary key over ArgKeyColumns in key order.
QString CopyCreateTableSql(DbKind ArgKind, const QString &ArgTable, const QList<TStructureRow> &ArgRows,
                           const QStringList &ArgKeyColumns, const QString &ArgKeyName);

// Builds the statement from the source structure and key, then drops the destination table
// ArgDestTable if it exists and creates ArgTable.
TCopyTableResult CreateCopyTable(DbConnection &ArgSource, DbConnection &ArgDest, const QString &ArgSourceTable,
                                 const QString &ArgDestTable, const QList<TStructureRow> &ArgRows);
