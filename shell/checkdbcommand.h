#pragma once
// "-K:FILE.CPI": compares the two databases that a copy-information file names, without a window,
// for scheduled jobs. The report goes to standard output, reasons of a failure to standard error.
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// Exit statuses of the comparison.
enum TCheckDBExit { CheckDBSame = 0, CheckDBDiffers = 1, CheckDBFailed = 2 };

// Runs the comparison of the file's "CONNECTSTR_S" and "CONNECTSTR_D" databases.
int RunCheckDB(const QString &ArgFile, QTextStream &ArgOut, QTextStream &ArgErr);
// The whole run for main(), before any window exists: a null result when "-K:" is not given.
std::optional<int> CheckDBCommandMain(int argc, char *argv[]);
