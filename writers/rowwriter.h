#pragma once
// INSERT and UPDATE scripts and comma-separated text from a cursor's rows, written in parts of a
// fixed number of rows. Widget-free: the caller gathers the options and shows the progress.
#include "writers/rowrender.h"
#include "dbaccess/db_backend.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

enum class RowScript { Insert, Update, Text };

struct RowScriptOptions {
    RowScript Script = RowScript::Insert;
    QString Table;        // as the statements name it (Insert, Update)
    QStringList Names;    // the columns' names as they stand (Update)
    QStringList Columns;  // the columns as the statements write them (Insert)
    QStringList Labels;   // the header line of the text (Text)
    RowDbKind Kind = RowDbKind::Oracle;
    bool SkipNull = false; // Insert leaves out the NULL values
    int Key = 0;           // Update: the position of the key column
    QString File;          // part 1; later parts append their number
    qint64 PartRows = 10000;
};

struct RowWriteResult {
    qint64 Rows = 0;
    bool Aborted = false;
    // The rows were read to their end or to the abort; false when a part could not be written.
    bool ReadAll = false;
    QString FailedFile; // the file that could not be written, with the reason in Error
    QString Error;
    QStringList Utf8Files; // names (without folder) of the files written as UTF-8
};

// Called before the first row and then every so many rows with the rows written so far; false stops.
using RowProgress = std::function<bool(qint64 ArgRows)>;

// Writes every row of the cursor from where it stands. A cursor failure is thrown as DbError.
RowWriteResult RowWriteScript(DbCursor &ArgCursor, const RowScriptOptions &ArgOptions, const RowProgress &ArgProgress);

// Saves one file of lines as RowSaveText does; a failure is noted in ArgResult (false), a file written
// as UTF-8 is added to its list.
bool RowSavePart(const QString &ArgFile, std::string_view ArgText, RowWriteResult &ArgResult);
