#pragma once
// Putting texts in quotes and taking them out again.
#include <QString>

// The text in double quotes, inner double quotes doubled.
QString Zu_AddDQ(const QString &ArgStr);
// The text in single quotes, inner single quotes doubled.
QString Zu_AddSQ(const QString &ArgStr);
// The content of a leading double-quoted part, doubled quotes made single.
QString Zu_DelDQ(const QString &ArgStr);
// The text between the opening single quote and the last one; doubled quotes stay doubled.
QString Zu_DelSQ(const QString &ArgStr);
