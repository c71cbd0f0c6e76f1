#pragma once
// Comparing the tables of two databases: the tables that stand on one side only, and for the tables
// on both sides the first difference at each column position (name, type, digits, decimals). Row
// data are not compared, and neither database is changed. The compare window and the command line
// both write this report.
#include "catalog/tablelist.h"
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DbConnection;

// The report's headings and its last line after an abort.
extern const QString CnsCheckStep1;
extern const QString CnsCheckStep2;
extern const QString CnsCheckStep3;
extern const QString CnsCheckAborted;

// A work table ("TMP", "TEM", "WRK" or "WFO" at the start, in any letter case): never listed, never
// compared.
bool IsWorkTable(const QString &ArgName);

// The two table lists matched by name (exact, case-sensitive), work tables left out.
struct TTableListMatch {
    QStringList OnlyFrom; // in the order of the From list
    QStringList OnlyTo;   // in the order of the To list
    QStringList Both;     // once for each From entry found on the To side, in ascending order
};
TTableListMatch MatchTableLists(const QStringList &ArgFrom, const QStringList &ArgTo);

// The report lines of one table present on both sides: at each column position where a name is
// given, "table: 列名(a)x(b)", else "table: 型", else "table: 桁数", else "table: 桁数(小数)" for the
// first of name, type, digits and decimals that differs. A side shorter than the other has empty
// cells at the positions it lacks.
QStringList CompareStructures(const QString &ArgTable, const QList<TStructureRow> &ArgFrom,
                              const QList<TStructureRow> &ArgTo);

// What a comparison tells its caller as it goes.
struct TCompareProgress {
    // Step 3 begins with this many tables to compare.
    std::function<void(int ArgTotal)> Started;
    // Before each table of Step 3.
    std::function<void(const QString &ArgTable)> Table;
    // After each table whose structures were compared, with the count so far; false stops the
    // comparison there.
    std::function<bool(int ArgDone)> Compared;
};

struct TCompareReport {
    QStringList Lines;
    // Empty when both sides were connected and their table lists read; else the fixed text of what
    // failed and the database's own message. The comparison then stopped and Lines stay empty.
    QString Failure;
    QString Detail;
    // The tables whose structure could not be read (each has a "Step3表比較エラー" line).
    QStringList Unreadable;
    // Lines that name a table on one side only or a difference.
    int Differences = 0;
    bool Aborted = false;
    // The table lists as read, each in its catalog's order.
    QList<TTableListEntry> FromTables;
    QList<TTableListEntry> ToTables;
    // The last table of Step 3 looked at.
    QString LastTable;
};

// Compares every table of ArgFrom with ArgTo, or, given ArgOnlyTable, only that table (the report then
// starts with the Step 3 heading). A closed connection is opened first.
TCompareReport CompareDatabases(DbConnection &ArgFrom, DbConnection &ArgTo,
                                const std::optional<QString> &ArgOnlyTable = std::nullopt,
                                const TCompareProgress &ArgProgress = {});
