#pragma once
// The table-definition workbook: a contents sheet "表名一覧" that lists every table with a link to
// its sheet, its comment and its row count, and one sheet per table with its name, comment, index
// lines and structure. Widget-free: the table-information window and the command line both write it here.
#include "catalog/tablelist.h"
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

// What one table's sheet shows of its structure.
using TTableDefInfo = TTableDefinition;
using TTableDefReader = std::function<TTableDefInfo(const TTableListEntry &)>;

struct TTableDefWorkbookJob {
    // The workbook file (written as .xlsx); empty for TableDefWorkbookDefaultFile().
    QString File;
    // The table list in its order: name and comment of each entry.
    QList<TTableListEntry> Tables;
    // "単独": only entry Chosen is written, on one sheet, without contents sheet (none when Chosen
    // is -1). Off: the contents sheet, then every entry on a sheet of its own.
    bool Tandoku = false;
    int Chosen = -1;
    // The row counts of the contents sheet are read here; without a connection their cells stay empty.
    DbConnection *Connect = nullptr;
    // Reads one table's structure and index lines (TableDefStructureReader for the database's own).
    TTableDefReader Reader;
    // Guidance: "エクセルファイルを生成中", "エクセルファイルを生成中(i/n)" before each entry, and
    // "エクセルファイルを生成完了" once the file is written.
    std::function<void(const QString &)> Progress;
    // Asked after each table sheet; true ends the loop (the contents sheet is still completed). The
    // window processes its pending input here.
    std::function<bool()> Aborted;
};

struct TTableDefWorkbookResult {
    // The file written (its name with the .xlsx extension).
    QString File;
    int TableSheets = 0;
    bool Aborted = false;
    // Tables whose structure or row count could not be read, each as "name: message"; their sheets
    // show what was read and say what was not, and so does the contents sheet beside their rows.
    QStringList Failures;
    // Empty when the workbook was written.
    QString SaveError;
};

// The workbook file when none is chosen: the program's name with ".xlsx", in the work folder.
QString TableDefWorkbookDefaultFile();
// The reader of the structures and index lines of the connection's tables (ArgComments false: the
// structure without the comments, as "コメント取出" off reads it). ArgAllTables: every table will be
// read, so they are read at once where the database allows, here; the others one by one.
TTableDefReader TableDefStructureReader(DbConnection &ArgConnect, bool ArgComments = true, bool ArgAllTables = false);

TTableDefWorkbookResult WriteTableDefWorkbook(const TTableDefWorkbookJob &ArgJob);
