#pragma once
// The table-definition workbook from the command line, without any window:
//   ledgrin -S:OUT.xlsx -C:"CONNECTION STRING"
// writes the contents sheet and a sheet per table of the connection; progress goes to standard error.
#include <QStringList>
#include <optional>

// Exit codes of the command. CnsTableDefIncomplete: written, but the structure or the row count of some
// tables could not be read; they are named on standard error and marked in the workbook.
enum TTableDefExit { CnsTableDefOk = 0, CnsTableDefUsage = 1, CnsTableDefNoConnect = 2, CnsTableDefNoWrite = 3, CnsTableDefIncomplete = 4 };

// Runs the command; the result is the process's exit code.
int TableDefCommandRun(const QStringList &ArgArgs);
// The whole run for main(), before any window exists: a null result when "-S:" is not given.
std::optional<int> TableDefCommandMain(int argc, char *argv[]);
