#pragma once
// Cleaning numbers typed with thousands separators, currency signs or trailing signs.
#include <QString>

// Digits, one decimal point and one sign in front; "0" when no digit is left.
QString Zu_DelDustNumZ(const QString &ArgStr);
// Only the digits 0 to 9.
QString Zu_DelDustNumeric(const QString &ArgStr);
