#pragma once
// Settings files: sections of key=value lines, names without regard to case, values unchanged,
// written in the system code page without a byte-order mark; a file found in UTF-8, or text the code page
// cannot hold, is written in UTF-8. Each call opens the file anew.
#include <QString>

QString Zu_GetIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
                  const QString &ArgDef);
// True when the value was written; on any failure the file stays as it was. A value holding a line
// break is refused, and so is a file that exists but cannot be read.
bool Zu_PutIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
               const QString &ArgItem);
// Removes a key; true when the file no longer holds it.
bool Zu_DelIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2);
