#pragma once
// Sheet names as Excel accepts them.
#include <QString>
#include <QStringList>

// Excel's longest sheet name, in characters.
constexpr int CnsZueSheetNameMax = 31;

// The name made valid: each of []:*?/\ becomes "_", as does an apostrophe at either end; cut to 31
// characters; an empty name becomes "Sheet", and the reserved name "History" gets a "_".
QString Zue_ValidSheetName(const QString &ArgName);

// The valid name, made unique among ArgTaken without regard to case by appending " (2)", " (3)", ...
QString Zue_UniqueSheetName(const QString &ArgName, const QStringList &ArgTaken);
