// The remembered connection strings and the connection selector's entries.
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "dbaccess/connsecret.h"

#include "controls/commatext.h"
#include "controls/kcombobox.h"
#include <algorithm>

namespace {

constexpr int CnsMaxConnect = 100;

// The text after `key` (found without regard to case) up to the next ";", at most up to character 255.
QString pairValue(const QString &conn, const QString &key)
{
    const int at = Zu_PosUp(conn, key, 1);
    if (at == 0)
        return QString();
    const int start = at + static_cast<int>(key.size());
    const int semi = Zu_Pos(conn, QStringLiteral(";"), start + 1);
    return semi > 0 ? conn.mid(start - 1, semi - start) : conn.mid(start - 1, 256 - start);
}

QString connectKey(int n)
{
    return QStringLiteral("C%1").arg(n);
}

} // namespace

QString GetDSUn(const QString &ArgString)
{
    return CommaTextField(pairValue(ArgString, QStringLiteral("DATA SOURCE="))) + QLatin1Char(',')
        + CommaTextField(pairValue(ArgString, QStringLiteral("USER ID="))) + QLatin1Char(',') + Zu_AddDQ(ArgString);
}

// Each entry keeps its string, password in the clear, as item data; the entry itself shows it masked.
QString TFormMain::ChosenConnectString() const
{
    if (ComboConnect->currentIndex() >= 0)
        return ComboConnect->currentData().toString();
    return ComboConnect->count() < 2 ? ComboConnect->Text() : QString();
}

QString TFormMain::ConnectSelectorText() const
{
    return MaskConnectPassword(ChosenConnectString());
}

int TFormMain::AddConnectEntry(const QString &ArgConnect)
{
    int row = ComboConnect->findData(ArgConnect);
    if (row < 0) {
        ComboConnect->addItem(GetDSUn(MaskConnectPassword(ArgConnect)), ArgConnect);
        row = ComboConnect->count() - 1;
    }
    return row;
}

void TFormMain::ConnectStrReadWrite(const QString &ArgFlag, const QString &ArgConnect)
{
    const QString ini = ProgramIniFile();
    const QString section = QStringLiteral("Connect");
    if (ArgFlag == QLatin1String("delete")) {
        Zu_DelIni(ini, section, QStringLiteral("C-"));
        for (int n = 0; n < CnsMaxConnect; ++n)
            Zu_DelIni(ini, section, connectKey(n));
    }
    // A password that cannot be decrypted or encrypted is reported once, with the reason.
    QString keyError;
    auto noteKeyError = [&](const QString &ArgError) {
        if (keyError.isEmpty())
            keyError = ArgError;
    };
    if (ArgFlag == QLatin1String("read")) {
        auto decrypt = [&](const QString &ArgStored) {
            QString error;
            const QString clear = DecryptConnectPassword(ArgStored, error);
            noteKeyError(error);
            return clear;
        };
        const QString select = ArgConnect.isEmpty() ? decrypt(Zu_GetIni(ini, section, QStringLiteral("C-"), QString()))
                                                    : ArgConnect;
        QStringList strings;
        for (int n = 0; n < CnsMaxConnect; ++n) {
            const QString value = Zu_GetIni(ini, section, connectKey(n), QString());
            if (!value.isEmpty())
                strings.append(decrypt(value));
        }
        std::stable_sort(strings.begin(), strings.end(), [](const QString &a, const QString &b) {
            return GetDSUn(a).compare(GetDSUn(b), Qt::CaseInsensitive) < 0;
        });
        ComboConnect->clear();
        for (const QString &s : strings)
            AddConnectEntry(s);
        ComboConnect->SetItemIndex(ComboConnect->findData(select));
        if (!keyError.isEmpty())
            Zu_ErrMsg(QStringLiteral("*E:パスワードを復号できません。") + keyError, StatusBar1, 0);
        return;
    }
    if (ArgFlag == QLatin1String("CLOSE")
        && Zu_GetIni(ini, QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("NO")) != QLatin1String("YES"))
        return;
    // Each string is written whole, its password encrypted (or left out when the key cannot be had);
    // keys past the last entry are removed so a deleted string does not come back.
    auto encrypt = [&](const QString &ArgClear) {
        QString error;
        const QString stored = EncryptConnectPassword(ArgClear, error);
        noteKeyError(error);
        return stored;
    };
    const int count = ComboConnect->count();
    for (int i = 0; i < count; ++i)
        Zu_PutIni(ini, section, connectKey(i), encrypt(ComboConnect->itemData(i).toString()));
    const QString value = ChosenConnectString();
    if (!value.isEmpty()) {
        if (count == 0)
            Zu_PutIni(ini, section, connectKey(0), encrypt(value));
        Zu_PutIni(ini, section, QStringLiteral("C-"), encrypt(value));
    }
    for (int n = std::max(count, value.isEmpty() ? 0 : 1); n < CnsMaxConnect; ++n)
        Zu_DelIni(ini, section, connectKey(n));
    if (keyError.isEmpty())
        return;
    const QString message = QStringLiteral("*E:パスワードを保存しませんでした。") + keyError;
    // While the window closes its error line is no longer seen.
    if (ArgFlag == QLatin1String("CLOSE"))
        Zu_MsgBoxOK(message);
    else
        Zu_ErrMsg(message, StatusBar1, 0);
}
