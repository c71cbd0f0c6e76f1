// The password protection levels of the basic settings, through a real settings file: each level
// reads back what it stored, Japanese included; level "2" fails plainly on damaged text or a lost key.
#include "common/zu_ini.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/secretlevel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The settings file and the key file both live under the temporary folder, which is removed when
// the test ends.
class TestSecretLevel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // This is the key file path set for all cases in initTestCase; missingKeyFile switches to
    // another key and switches back at its end.
    QString m_key;

    QString ini() const { return m_dir.filePath(QStringLiteral("ENV/Dummyhost.ini")); }

    // Encodes the password and fails the current case if an error comes back. QVERIFY2 returns
    // from the function it sits in, so it is wrapped in a void lambda: the return leaves only the
    // lambda, and stored can still return its QString.
    QString stored(const QString &level, const QString &password)
    {
        QString error;
        const QString value = EncodeSecretValue(level, password, error);
        [&] { QVERIFY2(error.isEmpty(), qPrintable(error)); }();
        return value;
    }

private slots:
    void initTestCase()
    {
        m_key = m_dir.filePath(QStringLiteral("config/secret.key"));
        SetSecretKeyFile(m_key);
    }

    void roundTripThroughTheFile_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("password");
        const QStringList passwords = {QStringLiteral("tiger"), QStringLiteral("パス漢字ﾊﾟｽワード１２"),
                                       QStringLiteral(" a=b;[c]\\~^|{}\"' "), QStringLiteral("Ｐａｓｓ表ソ能"),
                                       QString()};
        // Three levels times five passwords gives fifteen rows, one of them the empty password at
        // each level.
        for (const char *level : {"0", "1", "2"}) {
            for (const QString &password : passwords)
                QTest::addRow("level %s: %s", level, qPrintable(password)) << QString::fromLatin1(level) << password;
        }
    }
    void roundTripThroughTheFile()
    {
        QFETCH(QString, level);
        QFETCH(QString, password);
        const QString value = stored(level, password);
        // The value is written under section ORACLE1 and key PASSWORD. It is read back with "-" as
        // the default, so a key that was not written reads "-" and fails the compare.
        QVERIFY(Zu_PutIni(ini(), QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), value));
        const QString back = Zu_GetIni(ini(), QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), QStringLiteral("-"));
        QCOMPARE(back, value);
        QString error;
        QCOMPARE(DecodeSecretValue(level, back, error), password);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Shape checks per level: an empty password stores an empty text at every level, level 0
        // stores the password as it is, level 1 changes it, and level 2 stores only hex digits.
        if (password.isEmpty()) {
            QCOMPARE(value, QString());
        } else if (level == QLatin1String("0")) {
            QCOMPARE(value, password);
        } else if (level == QLatin1String("1")) {
            QVERIFY(value != password);
            // Printable ASCII stays printable ASCII.
            for (qsizetype i = 0; i < value.size() && password[i].unicode() < 0x80; ++i)
                QVERIFY(value[i].unicode() >= 0x20 && value[i].unicode() <= 0x7E);
        } else {
            // The expression is static, so it is built once for all rows.
            static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
            QVERIFY2(hex.match(value).hasMatch(), qPrintable(value));
            // A new nonce each time: the same password never gives the same text twice.
            QVERIFY(stored(level, password) != value);
        }
    }

    // Every damaged value is derived from one good level-2 value, so each row differs from valid
    // cipher text in just the way its name says.
    void damagedCipherText_data()
    {
        QTest::addColumn<QString>("value");
        const QString good = stored(QStringLiteral("2"), QStringLiteral("秘密pw"));
        QString flipped = good;
        // The character at index 40 is turned into '1' if it is '0' and into '0' otherwise, so the
        // value always changes in exactly one place.
        flipped[40] = flipped[40] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QTest::newRow("one digit changed") << flipped;
        QTest::newRow("cut short") << good.left(good.size() - 2);
        QTest::newRow("odd length") << good.left(good.size() - 1);
        QTest::newRow("too short for a nonce and tag") << good.left(20);
        QTest::newRow("blanks inside") << good.left(30) + QStringLiteral(" ") + good.mid(30);
        // Values from the other two levels must also be refused at level 2, not passed through.
        QTest::newRow("stored at level 0") << QStringLiteral("tiger");
        QTest::newRow("stored at level 1") << stored(QStringLiteral("1"), QStringLiteral("tiger"));
    }
    // Every damaged value must decode to an empty text together with an error message, never to
    // some other password.
    void damagedCipherText()
    {
        QFETCH(QString, value);
        QString error;
        QCOMPARE(DecodeSecretValue(QStringLiteral("2"), value, error), QString());
        QVERIFY(!error.isEmpty());
    }

    // Encoding with the switched key must write the key file, since QFile::remove is required to
    // succeed on that path.
    void missingKeyFile()
    {
        const QString key = m_dir.filePath(QStringLiteral("lost/secret.key"));
        SetSecretKeyFile(key);
        const QString value = stored(QStringLiteral("2"), QStringLiteral("pw"));
        QVERIFY(QFile::remove(key));
        QString error;
        QCOMPARE(DecodeSecretValue(QStringLiteral("2"), value, error), QString());
        // The error must name the key file path, so the user can tell which file is gone.
        QVERIFY2(error.contains(key), qPrintable(error));
        // Reading never makes a new key: that would hide the loss.
        QVERIFY(!QFile::exists(key));
        // A key of another user does not open it either.
        QFile other(key);
        // A 32-byte file of 'k' is placed where the lost key was; decoding with it must still fail
        // and name the path.
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write(QByteArray(32, 'k')) == 32);
        other.close();
        QCOMPARE(DecodeSecretValue(QStringLiteral("2"), value, error), QString());
        QVERIFY2(error.contains(key), qPrintable(error));
        // Restores the first key so that later cases encode and decode with it again.
        SetSecretKeyFile(m_key);
    }

    // Level "1" works on code-page bytes: a password with a character outside the code page is
    // refused, never stored as another password; levels "0" and "2" keep it.
    void levelOneRefusesWhatItCannotCarry_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("umlauts") << QStringLiteral("pässwörd");
        QTest::newRow("euro sign") << QStringLiteral("€100");
        QTest::newRow("outside the basic plane") << QStringLiteral("pw\U0001F511");
        QTest::newRow("simplified Chinese") << QStringLiteral("密码这");
    }
    // A refusal must return an empty text and an error that mentions level 1. The same passwords
    // must then survive a round trip at levels 0 and 2.
    void levelOneRefusesWhatItCannotCarry()
    {
        QFETCH(QString, password);
        QString error;
        QCOMPARE(EncodeSecretValue(QStringLiteral("1"), password, error), QString());
        QVERIFY2(error.contains(QStringLiteral("レベル1")), qPrintable(error));
        // error is not cleared between these decodes; stored checks its own fresh error for each
        // encode.
        for (const QString &level : {QStringLiteral("0"), QStringLiteral("2")}) {
            const QString value = stored(level, password);
            QCOMPARE(DecodeSecretValue(level, value, error), password);
        }
    }

    // Level "3" encodes and decodes to an empty text without an error. An empty level fails with
    // an error when a value is given.
    void otherLevels()
    {
        QString error;
        QCOMPARE(EncodeSecretValue(QStringLiteral("3"), QStringLiteral("pw"), error), QString());
        QVERIFY(error.isEmpty());
        QCOMPARE(DecodeSecretValue(QStringLiteral("3"), QString(), error), QString());
        QVERIFY(error.isEmpty());
        QCOMPARE(DecodeSecretValue(QStringLiteral(""), QStringLiteral("pw"), error), QString());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecretLevel)
#include "test_secretlevel.moc"
