#pragma once
// Searching, comparing, cutting and tokenising texts.
#include <QString>

QString Zu_Upper(const QString &ArgStrS);
QString Zu_Lower(const QString &ArgStrS);
int Zu_Check(const QString &ArgSource1, const QString &ArgSource2, const QString &ArgMode);
QString Zu_ItemCut(const QString &ArgStr, int &ArgIdx, QChar ArgDel);
