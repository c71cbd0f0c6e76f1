/*
 * Runs the reader script on a workbook path and parses its standard output as one JSON object,
 * either the whole workbook or a summary; it also names cells in A1 form.
 */
#include "xlsxreader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QDebug>

static QJsonObject runReader(const QStringList &ArgArgs)
{
    QProcess reader;
    // The spreadsheet tests' reader script, which other test folders use too.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(LEDGRIN_SOURCE_DIR "/tests/spreadsheet/readxlsx.py")} + ArgArgs);
    // A reader that runs past two minutes or exits non-zero yields an empty object, which callers
    // take as failure.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        qWarning() << "reader failed:" << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonObject ReadWorkbook(const QString &ArgPath)
{
    return runReader({ArgPath});
}

QJsonObject ReadWorkbookSummary(const QString &ArgPath)
{
    return runReader({QStringLiteral("--summary"), ArgPath});
}

QString XlsxCellName(int ArgRow, int ArgCol)
{
    // Adds the column to 'A' and makes the row 1-based: (1, 2) gives 'C' and 2.
    return QString(QChar(u'A' + ArgCol)) + QString::number(ArgRow + 1);
}
