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
