#include "shell/commandline.h"
#include "common/zu_com09.h"
#include "dbaccess/db_connection.h"

QStringList CommandArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<QString> CommandSwitch(const QStringList &ArgArgs, const QString &ArgSwitch)
{
    std::optional<QString> value;
    for (int i = 1; i < ArgArgs.size(); ++i) {
        if (Zu_ArgSwitch(ArgArgs[i], ArgSwitch))
            value = Zu_DelDQ(ArgArgs[i].mid(ArgSwitch.size()));
    }
    return value;
}

void PrepareCommandRun()
{
    FormatSettings = Zu_DefaultFormatSettings();
    GComWrkPATH = ChosenWorkFolder();
    DbConnection::setSettingsFile(ProgramIniFile());
}
