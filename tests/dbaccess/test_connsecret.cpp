// Passwords in connection strings: masked, encrypted and decrypted whole whatever they hold, never
// stored when the key file fails, and left out of the messages of a failing connect.
#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"
#include "dbtest_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Role created on the PostgreSQL test server in initTestCase and dropped in cleanupTestCase, with
// kRolePassword as its login password.
const QString kRole = QStringLiteral("ledgrin_t_connsecret");
// Braces, a doubled brace, a separator, both quotes and Japanese: each a way to cut a password short.
const QString kRolePassword = QStringLiteral("a}b;c\"d'e秘密");

// Gives an empty array when the file cannot be opened, so a missing key file and an empty one read
// alike in the before/after comparisons.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent folders first and reports success only if every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small tmpfs mounted for one test and taken away after it; `path` stays empty where mounting is
// not allowed.
struct TmpfsMount {
    QString path;
    // On failure to mount, path stays empty, which is the signal callers check and the reason the
    // destructor does nothing.
    TmpfsMount(const QString &at, unsigned long flags, const char *options)
    {
        QDir().mkpath(at);
        if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", flags, options) == 0)
            path = at;
    }
    // MNT_DETACH unmounts even while a file on the mount, such as the filler, is still open.
    ~TmpfsMount()
    {
        if (!path.isEmpty())
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    // Not copyable, so each mount is taken away exactly once.
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
};

// Returns the value of the first PASSWORD or PWD pair the parser yields, or an empty string when
// none is found. In "Jet OLEDB:Database Password=jj7;Password=kk8" only the second key matches,
// giving "kk8".
QString passwordOf(const QString &connect)
{
    for (const auto &pair : DbParseConnectionString(connect)) {
        if (pair.first == QLatin1String("PASSWORD") || pair.first == QLatin1String("PWD"))
            return pair.second;
    }
    return QString();
}

} // namespace

class TestConnSecret : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Points encryption at a key file inside the test's temporary folder and returns its path.
    // Tests that switch keys call useKey with "config/secret.key" at their end to go back to the
    // shared key.
    QString useKey(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        SetSecretKeyFile(path);
        return path;
    }

