/*
 * Turns a basic-settings password into its stored form and back, at protection level "0", "1" or
 * "2". Level 1 runs each code-page 932 byte through Zu_ToEBC to store it and through Zu_ToJis to
 * read it back. Level 2 hands the text to EncryptSecretHex and DecryptSecretHex.
 */
#include "dbaccess/secretlevel.h"
#include "common/zu_codepage.h"
#include "common/zu_strings.h"
#include "dbaccess/connsecret.h"

#include <cstdint>

namespace {

// Translates byte by byte, so the result has as many bytes as the encoded text.
QString translateBytes(const QString &text, std::uint8_t (*translate)(std::uint8_t))
{
    QByteArray bytes = CodePage932Encode(text);
    for (char &b : bytes)
        b = static_cast<char>(translate(static_cast<std::uint8_t>(b)));
    return CodePage932Decode(bytes);
}

} // namespace

QString EncodeSecretValue(const QString &ArgSecretLevel, const QString &ArgPassword, QString &ArgError)
{
    ArgError.clear();
    if (ArgSecretLevel == QLatin1String("0"))
        return ArgPassword;
    if (ArgSecretLevel == QLatin1String("1")) {
        // The level's tables work on code-page bytes: a password they cannot carry there and back
        // is refused rather than stored as another one.
        const QString stored = translateBytes(ArgPassword, Zu_ToEBC);
        if (translateBytes(stored, Zu_ToJis) != ArgPassword) {
            ArgError = QStringLiteral("暗号化レベル1では保存できない文字がパスワードにあります。"
                                      "レベル0か2を選ぶか、パスワードを変えてください");
            return QString();
        }
        return stored;
    }
    if (ArgSecretLevel == QLatin1String("2"))
        return ArgPassword.isEmpty() ? QString() : EncryptSecretHex(ArgPassword, ArgError);
    return QString();
}

QString DecodeSecretValue(const QString &ArgSecretLevel, const QString &ArgSecretValue, QString &ArgError)
{
    ArgError.clear();
    if (ArgSecretLevel == QLatin1String("0"))
        return ArgSecretValue;
    if (ArgSecretLevel == QLatin1String("1"))
        return translateBytes(ArgSecretValue, Zu_ToJis);
    // Placed after levels 0 and 1, so an empty stored value at an unknown level gives an empty
    // text without an error.
    if (ArgSecretValue.isEmpty())
        return QString();
    if (ArgSecretLevel == QLatin1String("2"))
        return DecryptSecretHex(ArgSecretValue, ArgError).value_or(QString());
    ArgError = QStringLiteral("暗号化レベル「%1」は使えません").arg(ArgSecretLevel);
    return QString();
}
