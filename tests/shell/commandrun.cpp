#include "commandrun.h"

#include <QProcess>

CommandRun RunLedgrin(const QStringList &ArgArgs, const QString &ArgConfig, const QString &ArgWork,
                      const QHash<QString, QString> &ArgEnv)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ArgConfig);
    env.insert(QStringLiteral("LEDGRIN_WORK"), ArgWork);
    // No display at all: a scheduled job has none.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (auto it = ArgEnv.begin(); it != ArgEnv.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("LEDGRIN_BIN"), ArgArgs);
    CommandRun result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
