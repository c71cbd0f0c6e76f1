#pragma once
// Putting texts in quotes and taking them out again.
#include <QString>

QString Zu_DelDQ(const QString &ArgStr);