private slots:
    // The shared key is set before any test runs. The role is dropped before it is created so that
    // CREATE ROLE does not fail on a role left in place.
    void initTestCase()
    {
        dbtest::registerOdbcDrivers(m_dir);
        useKey(QStringLiteral("config/secret.key"));
        if (dbtest::havePostgres()) {
            DbConnection admin;
            admin.setConnectionString(dbtest::pgAdoString(qEnvironmentVariable("LEDGRIN_PG_DB")));
            admin.open();
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + kRole);
            // Single quotes in the password are doubled for the SQL literal, and every other
            // character goes in as it stands.
            admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(kRole, QString(kRolePassword).replace(QLatin1String("'"), QLatin1String("''"))));
        }
    }

    void cleanupTestCase()
    {
        if (dbtest::havePostgres()) {
            DbConnection admin;
            admin.setConnectionString(dbtest::pgAdoString(qEnvironmentVariable("LEDGRIN_PG_DB")));
            admin.open();
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + kRole);
        }
    }

    // Each hidden fragment straddles a character that could end a value early, so finding one in
    // the masked or stored form means part of the password got past the parser. For example,
    // "{a}}b;c}" is hidden by "a}}b", "b;c" and "c}".
    void roundTrip_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("password"); // as the connection reads it
        QTest::addColumn<QStringList>("hidden"); // never on screen nor in the stored form
        QTest::newRow("odbc braces with }} and ;")
            << "Provider=MSDASQL;Driver={PostgreSQL Unicode};UID=u;PWD={a}}b;c};Server=h" << "{a}}b;c}"
            << QStringList{"a}}b", "b;c", "c}"};
        QTest::newRow("odbc braces last, quotes inside")
            << "Provider=MSDASQL;DSN=x;pwd={;}}{'\"9}" << "{;}}{'\"9}" << QStringList{"}}{", "'\"9"};
        QTest::newRow("double quotes, one doubled, and ;")
            << "Provider=PostgreSQL;Data Source=h;Password=\"s3\"\"cr;et\";User ID=u" << "s3\"cr;et"
            << QStringList{"s3", "cr;et"};
        QTest::newRow("single quotes with Japanese")
            << "Provider=SQLite;Password='it''s;秘密';Data Source=a.db" << "it's;秘密" << QStringList{"it''s", "秘密"};
        QTest::newRow("plain Japanese, blanks around")
            << "Provider=SQLite; pwd = 秘 密 ;Data Source=a.db" << "秘 密" << QStringList{"秘 密"};
        // The unclosed quote runs to the end of the string, so the password swallows ";Data
        // Source=a.db".
        QTest::newRow("quote left open in the password")
            << "Provider=SQLite;Password='x9;q7;Data Source=a.db" << "x9;q7;Data Source=a.db"
            << QStringList{"x9", "q7"};
        // Here the open quote swallows the password into User ID, so passwordOf finds none, yet
        // "zz9" must still be hidden.
        QTest::newRow("quote left open before the password")
            << "Provider=SQLite;User ID='u;Password=zz9;Data Source=a.db" << "" << QStringList{"zz9"};
        // Letters that no hex text of the stored form can hold by chance.
        QTest::newRow("password that looks encrypted") << "Provider=SQLite;Password=ENC1:wxyz" << "ENC1:wxyz"
                                                       << QStringList{"wxyz"};
        // Both the database password and the login one must be hidden, even though passwordOf
        // returns only the login one.
        QTest::newRow("database password beside the login one")
            << "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=jj7;Password=kk8" << "kk8"
            << QStringList{"jj7", "kk8"};
    }
    // Checks that the password is read as expected, hidden when masked and when stored, and given
    // back exactly by decryption.
    void roundTrip()
    {
        QFETCH(QString, connect);
        QFETCH(QStringList, hidden);
        QTEST(passwordOf(connect), "password");
        const QString masked = MaskConnectPassword(connect);
        QString error;
        const QString stored = EncryptConnectPassword(connect, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &fragment : hidden) {
            QVERIFY2(!masked.contains(fragment), qPrintable(masked));
            QVERIFY2(!stored.contains(fragment), qPrintable(stored));
        }
        QVERIFY(masked.contains(QStringLiteral("****")));
        QCOMPARE(DecryptConnectPassword(stored, error), connect);
        QVERIFY(error.isEmpty());
        // Storing again leaves the stored form as it is; the masked form gives the passwords back.
        QCOMPARE(EncryptConnectPassword(stored, error), stored);
        // Unmasking takes the passwords from the original string, which turns "****" back into the
        // exact input.
        QCOMPARE(UnmaskConnectPassword(masked, connect), connect);
    }

    void hostilePasswordConnectsAfterStoring_data()
    {
        QTest::addColumn<QString>("connect");
        // Adds no rows when the PostgreSQL test server is absent.
        if (!dbtest::havePostgres())
            return;
        const QString host = qEnvironmentVariable("LEDGRIN_PG_HOST");
        const QString port = qEnvironmentVariable("LEDGRIN_PG_PORT");
        // In the quoted form each double quote inside the password is doubled.
        QTest::newRow("libpq, quoted")
            << QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Location=postgres;User ID=%3;Password=\"%4\"")
                   .arg(host, port, kRole, QString(kRolePassword).replace(QLatin1String("\""), QLatin1String("\"\"")));
        // In the braced ODBC form each closing brace inside the password is doubled.
        QTest::newRow("odbc, in braces")
            << QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=postgres;UID=%3;PWD={%4}")
                   .arg(host, port, kRole, QString(kRolePassword).replace(QLatin1String("}"), QLatin1String("}}")));
    }
    // Connecting as the role after encrypting and then decrypting proves that every character of
    // kRolePassword survived the round trip.
    void hostilePasswordConnectsAfterStoring()
    {
        QFETCH(QString, connect);
        QString error;
        const QString stored = EncryptConnectPassword(connect, error);
        QVERIFY(error.isEmpty());
        // "b;c" and "秘密" are both pieces of kRolePassword.
        for (const QString &fragment : {QStringLiteral("b;c"), QStringLiteral("秘密")})
            QVERIFY(!stored.contains(fragment) && !MaskConnectPassword(connect).contains(fragment));
        DbConnection connection;
        connection.setConnectionString(DecryptConnectPassword(stored, error));
        connection.open();
        QVERIFY(connection.connected());
    }

    void keyFileThatFailsStoresNoPassword_data()
    {
        QTest::addColumn<QString>("failure");
        for (const char *failure : {"too short", "too long", "text", "empty", "a folder in its place",
                                    "under a regular file", "read-only file system", "full file system"})
            QTest::newRow(failure) << QString::fromLatin1(failure);
    }
    // Damages the key file in the chosen way, points encryption at it, and expects the password to
    // be dropped from the stored form and the key path to be named in the error. The folder around
    // the key must be left as it was.
    void keyFileThatFailsStoresNoPassword()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QString key = dir.filePath(QStringLiteral("config/secret.key"));
        std::unique_ptr<TmpfsMount> mount;
        // Mounts a tmpfs under the test folder and moves the key path onto it.
        auto mountAt = [&](unsigned long flags, const char *options) {
            mount = std::make_unique<TmpfsMount>(dir.filePath(QStringLiteral("mnt")), flags, options);
            if (mount->path.isEmpty())
                QSKIP("no file system can be mounted here");
            key = mount->path + QStringLiteral("/secret.key");
        };
        // Lengths of 31 and 33 bytes sit on either side of the 32-byte key that
        // newKeyFileIsTheOwnersOnly expects.
        if (failure == QLatin1String("too short"))
            QVERIFY(writeFile(key, QByteArray(31, 'k')));
        else if (failure == QLatin1String("too long"))
            QVERIFY(writeFile(key, QByteArray(33, 'k')));
        else if (failure == QLatin1String("text"))
            QVERIFY(writeFile(key, "this is no key\n"));
        else if (failure == QLatin1String("empty"))
            QVERIFY(writeFile(key, QByteArray()));
        else if (failure == QLatin1String("a folder in its place"))
            QVERIFY(QDir().mkpath(key));
        else if (failure == QLatin1String("under a regular file")) {
            // "plain" is a regular file, so nothing can be created under "plain/ledgrin".
            QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
            key = dir.filePath(QStringLiteral("plain/ledgrin/secret.key"));
        } else if (failure == QLatin1String("read-only file system")) {
            mountAt(MS_RDONLY, "size=64k");
        } else if (failure == QLatin1String("full file system")) {
            // A 16k file system is filled with 4096-byte writes until one fails, at most 64 of
            // them, so no room is left for a key.
            mountAt(0, "size=16k");
            QFile filler(mount->path + QStringLiteral("/filler"));
            // Unbuffered, so each write reaches the file system and the loop stops at the first
            // write that finds it full.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            for (int n = 0; n < 64 && filler.write(QByteArray(4096, 'f')) > 0; ++n) {
            }
        }
        // Snapshots taken before the key path is set, to compare against after the failed attempt.
        const QByteArray before = fileBytes(key);
        const QStringList filesBefore = QDir(QFileInfo(key).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        SetSecretKeyFile(key);

        QString error;
        const QString stored = EncryptConnectPassword(QStringLiteral("Provider=MSDASQL;DSN=x;PWD={a}}b;c};UID=u"), error);
        // The password is dropped, not kept in clear text, while the other pairs stay in their
        // order.
        QCOMPARE(stored, QStringLiteral("Provider=MSDASQL;DSN=x;PWD=;UID=u"));
        QVERIFY2(error.contains(key), qPrintable(error));
        // The damaged file is neither replaced nor joined by a half-written one.
        QCOMPARE(fileBytes(key), before);
        QCOMPARE(QDir(QFileInfo(key).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), filesBefore);
        // Restores the shared key for the tests that follow.
        useKey(QStringLiteral("config/secret.key"));
    }

    void valuesEncryptedEarlierSurviveABadKey_data()
    {
        // One row cuts the file short, one replaces it with a different key of the right length,
        // and one removes it.
        QTest::addColumn<QByteArray>("damaged"); // what the key file holds later; empty: it is gone
        QTest::newRow("cut short") << QByteArray(10, 'k');
        QTest::newRow("another key") << QByteArray(32, 'k');
        QTest::newRow("removed") << QByteArray();
    }
    void valuesEncryptedEarlierSurviveABadKey()
    {
        QFETCH(QByteArray, damaged);
        const QString key = useKey(QStringLiteral("later/secret.key"));
        // Removing the key first makes the encryption below create a fresh key for this test
        // alone.
        QFile::remove(key);
        const QString connect = QStringLiteral("Provider=SQLite;Data Source=a.db;Password='秘;密'");
        QString error;
        const QString stored = EncryptConnectPassword(connect, error);
        // The key that encrypted the value is now gone, and the damaged content, if any, takes its
        // place.
        QVERIFY(QFile::remove(key));
        if (!damaged.isEmpty())
            QVERIFY(writeFile(key, damaged));

        // Read back: the value stays encrypted and the reason is given.
        QCOMPARE(DecryptConnectPassword(stored, error), stored);
        // The value stays in its encrypted form rather than being dropped or garbled, and the
        // error names the key file.
        QVERIFY2(error.contains(key), qPrintable(error));
        // Written again: the encrypted value goes back unchanged, and no key file is made over it.
        QCOMPARE(EncryptConnectPassword(stored, error), stored);
        // Encrypting an already-stored value needs no key, so no error is reported and no new key
        // file is written.
        QVERIFY(error.isEmpty());
        QCOMPARE(fileBytes(key), damaged);
        useKey(QStringLiteral("config/secret.key"));
    }

    void newKeyFileIsTheOwnersOnly()
    {
        // The nested path does not exist yet, so the first encryption has to create the folders
        // and the key.
        const QString key = useKey(QStringLiteral("fresh/ledgrin/secret.key"));
        QString error;
        EncryptConnectPassword(QStringLiteral("PWD=x"), error);
        QVERIFY(error.isEmpty());
        QCOMPARE(QFile(key).size(), 32);
        // The current user's bits are masked out of the comparison, so it requires exactly owner
        // read and write and nothing for group or others.
        QCOMPARE(QFile::permissions(key) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        useKey(QStringLiteral("config/secret.key"));
    }

    // A key file that group or others may open is reported and not used, neither to decrypt nor
    // to encrypt; the file is left as it is. Made the owner's only, it serves again.
    void keyFileOpenToOthersIsNotUsed_data()
    {
        // Each mode gives group or others read or write access.
        QTest::addColumn<int>("mode");
        QTest::newRow("0644") << 0644;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0604") << 0604;
        QTest::newRow("0620") << 0620;
    }
    void keyFileOpenToOthersIsNotUsed()
    {
        QFETCH(int, mode);
        const QString key = useKey(QStringLiteral("open/secret.key"));
        QFile::remove(key);
        QString error;
        const QString stored = EncryptConnectPassword(QStringLiteral("Provider=SQLite;Data Source=a.db;Password=秘密"), error);
        QVERIFY(error.isEmpty());
        const QByteArray bytes = fileBytes(key);
        QCOMPARE(::chmod(QFile::encodeName(key).constData(), mode_t(mode)), 0);
        // Formats the mode in octal with a leading zero; for example 0644 gives "0644", which the
        // error must contain.
        const QString octal = QStringLiteral("0%1").arg(mode, 0, 8);

        QCOMPARE(DecryptConnectPassword(stored, error), stored);
        QVERIFY2(error.contains(key) && error.contains(octal), qPrintable(error));
        // With the key refused, a new password is dropped, just as when the key file fails.
        QCOMPARE(EncryptConnectPassword(QStringLiteral("PWD=x;UID=u"), error), QStringLiteral("PWD=;UID=u"));
        QVERIFY2(error.contains(key) && error.contains(octal), qPrintable(error));
        // The hex text after the 5-character "ENC1:" prefix must also fail to decrypt through the
        // lower-level call.
        QVERIFY(!DecryptSecretHex(stored.mid(stored.indexOf(QLatin1String("ENC1:")) + 5), error));
        QVERIFY2(error.contains(octal), qPrintable(error));
        QCOMPARE(fileBytes(key), bytes);

        // Once the mode is 0600, the same key decrypts the value again.
        QCOMPARE(::chmod(QFile::encodeName(key).constData(), 0600), 0);
        QCOMPARE(DecryptConnectPassword(stored, error), QStringLiteral("Provider=SQLite;Data Source=a.db;Password=秘密"));
        QVERIFY(error.isEmpty());
        useKey(QStringLiteral("config/secret.key"));
    }

    void failingConnectHidesThePassword_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("secret");
        // A quote left open makes the rest of the string one value, which the message then repeats.
        QTest::newRow("sqlite file name")
            << QStringLiteral("Provider=SQLite;Data Source='%1;Password=zq7secret").arg(m_dir.filePath(QStringLiteral("none/a.db")))
            << "zq7secret";
        // The unclosed quote makes the provider value run on through the password, which a
        // "provider not found" message could repeat.
        QTest::newRow("provider") << "Provider='Foo;User ID=u;Password=zq7secret;Data Source=x" << "zq7secret";
        if (!dbtest::havePostgres())
            return;
        const QString host = qEnvironmentVariable("LEDGRIN_PG_HOST");
        const QString port = qEnvironmentVariable("LEDGRIN_PG_PORT");
        // The quote opened in User ID carries the second Password into the user name, while
        // "wrong" makes the login fail.
        QTest::newRow("postgresql user")
            << QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Location=postgres;Password=wrong;User ID='zq7u;Password=zq7secret").arg(host, port)
            << "zq7secret";
        // Inside the braced UID, "}}" is a literal brace, and the piece before it must not appear
        // in the message.
        QTest::newRow("odbc user")
            << QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=postgres;PWD=wrong;UID={zq7u;PWD=zq7se}}cret}").arg(host, port)
            << "zq7se";
    }
    // Both the message and what() are checked, since either can reach the screen.
    void failingConnectHidesThePassword()
    {
        QFETCH(QString, connect);
        QFETCH(QString, secret);
        DbConnection connection;
        connection.setConnectionString(connect);
        try {
            connection.open();
            QFAIL("connected");
        } catch (const DbError &error) {
            QVERIFY2(!error.message().contains(secret), qPrintable(error.message()));
            QVERIFY(!QString::fromUtf8(error.what()).contains(secret));
        }
    }

    // Masks a message that repeats the password both raw and in its braced ODBC form ("{p}}w;秘}"),
    // replacing each with "****".
    void messageRepeatingThePasswordIsMasked()
    {
        const QString connect = QStringLiteral("Provider=PostgreSQL;Data Source=h;Password=\"p}w;秘\"");
        QCOMPARE(MaskConnectPassword(QStringLiteral("FATAL: login p}w;秘 refused; PWD={p}}w;秘}"), connect),
                 QStringLiteral("FATAL: login **** refused; PWD=****"));
    }
};

QTEST_MAIN(TestConnSecret)
#include "test_connsecret.moc"
