/*
 * Holds the work-environment globals that every window shares and builds from them the paths of
 * the files kept in the work folder. The path functions read GComWrkPATH on each call, and
 * MemoPageFile also reads GComWrkUserName, so both must be set before the paths are asked for.
 * ChosenWorkFolder and WorkFolderFor pick the folder, and UserIDOf derives the user name from a
 * connection string.
 */
#include "common/zu_workenv.h"
#include "common/zu_strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString GComWrkPATH;
QString GComWrkUserName;
QString GComWrkDBType;
std::uint8_t GComWrkZuEnv = 0;
QString GComWrkZuApTitle;

QString ProgramIniFile()
{
    return GComWrkPATH + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral(".ini");
}

QString EnvIniFile()
{
    return GComWrkPATH + QStringLiteral("/ENV/ENV.ini");
}

QString MemoIniFile()
{
    return GComWrkPATH + QStringLiteral("/ENV/Memo.ini");
}

QString MemoPageFile(int ArgNo)
{
    // With no user the name is plain, so page 3 gives ENV/Memo3.ini; for user AB it gives
    // ENV/AB_Memo3.ini.
    const QString prefix = GComWrkUserName.isEmpty() ? QString() : GComWrkUserName + QStringLiteral("_");
    return GComWrkPATH + QStringLiteral("/ENV/") + prefix + QStringLiteral("Memo") + QString::number(ArgNo)
        + QStringLiteral(".ini");
}

QString WorkFolderFor(const QString &ArgProgDir)
{
    // Creating a temporary file is the writability test; QTemporaryFile removes the probe when it
    // goes out of scope.
    QTemporaryFile probe(ArgProgDir + QStringLiteral("/.ledgrin-XXXXXX"));
    if (probe.open())
        return QDir::cleanPath(ArgProgDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/ledgrin"));
}

QString ChosenWorkFolder()
{
    const QString chosen = qEnvironmentVariable("LEDGRIN_WORK");
    return chosen.isEmpty() ? WorkFolderFor(QCoreApplication::applicationDirPath()) : QDir::cleanPath(chosen);
}

QString UserIDOf(const QString &ArgConnect)
{
    const QString upper = Zu_Upper(ArgConnect);
    int idx = 0;
    for (;;) {
        // Each pass calls Zu_ItemCut with idx; an empty result ends the search with an empty user.
        const QString item = Zu_ItemCut(upper, idx, QLatin1Char(';'));
        if (item.isEmpty())
            return QString();
        if (item.contains(QStringLiteral("USER ID="))) {
            // 8 is the length of "USER ID="; the key may sit anywhere in the item. For the item
            // "USER ID=ab", indexOf gives 0 and the text from position 8 is "AB".
            QString user = Zu_CutSpaceAll(item.mid(item.indexOf(QStringLiteral("USER ID=")) + 8));
            // The user names files and sections: it must never lead out of the ENV folder.
            for (QChar &c : user) {
                if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('[')
                    || c == QLatin1Char(']'))
                    c = QLatin1Char('_');
            }
            return user;
        }
    }
}
