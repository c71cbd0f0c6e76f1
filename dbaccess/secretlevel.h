#pragma once
// The protection levels of the password that the basic settings keep: "0" stores it as typed, "1"
// scrambles its code-page bytes (it hides it from a casual reader only), "2" encrypts it with the
// per-user key as one line of hex digits. Any other level stores and reads back an empty text.
#include <QString>

// The stored form of ArgPassword at level ArgSecretLevel. An empty password stays an empty text.
// Empty, with ArgError telling why, when level "2" has no key or level "1" cannot carry the
// password (a character outside the code page); ArgError is empty otherwise.
QString EncodeSecretValue(const QString &ArgSecretLevel, const QString &ArgPassword, QString &ArgError);
// The password back from its stored form. Empty, with ArgError telling why, when the stored text
// cannot be read back at that level (not cipher text, no key file, another key, an unknown level).
QString DecodeSecretValue(const QString &ArgSecretLevel, const QString &ArgSecretValue, QString &ArgError);
