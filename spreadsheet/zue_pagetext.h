#pragma once
// Page header and footer texts in the code language of the Excel file format.
#include <QString>

// Excel's limit for a whole header or footer text, codes included.
constexpr int CnsZuePageTextMax = 255;

// The header or footer text of the three sections ("&L" left, "&C" centre, "&R" right; empty
// sections left out). Codes pass through, except picture codes (&G, &[Picture]): the workbook has
// no pictures to show; a character that the workbook's XML cannot hold is escaped (Zue_XmlText).
// When the whole exceeds 255 characters, the longest section loses codes and
// characters from its end (never half a code) until it fits.
QString Zue_PageText(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight);
