/*
 * Holds the helpers shared by the command-line jobs. Arguments are decoded from argv, a switch's
 * value is taken from them, report text is escaped line by line, and PrepareCommandRun sets the
 * process-wide formats, work folder and settings file before a job opens a database.
 */
#include "shell/commandline.h"
#include "common/zu_com09.h"
#include "dbaccess/db_connection.h"

QStringList CommandArguments(int argc, char *argv[])
{
    QStringList arguments;
    // argv comes in the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<QString> CommandSwitch(const QStringList &ArgArgs, const QString &ArgSwitch)
{
    std::optional<QString> value;
    // Index 0, the program, is skipped; a later match overwrites an earlier one.
    for (int i = 1; i < ArgArgs.size(); ++i) {
        if (Zu_ArgSwitch(ArgArgs[i], ArgSwitch))
            value = Zu_DelDQ(ArgArgs[i].mid(ArgSwitch.size()));
    }
    return value;
}

QString CommandLineText(const QString &ArgText)
{
    QString out;
    out.reserve(ArgText.size());
    for (const QChar c : ArgText) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void PrepareCommandRun()
{
    FormatSettings = Zu_DefaultFormatSettings();
    GComWrkPATH = ChosenWorkFolder();
    DbConnection::setSettingsFile(ProgramIniFile());
}
