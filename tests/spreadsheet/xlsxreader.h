#pragma once
// Reads a workbook back with a real reader (openpyxl, run by the system's Python) as JSON.
#include <QJsonObject>
#include <QString>

// Every sheet with its cells, widths, margins, header and footer; an empty object when reading fails.
QJsonObject ReadWorkbook(const QString &ArgPath);
// Per sheet only the number of rows and the last row's values.
QJsonObject ReadWorkbookSummary(const QString &ArgPath);
