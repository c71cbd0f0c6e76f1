#include "xlsxreader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QDebug>

static QJsonObject runReader(const QStringList &ArgArgs)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(LEDGRIN_TEST_DIR "/readxlsx.py")} + ArgArgs);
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
