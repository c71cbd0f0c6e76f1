#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CnsEncPrefix = QStringLiteral("ENC1:");
const QString CnsMask = QStringLiteral("****");
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

QString keyFileOverride;

// An encrypted value as this file stores it: the prefix, then nonce, cipher text and tag in hex.
const QRegularExpression &storedValue()
{
    static const QRegularExpression re(QStringLiteral("ENC1:(?:[0-9a-f]{2}){%1,}").arg(NonceSize + TagSize));
    return re;
}

bool isStored(const QString &value)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(storedValue().pattern()));
    return whole.match(value).hasMatch();
}

bool isPasswordKey(const QString &key)
{
    return key == QLatin1String("PWD") || key.endsWith(QLatin1String("PASSWORD"));
}

// Where a password value stands in a text, and the key it belongs to.
struct SecretRange {
    qsizetype start;
    qsizetype end;
    QString key;
};

// The password values as the connection reads the string and, so that a quote left open hides
// nothing, as plain ";"-separated pairs too; overlapping places are merged into one.
QList<SecretRange> secretRanges(const QString &text)
{
    QList<SecretRange> found;
    for (const bool quotes : {true, false}) {
        for (const DbConnectPair &pair : DbScanConnectionString(text, quotes)) {
            if (pair.length > 0 && isPasswordKey(pair.key))
                found.append({pair.start, pair.start + pair.length, pair.key});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const SecretRange &a, const SecretRange &b) { return a.start < b.start; });
    QList<SecretRange> merged;
    for (const SecretRange &r : found) {
        if (!merged.isEmpty() && r.start < merged.last().end)
            merged.last().end = std::max(merged.last().end, r.end);
        else
            merged.append(r);
    }
    return merged;
}

// The text with each range's value replaced by `change(range, value)`.
template <typename Change>
QString rewriteRanges(const QString &text, const QList<SecretRange> &ranges, Change change)
{
    QString out;
    qsizetype last = 0;
    for (const SecretRange &r : ranges) {
        out += text.mid(last, r.start - last);
        out += change(r, text.mid(r.start, r.end - r.start));
        last = r.end;
    }
    out += text.mid(last);
    return out;
}

