#pragma once
// Number texts of the grid and the numeric edit: cleaning a typed number and picture formatting.
#include <QString>

// Keeps the sign, the digits and the first "." of a number written with separators, marks or
// words around it ("  -1,234.50 yen" gives "-1234.50"); nothing usable gives "0". With ArgSignAtEnds a
// "+" or "-" after the first digit counts only as the text's last character ("12-" is negative).
QString CleanNumberText(const QString &ArgText, bool ArgSignAtEnds);

// Formats a number by a picture: "9" and "0" keep zeros, "Z", "z", "-", "+" and "," suppress leading
// zeros, "." places the decimals, the last "+", "-" or "\" shows the sign; a number too long for the
// picture gives "*" in every position.
QString EditNumPicture(const QString &ArgSource, const QString &ArgPicture);

// The whole part of a cleaned number text as an integer (0 when it does not fit).
qint64 NumberTextInteger(const QString &ArgClean);
// A cleaned number text as a currency value, rounded to four decimals (0 when not a number).
double NumberTextCurrency(const QString &ArgClean);
