#pragma once
// The real program run from the command line, as a scheduled job runs it: no display, its own
// settings and work folders.
#include <QHash>
#include <QString>
#include <QStringList>

struct CommandRun {
    int status = -1;  // -1: it did not end normally within the time
    QString out;
    QString err;
};

// LEDGRIN_BIN with ArgArgs; settings under ArgConfig (XDG_CONFIG_HOME), work folder ArgWork, and
// the variables of ArgEnv set on top (an empty value unsets one).
CommandRun RunLedgrin(const QStringList &ArgArgs, const QString &ArgConfig, const QString &ArgWork,
                      const QHash<QString, QString> &ArgEnv = {});

// The environment of an account whose password comes only from libpq's own source ArgSource
// ("PGPASSWORD", "pgpass" for ~/.pgpass, "service" for a service file; anything else: none) with
// its home ArgHome made there; the files are the owner's alone. False when a file cannot be written.
bool PasswordSourceEnv(const QString &ArgSource, const QString &ArgHome, const QString &ArgPassword,
                       QHash<QString, QString> &ArgEnv);