// Each password of a connection string in every form a message may repeat it: as written, unquoted,
// out of its ODBC braces and with "}" doubled as in braces.
QStringList clearPasswords(const QString &connect)
{
    QStringList known;
    for (const SecretRange &r : secretRanges(connect))
        known << connect.mid(r.start, r.end - r.start);
    for (const bool quotes : {true, false}) {
        for (const DbConnectPair &pair : DbScanConnectionString(connect, quotes)) {
            if (!isPasswordKey(pair.key))
                continue;
            QString value = pair.value;
            known << value << QString(value).replace(QLatin1String("}"), QLatin1String("}}"));
            if (value.size() >= 2 && value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
                known << value.mid(1, value.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
        }
    }
    known.removeAll(QString());
    known.removeAll(CnsMask);
    known.removeDuplicates();
    // Longer first, so a password that holds another is hidden whole.
    std::stable_sort(known.begin(), known.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return known;
}

struct SecretKey {
    QByteArray bytes;
    QString error; // why there is no key; empty when there is one
};

// Writes a new key beside `path` and moves it there only when it is whole, so a failed creation
// leaves nothing behind and an existing file is never replaced.
SecretKey createKey(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    auto fail = [&](const QString &why) {
        return SecretKey{{}, QStringLiteral("鍵ファイル %1 を作れません(%2)").arg(path, why)};
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("フォルダ %1 を作れません").arg(folder));
    QByteArray key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return fail(QStringLiteral("乱数を得られません"));
    QTemporaryFile file(path + QStringLiteral(".XXXXXX")); // created with mode 0600
    if (!file.open())
        return fail(file.errorString());
    if (file.write(key) != KeySize || !file.flush() || ::fsync(file.handle()) != 0)
        return fail(file.errorString());
    if (!file.rename(path))
        return fail(file.errorString());
    file.setAutoRemove(false);
    return {key, {}};
}

// The key from its file; a missing file is created when `create` is set. A file that cannot be
// read or is not a key is reported, never replaced: the values encrypted with it would be lost.
SecretKey loadKey(bool create)
{
    const QString path = SecretKeyFile();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (create)
            return createKey(path);
        return {{}, QStringLiteral("鍵ファイル %1 がありません").arg(path)};
    }
    // A key that others may read is no secret any more: it is reported and left unused, as ssh
    // does with a private key.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return {{}, QStringLiteral("鍵ファイル %1 はほかのユーザーにもアクセスを許しています(アクセス権 %2)。使いません。"
                                   "chmod 600 %1 としてください")
                        .arg(path, QString::number(status.st_mode & 0777, 8).rightJustified(4, QLatin1Char('0')))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("鍵ファイル %1 を読めません(%2)").arg(path, file.errorString())};
    const QByteArray key = file.read(KeySize + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("鍵ファイル %1 を読めません(%2)").arg(path, file.errorString())};
    if (key.size() != KeySize)
        return {{}, QStringLiteral("鍵ファイル %1 が壊れています(鍵の長さではありません)").arg(path)};
    return {key, {}};
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char *u(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

// The value encrypted as hex digits of nonce, cipher text and tag, or an empty text when the cipher fails.
QString encryptValue(const QString &value, const QByteArray &key)
{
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
    return QString::fromLatin1((nonce + cipher + tag).toHex());
}

// The hex form in the clear, or nothing when it was not encrypted with this key.
std::optional<QString> decryptValue(const QString &hex, const QByteArray &key)
{
    QByteArray blob = QByteArray::fromHex(hex.toLatin1());
    if (blob.size() < NonceSize + TagSize)
        return std::nullopt;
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
        return std::nullopt;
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

QString MaskConnectPassword(const QString &ArgText, const QString &ArgConnect)
{
    QString out = rewriteRanges(ArgText, secretRanges(ArgText), [](const SecretRange &, const QString &) { return CnsMask; });
    if (!ArgConnect.isEmpty()) {
        for (const QString &password : clearPasswords(ArgConnect))
            out.replace(password, CnsMask);
    }
    return out;
}

QString UnmaskConnectPassword(const QString &ArgMasked, const QString &ArgOriginal)
{
    QList<SecretRange> originals = secretRanges(ArgOriginal);
    return rewriteRanges(ArgMasked, secretRanges(ArgMasked), [&](const SecretRange &range, const QString &value) {
        if (value != CnsMask)
            return value;
        for (auto it = originals.begin(); it != originals.end(); ++it) {
            if (it->key == range.key) {
                const QString original = ArgOriginal.mid(it->start, it->end - it->start);
                originals.erase(it);
                return original;
            }
        }
        return value;
    });
}

QString EncryptConnectPassword(const QString &ArgConnect, QString &ArgError)
{
    ArgError.clear();
    const QList<SecretRange> ranges = secretRanges(ArgConnect);
    const bool clear = std::any_of(ranges.begin(), ranges.end(), [&](const SecretRange &r) {
        return !isStored(ArgConnect.mid(r.start, r.end - r.start));
    });
    if (!clear)
        return ArgConnect;
    const SecretKey key = loadKey(true);
    ArgError = key.error;
    return rewriteRanges(ArgConnect, ranges, [&](const SecretRange &, const QString &value) {
        if (isStored(value))
            return value;
        const QString hex = key.error.isEmpty() ? encryptValue(value, key.bytes) : QString();
        if (hex.isEmpty() && ArgError.isEmpty())
            ArgError = QStringLiteral("パスワードを暗号化できません");
        return hex.isEmpty() ? hex : CnsEncPrefix + hex;
    });
}

QString DecryptConnectPassword(const QString &ArgConnect, QString &ArgError)
{
    ArgError.clear();
    if (!ArgConnect.contains(CnsEncPrefix))
        return ArgConnect;
    const SecretKey key = loadKey(false);
    if (!key.error.isEmpty()) {
        ArgError = key.error;
        return ArgConnect;
    }
    QString out;
    qsizetype last = 0;
    auto it = storedValue().globalMatch(ArgConnect);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += ArgConnect.mid(last, m.capturedStart() - last);
        const std::optional<QString> clear = decryptValue(m.captured().mid(CnsEncPrefix.size()), key.bytes);
        if (!clear)
            ArgError = QStringLiteral("鍵ファイル %1 の鍵では復号できません").arg(SecretKeyFile());
        out += clear.value_or(m.captured());
        last = m.capturedEnd();
    }
    out += ArgConnect.mid(last);
    return out;
}

QString EncryptSecretHex(const QString &ArgText, QString &ArgError)
{
    const SecretKey key = loadKey(true);
    ArgError = key.error;
    if (!key.error.isEmpty())
        return QString();
    const QString hex = encryptValue(ArgText, key.bytes);
    if (hex.isEmpty())
        ArgError = QStringLiteral("暗号化できません");
    return hex;
}

std::optional<QString> DecryptSecretHex(const QString &ArgHex, QString &ArgError)
{
    ArgError.clear();
    static const QRegularExpression hexForm(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[0-9A-Fa-f]{2}){%1,}").arg(NonceSize + TagSize)));
    if (!hexForm.match(ArgHex).hasMatch()) {
        ArgError = QStringLiteral("暗号文ではありません");
        return std::nullopt;
    }
    const SecretKey key = loadKey(false);
    if (!key.error.isEmpty()) {
        ArgError = key.error;
        return std::nullopt;
    }
    std::optional<QString> clear = decryptValue(ArgHex, key.bytes);
    if (!clear)
        ArgError = QStringLiteral("鍵ファイル %1 の鍵では復号できません").arg(SecretKeyFile());
    return clear;
}
