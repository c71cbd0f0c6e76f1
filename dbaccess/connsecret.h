#pragma once
// Passwords inside connection strings: masked on screen, encrypted in the settings file.
#include <QString>

// The string with the value of every "Password"/"PWD" pair shown as "****".
QString MaskConnectPassword(const QString &ArgConnect);
// The string with every password value encrypted (AES-256-GCM, the per-user key) for storing.
QString EncryptConnectPassword(const QString &ArgConnect);
// The stored form back in the clear; a value that does not decrypt (another user's key) stays as it is.
QString DecryptConnectPassword(const QString &ArgConnect);
// The per-user key file; created with mode 0600 on first use. Tests point it elsewhere.
QString SecretKeyFile();
void SetSecretKeyFile(const QString &ArgPath);
