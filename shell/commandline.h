#pragma once
// What the command-line jobs ("-K:", "-S:", "-B:") share: reading their switches, and the process
// set-up of a run without any window.
#include <QString>
#include <QStringList>
#include <optional>

// The arguments as given, the program first.
QStringList CommandArguments(int argc, char *argv[]);
// The value of switch ArgSwitch (matched as the program matches every switch, letter case aside):
// the rest of its argument, however long, without one pair of enclosing double quotes; the last such
// argument counts. None when the switch is not given.
std::optional<QString> CommandSwitch(const QStringList &ArgArgs, const QString &ArgSwitch);
// A text as it goes into one line of a job's report: control characters as C-style escapes ("\n",
// "\t", "\r", else "\xHH") and the backslash doubled, so that a name read from a database can
// neither break a line nor pass for another's escape.
QString CommandLineText(const QString &ArgText);
// Before a job opens a database: the default formats, the work folder, and the program settings
// file that names the ODBC drivers of the providers.
void PrepareCommandRun();
