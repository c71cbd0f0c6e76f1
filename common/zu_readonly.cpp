/*
 * Tests whether an output file is read-only. On a yes from the user, it lifts the owner-write bit
 * while the guard object lives, and the destructor restores the saved permission bits.
 */
#include "common/zu_readonly.h"
#include "common/zu_msg.h"
#include "common/zu_report.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool Zu_FileReadOnly(const QString &ArgPath)
{
    const QByteArray path = QFile::encodeName(ArgPath);
    struct stat status {};
    // Empty paths, missing files, directories and other non-regular files never count as
    // read-only.
    if (ArgPath.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & S_IWUSR) == 0 || ::access(path.constData(), W_OK) != 0;
}

const QString GVemraComCns_ReadOnlyReason = QStringLiteral("読み取り専用のファイルは上書きしません");

TZuReplaceReadOnly::TZuReplaceReadOnly(QWidget *ArgOwner, const QString &ArgPath) : FPath(ArgPath)
{
    if (!Zu_FileReadOnly(FPath))
        return;
    FGranted = Zu_MsgDlg(ArgOwner, QStringLiteral("ファイル %1 は読み取り専用です。上書きしますか？").arg(FPath),
                         mtConfirmation, mbYes | mbNo, 0) == mrYes;
    if (!FGranted)
        return;
    const QByteArray path = QFile::encodeName(FPath);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0) {
        // Only the permission bits are kept, so the destructor's chmod sets back exactly these.
        FMode = status.st_mode & 07777;
        // FLifted is true only after a successful chmod, and only then does the destructor restore
        // the mode.
        FLifted = ::chmod(path.constData(), FMode | S_IWUSR) == 0;
    }
    // Even after chmod the user may be unable to write the file. Leave is then withdrawn and
    // errno's text shown, but FLifted stays true, so the mode is still put back.
    if (!FLifted || ::access(path.constData(), W_OK) != 0) {
        Zu_MsgDlg(ArgOwner, QStringLiteral("*E:ファイル %1 を書き込めるようにできません(%2)")
                                .arg(FPath, QString::fromLocal8Bit(std::strerror(errno))),
                  mtError, mbOK, 0);
        FGranted = false;
    }
}

TZuReplaceReadOnly::~TZuReplaceReadOnly()
{
    if (FLifted)
        ::chmod(QFile::encodeName(FPath).constData(), FMode);
}
