#pragma once
// Splitting one line of comma text into its items: combo rows, grid header lists, copy-information lines.
#include <QString>
#include <QStringList>

// Commas separate items, and so do blanks and control characters outside double quotes; an item in
// double quotes keeps its commas and blanks, two double quotes in it standing for one.
QStringList CommaTextSplit(const QString &ArgText);
// One item as comma text writes it: in double quotes (inner quotes doubled) when a comma, a quote or a
// blank would split it, else as it stands.
QString CommaTextField(const QString &ArgItem);
