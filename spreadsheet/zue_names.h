#pragma once
// Sheet names and texts as Excel accepts them.
#include <QString>
#include <QStringList>

// Whether the workbook's XML can hold the character at ArgPos: not the C0 controls but tab, line feed
// and carriage return, not U+FFFE or U+FFFF, not half of a surrogate pair.
bool Zue_XmlCanHold(const QString &ArgText, qsizetype ArgPos);

// The text with every character that the workbook's XML cannot hold written as the file format's
// escape "_xHHHH_" (the form the writing library gives the other control characters), cut to at most
// ArgMax characters (-1: not cut) without splitting an escape or a surrogate pair.
QString Zue_XmlText(const QString &ArgText, qsizetype ArgMax = -1);

// Excel's longest sheet name, in characters.
constexpr int CnsZueSheetNameMax = 31;

// The name made valid: each of []:*?/\ becomes "_", as do a control character, a character that the
// workbook's XML cannot hold and an apostrophe at either end; cut to 31
// characters; an empty name becomes "Sheet", and the reserved name "History" gets a "_".
QString Zue_ValidSheetName(const QString &ArgName);

// The valid name, made unique among ArgTaken without regard to case by appending " (2)", " (3)", ...
QString Zue_UniqueSheetName(const QString &ArgName, const QStringList &ArgTaken);
