#pragma once
// What the copy and compare windows share about the two tables: the structure grids that show them
// and the count of the source table's rows.
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>

class DbConnection;
class QWidget;
class TEditGrid;

// A structure grid of one fixed row: "No", the name column's caption, "型", "桁" and the decimals.
TEditGrid *StructureGrid(QWidget *ArgParent, const QString &ArgName, const QString &ArgNameCaption);
// Columns No, name, type, digits and decimals of each column of a structure, from grid row 1.
void ShowStructure(TEditGrid *ArgGrid, const QList<TStructureRow> &ArgRows);
// "SELECT COUNT(*) AS KENSU FROM " the table, quietly; when that fails, once more with the name in
// double quotes (the database's error then shown in debug mode). False when both fail.
bool CountTableRows(DbConnection &ArgConnect, const QString &ArgTable, QString &ArgKensu);
