// The remembered connection strings and the connection selector's entries.
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "dbaccess/connectlistfile.h"
#include "dbaccess/connsecret.h"

#include "common/commatext.h"
#include "controls/kcombobox.h"
#include <algorithm>

namespace {

// The text after `key` (found without regard to case) up to the next ";", at most up to character 255.
QString pairValue(const QString &conn, const QString &key)
{
    // Positions are 1-based and 0 means not found. Example: conn "Data Source=h:5432;User ID=u"
    // with the 12-character key: at = 1, start = 13, the ";" is at 19, so mid(12, 6) gives
    // "h:5432". With no ";" after it, the value runs to character 255.
    const int at = Zu_PosUp(conn, key, 1);
    if (at == 0)
        return QString();
    const int start = at + static_cast<int>(key.size());
    const int semi = Zu_Pos(conn, QStringLiteral(";"), start + 1);
    return semi > 0 ? conn.mid(start - 1, semi - start) : conn.mid(start - 1, 256 - start);
}

} // namespace

QString GetDSUn(const QString &ArgString)
{
    // Data source, user ID and the whole string in double quotes, joined by commas. It is both an
    // entry's shown text (built from the masked string) and the sort key in ConnectStrReadWrite.
    return CommaTextField(pairValue(ArgString, QStringLiteral("DATA SOURCE="))) + QLatin1Char(',')
        + CommaTextField(pairValue(ArgString, QStringLiteral("USER ID="))) + QLatin1Char(',') + Zu_AddDQ(ArgString);
}

// Each entry keeps its string, password in the clear, as item data; the entry itself shows it masked.
QString TFormMain::ChosenConnectString() const
{
    if (ComboConnect->currentIndex() >= 0)
        return ComboConnect->currentData().toString();
    // With no entry chosen, the typed text counts only while the list has fewer than two entries;
    // otherwise the result is empty.
    return ComboConnect->count() < 2 ? ComboConnect->Text() : QString();
}

QString TFormMain::ConnectSelectorText() const
{
    return MaskConnectPassword(ChosenConnectString());
}

int TFormMain::AddConnectEntry(const QString &ArgConnect)
{
    // Entries are matched on the full clear string, so adding one already listed returns its row
    // and adds no duplicate.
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
    const ConnectListFile list(ini);
    if (ArgFlag == QLatin1String("read")) {
        ConnectListFile::Entries entries = list.Read(ArgConnect.isEmpty());
        // An empty ArgConnect selects the entry the file marks as chosen. stable_sort keeps file
        // order among entries whose shown texts compare equal.
        const QString select = ArgConnect.isEmpty() ? entries.Chosen : ArgConnect;
        std::stable_sort(entries.Strings.begin(), entries.Strings.end(), [](const QString &a, const QString &b) {
            return GetDSUn(a).compare(GetDSUn(b), Qt::CaseInsensitive) < 0;
        });
        ComboConnect->clear();
        for (const QString &s : entries.Strings)
            AddConnectEntry(s);
        ComboConnect->SetItemIndex(ComboConnect->findData(select));
        // The entries are listed even when decryption reported an error.
        if (!entries.KeyError.isEmpty())
            Zu_ErrMsg(QStringLiteral("*E:パスワードを復号できません。") + entries.KeyError, StatusBar1, 0);
        return;
    }
    // On CLOSE the list is written only when the INI's ALL/DEBUG key reads YES; a missing key
    // counts as NO.
    if (ArgFlag == QLatin1String("CLOSE")
        && Zu_GetIni(ini, QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("NO")) != QLatin1String("YES"))
        return;
    QStringList strings;
    for (int i = 0; i < ComboConnect->count(); ++i)
        strings << ComboConnect->itemData(i).toString();
    // An empty result means nothing went wrong; a "delete" flag is passed on to Write.
    const QString keyError = list.Write(strings, ChosenConnectString(), ArgFlag == QLatin1String("delete"));
    if (keyError.isEmpty())
        return;
    const QString message = QStringLiteral("*E:パスワードを保存しませんでした。") + keyError;
    // While the window closes its error line is no longer seen.
    if (ArgFlag == QLatin1String("CLOSE"))
        Zu_MsgBoxOK(message);
    else
        Zu_ErrMsg(message, StatusBar1, 0);
}
