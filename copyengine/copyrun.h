#pragma once
// The copy of one table's rows into another table: set-based on one database, in batches between two.
// Widget-free: the copy window and the batch command run it; progress and abort through the hooks.
#include "copyengine/copymapping.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

struct TCopyJob {
    DbConnection *Source = nullptr;   // open connections
    DbConnection *Dest = nullptr;
    QString SourceConnect;            // the two connection strings: equal ones copy set-based
    QString DestConnect;
    QString SourceTable;              // names as the table selectors give them
    QString DestTable;
    QString DestKind;                 // "ACCESS", "ORACLE", "POSTGRESQL", "MSSQL": kept with the set-up;
                                      // the run binds every value as its destination column's type
                                      // whatever the kind
    QString Condition;                // extraction condition, appended after the source name
    QList<TCopyMapRow> Mapping;
    bool Truncate = false;            // "出力表消去"
    bool IgnoreErrors = false;        // "エラー無視"
    bool ForceRowByRow = false;       // "強制別ＤＢ"
    bool Debug = false;               // "SQL Debug "
};

struct TCopyResult {
    bool Ended = false;       // reached the end display (also after a row failure or an abort ended the loop)
    bool Aborted = false;
    qint64 Total = 0;         // rows to copy; -1 before they are counted; 0: none ("元表件数 0件"), nothing touched
    qint64 Copied = 0;        // rows visited, failed rows counted as errors included
    qint64 Errors = 0;
    QString Failure;          // the "*E:" text of the step that failed; empty when none
    QString Detail;           // the database's message for it
    QString DebugSql;         // the statement or the row values of the last failure
    QStringList DebugLines;   // what "SQL Debug " adds to the window's memo
};

struct TCopyHooks {
    // Called with the counts so far: once the source is counted, then a few times a second at most,
    // and once at the end.
    std::function<void(const TCopyResult &)> Progress;
    // True: stop before the next batch of rows.
    std::function<bool()> Abort;
};

// "コピー件数 n/total うちe件でエラー発生しています"
QString CopyCountLine(const TCopyResult &ArgResult);

TCopyResult RunCopy(const TCopyJob &ArgJob, const TCopyHooks &ArgHooks = {});
