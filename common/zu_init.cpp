/*
 * Sets up process-wide start-up state: the screen work area, the default number and date formats,
 * warnings about the machine name, the path of the per-machine settings file and the debug mode.
 * Zu_Init runs its body only once, and later calls only refresh the work area. The settings path
 * is built before the debug mode is read, because that mode comes from this file, and a -D
 * command-line switch then overrides it.
 */
#include "common/zu_init.h"
#include "common/zu_ini.h"
#include "common/zu_msg.h"
#include "common/zu_strings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSysInfo>

TZuFormatSettings FormatSettings = Zu_DefaultFormatSettings();
QRect GVemraComWrk_WorkArea;
QString GVemraComWrk_Init_File_ID;
QString GVemraComWrk_DBType1;
QStringList GVemraComWrk_InitWarnings;

namespace {

int initCalls = 0;
bool initBusy = false;

// A debug mode; what is not an integer from 0 to 65535 counts as 0, so start-up always goes on.
std::uint16_t parseDebugMode(const QString &text)
{
    bool ok = false;
    qlonglong value = text.trimmed().toLongLong(&ok);
    // Out-of-range or non-numeric text, such as "70000" or "x", yields 0 rather than failing.
    return ok && value >= 0 && value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

} // namespace

TZuFormatSettings Zu_DefaultFormatSettings()
{
    TZuFormatSettings f;
    f.CurrencyString = QStringLiteral("\\");
    f.CurrencyFormat = 0;
    f.NegCurrFormat = 2;
    f.ThousandSeparator = QStringLiteral(",");
    f.DecimalSeparator = QStringLiteral(".");
    f.CurrencyDecimals = 0;
    f.DateSeparator = QStringLiteral("/");
    f.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    f.LongDateFormat = QStringLiteral("yyyy'年'M'月'd'日' 'dddd");
    f.TimeSeparator = QStringLiteral(":");
    f.TimeAMString = QStringLiteral("午前");
    f.TimePMString = QStringLiteral("午後");
    f.ShortTimeFormat = QStringLiteral("hh:mm:ss");
    f.LongTimeFormat = QStringLiteral("hh:mm:ss");
    return f;
}

QString Zu_ComputerName()
{
    QString host = QSysInfo::machineHostName();
    // Keeps only the first label of a dotted host name, so "pc1.corp.local" gives "pc1".
    int dot = host.indexOf(QLatin1Char('.'));
    return dot >= 0 ? host.left(dot) : host;
}

QStringList Zu_ComputerNameWarnings(const QString &ArgName)
{
    QStringList warnings;
    if (ArgName.contains(QLatin1Char('_')) || ArgName.contains(QLatin1Char(' ')))
        warnings << QStringLiteral("マシン名にORACLEで利用できない文字が含まれています");
    if (ArgName.size() > 15)
        warnings << QStringLiteral("マシン名が１６文字以上あります。マシン名を変更してください");
    return warnings;
}

bool Zu_ArgSwitch(const QString &ArgArg, const QString &ArgSwitch)
{
    return ArgArg.size() >= 2 && Zu_Check(ArgArg, ArgSwitch, QStringLiteral("US")) == 0;
}

std::uint16_t Zu_ReadDebugMode(const QString &ArgInitFile, const QStringList &ArgArgs)
{
    std::uint16_t mode = 0;
    if (!ArgInitFile.isEmpty())
        mode = parseDebugMode(Zu_GetIni(ArgInitFile, QStringLiteral("Debug"), QStringLiteral("Mode"),
                                        QStringLiteral("0")));
    // Index 0 is skipped as the program path. Each later "-D" argument, in either case, replaces
    // the mode, so the last one wins and "-Dx" resets it to 0.
    for (int i = 1; i < ArgArgs.size(); ++i) {
        const QString arg = ArgArgs[i].toUpper();
        if (arg.startsWith(QStringLiteral("-D")))
            mode = parseDebugMode(arg.mid(2));
    }
    return mode;
}

void Zu_Init(const QString &, const QString &ArgInitFileID)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        GVemraComWrk_WorkArea = screen->availableGeometry();
    ++initCalls;
    // The count rises before the test, so a second call returns here even after the first has
    // finished.
    if (initCalls > 1 || initBusy)
        return;
    initBusy = true;

    FormatSettings = Zu_DefaultFormatSettings();

    const QString computer = Zu_ComputerName();
    GVemraComWrk_InitWarnings = Zu_ComputerNameWarnings(computer);

    QFileInfo initInfo(ArgInitFileID);
    QString folder = QDir::current().absoluteFilePath(initInfo.path());
    // With ArgInitFileID "conf/app.ini" and machine PC1 this gives <current
    // folder>/conf/ENV/appPC1.ini.
    GVemraComWrk_Init_File_ID = QDir::cleanPath(folder + QStringLiteral("/ENV/") + initInfo.completeBaseName()
                                                + computer + QStringLiteral(".ini"));

    // A type set before the first call is kept.
    if (GVemraComWrk_DBType1.isEmpty())
        GVemraComWrk_DBType1 = QStringLiteral("ORACLE");

    GVemraComWrk_Debug_Mode = Zu_ReadDebugMode(GVemraComWrk_Init_File_ID, QCoreApplication::arguments());
    initBusy = false;
}
