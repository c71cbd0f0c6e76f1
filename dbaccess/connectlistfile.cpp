/*
 * Reads and writes the remembered connection strings as keys of one settings section, passing each
 * through the password helpers. Read fetches all keys in one Zu_GetIniKeys call; Write sends one
 * batch of put and remove items to Zu_PutIniKeys. Only the first crypto error is kept.
 */
#include "dbaccess/connectlistfile.h"
#include "common/zu_ini.h"
#include "dbaccess/connsecret.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString CnsSection = QStringLiteral("Connect");
const QString CnsChosenKey = QStringLiteral("C-");

QString connectKey(int n)
{
    return QStringLiteral("C%1").arg(n);
}

// The first reason of several is the one reported.
void noteError(QString &ArgFirst, const QString &ArgError)
{
    // Later errors are ignored once one is stored.
    if (ArgFirst.isEmpty())
        ArgFirst = ArgError;
}

} // namespace

ConnectListFile::Entries ConnectListFile::Read(bool ArgWithChosen) const
{
    QStringList keys;
    if (ArgWithChosen)
        keys << CnsChosenKey;
    for (int n = 0; n < CnsMaxConnect; ++n)
        keys << connectKey(n);
    // Values come in key order, so index 0 is "C-" when it was asked for.
    const QStringList values = Zu_GetIniKeys(FIniFile, CnsSection, keys, QString());
    Entries entries;
    auto decrypt = [&](const QString &ArgStored) {
        QString error;
        const QString clear = DecryptConnectPassword(ArgStored, error);
        noteError(entries.KeyError, error);
        return clear;
    };
    int at = 0;
    if (ArgWithChosen)
        entries.Chosen = decrypt(values[at++]);
    for (; at < values.size(); ++at) {
        // Empty keys are skipped, so the returned list has no gaps.
        if (!values[at].isEmpty())
            entries.Strings << decrypt(values[at]);
    }
    return entries;
}

QString ConnectListFile::Write(const QStringList &ArgStrings, const QString &ArgChosen, bool ArgRemoveAll) const
{
    QString keyError;
    auto encrypt = [&](const QString &ArgClear) {
        QString error;
        const QString stored = EncryptConnectPassword(ArgClear, error);
        noteError(keyError, error);
        return stored;
    };
    QList<std::pair<QString, std::optional<QString>>> items;
    if (ArgRemoveAll) {
        // A nullopt item removes its key; removals come first, so the writes that follow add the
        // keys anew.
        items.append({CnsChosenKey, std::nullopt});
        for (int n = 0; n < CnsMaxConnect; ++n)
            items.append({connectKey(n), std::nullopt});
    }
    const int count = static_cast<int>(ArgStrings.size());
    for (int i = 0; i < count; ++i)
        items.append({connectKey(i), encrypt(ArgStrings[i])});
    if (!ArgChosen.isEmpty()) {
        // With an empty list, the chosen string also becomes C0.
        if (count == 0)
            items.append({connectKey(0), encrypt(ArgChosen)});
        items.append({CnsChosenKey, encrypt(ArgChosen)});
    }
    // Keys past the last written one are removed: 3 strings remove C3 to C99.
    for (int n = std::max(count, ArgChosen.isEmpty() ? 0 : 1); n < CnsMaxConnect; ++n)
        items.append({connectKey(n), std::nullopt});
    Zu_PutIniKeys(FIniFile, CnsSection, items);
    return keyError;
}
