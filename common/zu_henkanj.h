#pragma once
// Full-width (zenkaku) characters to their half-width (hankaku) forms.
#include <QString>

// Full-width symbols, digits and Latin letters become ASCII; hiragana and katakana become
// half-width katakana, voiced marks as separate characters. Anything else stays.
QString ZenToHank(const QString &ArgStr);
