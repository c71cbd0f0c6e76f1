#include "dbaccess/connsecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString CnsEncPrefix = QStringLiteral("ENC1:");
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

QString keyFileOverride;

// Key=value pairs whose value is a password; the value runs to the next ";" or is quoted.
const QRegularExpression &passwordPair()
{
    static const QRegularExpression re(
        QStringLiteral(R"((^|;)(\s*(?:password|pwd)\s*=\s*)("(?:[^"]|"")*"|'(?:[^']|'')*'|\{[^}]*\}|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Rewrites each password value through `change`.
template <typename Change>
QString rewritePasswords(const QString &conn, Change change)
{
    QString out;
    qsizetype last = 0;
    auto it = passwordPair().globalMatch(conn);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += conn.mid(last, m.capturedStart(3) - last);
        out += change(m.captured(3));
        last = m.capturedEnd(3);
    }
    out += conn.mid(last);
    return out;
}

QByteArray loadKey()
{
    const QString path = SecretKeyFile();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray key = file.readAll();
        if (key.size() == KeySize)
            return key;
    }
    QByteArray key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return {};
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(key) != KeySize)
        return {};
    return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char *u(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

QString encryptValue(const QString &value, const QByteArray &key)
{
    if (value.isEmpty() || value.startsWith(CnsEncPrefix) || key.isEmpty())
        return value;
    const QByteArray plain = value.toUtf8();
    QByteArray nonce(NonceSize, '\0');
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(TagSize, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    int fin = 0;
    if (!ctx || RAND_bytes(u(nonce), NonceSize) != 1
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()), u(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), u(cipher), &len, reinterpret_cast<const unsigned char *>(plain.constData()),
                             static_cast<int>(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), u(cipher) + len, &fin) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) != 1)
        return QString();
    return CnsEncPrefix + QString::fromLatin1((nonce + cipher + tag).toHex());
}

QString decryptValue(const QString &value, const QByteArray &key)
{
    if (!value.startsWith(CnsEncPrefix) || key.isEmpty())
        return value;
    QByteArray blob = QByteArray::fromHex(value.mid(CnsEncPrefix.size()).toLatin1());
    if (blob.size() < NonceSize + TagSize)
        return value;
    QByteArray nonce = blob.left(NonceSize);
    QByteArray tag = blob.right(TagSize);
    QByteArray cipher = blob.mid(NonceSize, blob.size() - NonceSize - TagSize);
    QByteArray plain(cipher.size(), '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    int fin = 0;
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()), u(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), u(plain), &len, u(cipher), static_cast<int>(cipher.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), u(plain) + len, &fin) != 1)
        return value;
    return QString::fromUtf8(plain);
}

} // namespace

QString SecretKeyFile()
{
    if (!keyFileOverride.isEmpty())
        return keyFileOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ledgrin/secret.key");
}

void SetSecretKeyFile(const QString &ArgPath)
{
    keyFileOverride = ArgPath;
}

QString MaskConnectPassword(const QString &ArgConnect)
{
    return rewritePasswords(ArgConnect, [](const QString &value) {
        return value.isEmpty() ? value : QStringLiteral("****");
    });
}

QString EncryptConnectPassword(const QString &ArgConnect)
{
    if (!passwordPair().match(ArgConnect).hasMatch())
        return ArgConnect;
    const QByteArray key = loadKey();
    return rewritePasswords(ArgConnect, [&](const QString &value) { return encryptValue(value, key); });
}

QString DecryptConnectPassword(const QString &ArgConnect)
{
    if (!ArgConnect.contains(CnsEncPrefix))
        return ArgConnect;
    const QByteArray key = loadKey();
    return rewritePasswords(ArgConnect, [&](const QString &value) { return decryptValue(value, key); });
}
