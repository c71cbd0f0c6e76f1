#pragma once
// The table-definition workbook from the command line, without any window:
//   ledgrin -S:OUT.xlsx -C:"CONNECTION STRING"
// writes the contents sheet and a sheet per table of the connection; progress goes to standard error.
#include <QStringList>
#include <optional>

// Exit codes of the command. CnsSpecIncomplete: written, but the structure or the row count of some
// tables could not be read; they are named on standard error and marked in the workbook.
enum TSpecExit { CnsSpecOk = 0, CnsSpecUsage = 1, CnsSpecNoConnect = 2, CnsSpecNoWrite = 3, CnsSpecIncomplete = 4 };

// Runs the command; the result is the process's exit code.
int SpecCommandRun(const QStringList &ArgArgs);
// The whole run for main(), before any window exists: a null result when "-S:" is not given.
std::optional<int> SpecCommandMain(int argc, char *argv[]);
