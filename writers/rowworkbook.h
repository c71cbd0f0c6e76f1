#pragma once
// The workbook of "Excel Copy(&P)": a data set's rows from its current row on, each value in its type,
// under the labels and the comments of the columns. Widget-free.
#include "writers/rowwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class DbDataset;

struct RowWorkbookOptions {
    QString File;
    QString TableText; // the table selector's text: the sheet's name and its title cell
    QStringList Labels;
    // Per field, its comment when the column settings grid's column still belongs to it.
    QList<std::optional<QString>> Comments;
};

struct RowWorkbookResult {
    bool Aborted = false;
    QString ReadError; // a failure reading the rows; what was read is still saved
    QString SaveError; // empty when the workbook was saved
};

// A field's text as the copies take it: its edit text, keeping the fractional seconds, time zone
// or era that the shown form of a date or time cuts.
QString RowFieldText(DbDataset &ArgDataset, int ArgField, std::string &ArgHold);

// Writes the workbook and leaves the data set after the last row written. ArgProgress is called
// before the first row and then every so many rows with the sheet row about to be written.
RowWorkbookResult RowWriteWorkbook(DbDataset &ArgDataset, const RowWorkbookOptions &ArgOptions, const RowProgress &ArgProgress);
