#pragma once
// The report with one OK button (a box in the program) through which the file and cell routines tell
// their failures.
#include <QString>

void Zu_MsgBoxOK(const QString &ArgMsg);
