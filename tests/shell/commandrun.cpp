/*
 * Starts the program named by LEDGRIN_BIN as a child with a controlled environment and collects
 * its exit status and both output streams. It also prepares the variables of an account whose
 * PostgreSQL password comes from one chosen libpq source. The map that PasswordSourceEnv fills is
 * meant for RunLedgrin's ArgEnv, where it is applied on top of the system environment.
 */
#include "commandrun.h"

#include <QDir>
#include <QFile>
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
        // An empty value removes the variable, so the empty PGPASSWORD, PGPASSFILE, PGSERVICE and
        // PGSERVICEFILE entries of PasswordSourceEnv keep the parent's values out of the child.
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("LEDGRIN_BIN"), ArgArgs);
    CommandRun result;
    // waitForFinished also returns false when the start failed; either way status stays -1 and out
    // and err stay empty.
    if (!process.waitForFinished(120000))
        return result;
    // A crash gives -1, the same as a timeout.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool PasswordSourceEnv(const QString &ArgSource, const QString &ArgHome, const QString &ArgPassword,
                       QHash<QString, QString> &ArgEnv)
{
    ArgEnv = {{"HOME", ArgHome}, {"PGPASSWORD", ""}, {"PGPASSFILE", ""}, {"PGSERVICE", ""}, {"PGSERVICEFILE", ""}};
    const auto writeFile = [](const QString &ArgPath, const QByteArray &ArgBytes) {
        QFile file(ArgPath);
        return file.open(QIODevice::WriteOnly) && file.write(ArgBytes) == ArgBytes.size()
            && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    if (!QDir().mkpath(ArgHome))
        return false;
    if (ArgSource == QLatin1String("PGPASSWORD")) {
        ArgEnv["PGPASSWORD"] = ArgPassword;
    } else if (ArgSource == QLatin1String("pgpass")) {
        // The four asterisks match any host, port, database and user.
        return writeFile(ArgHome + QStringLiteral("/.pgpass"), "*:*:*:*:" + ArgPassword.toUtf8() + '\n');
    } else if (ArgSource == QLatin1String("service")) {
        const QString file = ArgHome + QStringLiteral("/pg_service.conf");
        ArgEnv["PGSERVICEFILE"] = file;
        ArgEnv["PGSERVICE"] = QStringLiteral("ledgrin");
        return writeFile(file, "[ledgrin]\npassword=" + ArgPassword.toUtf8() + '\n');
    }
    return true;
}
