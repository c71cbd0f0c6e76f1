#pragma once
// The modal box with one OK button through which the file and cell routines report their failures.
#include <QString>

void Zu_MsgBoxOK(const QString &ArgMsg);
