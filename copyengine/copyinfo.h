#pragma once
// Copy-information files (".CPI", one copy set-up) and batch lists (".CIS", one ".CPI" path per line).
// Widget-free: the copy window and the batch command read and write them here.
#include <QList>
#include <QString>
#include <QStringList>

// What a copy-information file holds, connection strings with their passwords in the clear (a file
// may hold them encrypted like the connection list, or in the clear; they are written encrypted).
struct TCopySetup {
    QString SourceConnect;    // "CONNECTSTR_S="
    QString DestConnect;      // "CONNECTSTR_D="
    QString SourceTable;      // "TABLE_S="
    QString DestTable;        // "TABLE_D="
    QString DestKind;         // "ComCnsDBType_D=": "ACCESS", "ORACLE", "POSTGRESQL", "MSSQL"
    QString Condition;        // "SELECT_SQL=": the extraction condition, all of its lines
    bool Truncate = false;    // "OUTTABLETRNCATE="
    // The mapping lines, split into items, in file order (the rows of the grid with a source column
    // or a value when writing: all nine cells). Read back: the lines of at least eight items after the
    // last "OUTTABLETRNCATE=" line, which reads the structures anew over what earlier lines set.
    QList<QStringList> MappingLines;
};

// Reads a copy-information file; false with ArgError set when it cannot be read or a password
// cannot be decrypted. A condition's further lines follow its "SELECT_SQL=" line as lines
// "#SELECT_SQL+=" + text, which a reader that knows only the first line skips as comments.
bool ReadCopyInfo(const QString &ArgFile, TCopySetup &ArgSetup, QString &ArgError);
// The file that WriteCopyInfo writes for ArgFile: its extension changed to ".CPI" (added when none).
QString CopyInfoFileName(const QString &ArgFile);
// Writes it under ArgFile with the extension ".CPI" (the path written goes to ArgWritten), an
// existing file kept as ".BAK"; the new file appears whole or not at all. An existing file marked
// read-only (Zu_FileReadOnly) is neither replaced nor backed up. Mapping items that a comma,
// a blank, a control character or a double quote would split go in double quotes. False with
// ArgError set; a password that cannot be encrypted fails the write rather than being left out.
bool WriteCopyInfo(const QString &ArgFile, const TCopySetup &ArgSetup, QString &ArgWritten, QString &ArgError);

// The paths of a batch list: lines neither empty nor beginning with "#", in order (missing files
// included: the runner reports and skips them). False with ArgError set when it cannot be read.
bool ReadCopyBatchList(const QString &ArgFile, QStringList &ArgPaths, QString &ArgError);
