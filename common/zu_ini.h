#pragma once
// Settings files: sections of key=value lines, names without regard to case, values unchanged,
// written in the system code page without a byte-order mark; a file found in UTF-8, or text the code page
// cannot hold, is written in UTF-8. Each call opens the file anew.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

QString Zu_GetIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
                  const QString &ArgDef);
// True when the value was written; on any failure the file stays as it was. A value holding a line
// break is refused, and so is a file that exists but cannot be read.
bool Zu_PutIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
               const QString &ArgItem);
// Removes a key; true when the file no longer holds it.
bool Zu_DelIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2);

// The values of several keys of one section from one read of the file, ArgDef for each key not found.
QStringList Zu_GetIniKeys(const QString &ArgIniFileID, const QString &ArgItem1, const QStringList &ArgItems,
                          const QString &ArgDef);
// Several keys of one section set and removed in one read and one write of the file, in the order
// given, each as Zu_PutIni or Zu_DelIni would (a pair without a value removes its key). A value that
// Zu_PutIni would refuse is left out; false then, or when the file was not written.
bool Zu_PutIniKeys(const QString &ArgIniFileID, const QString &ArgItem1,
                   const QList<std::pair<QString, std::optional<QString>>> &ArgItems);

// One key of a section for Zu_PutIniKeys over several sections; no value removes the key.
struct TZuIniItem {
    QString Section;
    QString Key;
    std::optional<QString> Value;
};
// As above, the keys of several sections in one read and one write of the file.
bool Zu_PutIniKeys(const QString &ArgIniFileID, const QList<TZuIniItem> &ArgItems);

