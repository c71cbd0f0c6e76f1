#pragma once
// Settings files: sections of key=value lines, names without regard to case, values unchanged,
// written in the system code page without a byte-order mark. Each call opens the file anew.
#include <QString>

QString Zu_GetIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
                  const QString &ArgDef);
// True when the value was written. A value holding a line break is refused.
bool Zu_PutIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
               const QString &ArgItem);
// Removes a key; true when the file no longer holds it.
bool Zu_DelIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2);

// Writes a whole text file atomically (a temporary file renamed over the old one).
bool Zu_WriteFileAtomic(const QString &ArgPath, const QByteArray &ArgBytes);
