#pragma once
// Passwords inside connection strings: masked on screen, encrypted in the settings file.
#include <QString>

#include <optional>

// The text with the value of every password pair ("Password", "PWD", "...Password") shown as
// "****". The text is a connection string or a message that may echo one; with ArgConnect, the
// passwords of that string are also hidden wherever the text repeats them.
QString MaskConnectPassword(const QString &ArgText, const QString &ArgConnect = QString());
// ArgMasked, the masked form of ArgOriginal perhaps edited since, with each password still shown
// as "****" given back its value from ArgOriginal (matched by key).
QString UnmaskConnectPassword(const QString &ArgMasked, const QString &ArgOriginal);
// The string with every password encrypted (AES-256-GCM, the per-user key) for storing. When the
// key can be neither read nor created, no password is stored: each one is left out (one encrypted
// earlier stays as it was) and ArgError tells why; ArgError is empty otherwise.
QString EncryptConnectPassword(const QString &ArgConnect, QString &ArgError);
// The stored form back in the clear. A value that does not decrypt stays as it is, and ArgError
// tells why (no key file, a damaged one, another user's key); ArgError is empty otherwise.
QString DecryptConnectPassword(const QString &ArgConnect, QString &ArgError);
// A text encrypted (AES-256-GCM, the per-user key, created when missing) as one line of hex digits:
// nonce, cipher text and tag. Empty, with ArgError telling why, when there is no key.
QString EncryptSecretHex(const QString &ArgText, QString &ArgError);
// The text back from that form; nothing, with ArgError telling why, when the text is not such a form,
// the key file is missing or damaged, or its key does not open the text. Never creates a key.
std::optional<QString> DecryptSecretHex(const QString &ArgHex, QString &ArgError);
// The per-user key file; created with mode 0600 on first use, never replaced. Tests point it elsewhere.
QString SecretKeyFile();
void SetSecretKeyFile(const QString &ArgPath);
