#pragma once
// Reads a workbook back with a real reader (openpyxl, run by the system's Python) as JSON.
#include <QJsonObject>
#include <QString>

// Every sheet with its cells, widths, margins, header and footer; an empty object when reading fails.
QJsonObject ReadWorkbook(const QString &ArgPath);
// Per sheet only the number of rows and the last row's values.
QJsonObject ReadWorkbookSummary(const QString &ArgPath);
// The name of a cell by its 0-based row and column (columns A to Z): (1, 2) is "C2".
QString XlsxCellName(int ArgRow, int ArgCol);
