// "-K:FILE.CPI": the real program compares the two databases of a copy-information file without a
// window; its exit status tells same (0), different (1) or failed (2).
#include "commandrun.h"
#include "copyengine/dbcompare.h"
#include "common/zu_textlines.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"
#include "tests/common/filefaults.h"
#include "tests/dbaccess/dbtest_support.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both PostgreSQL rows of exitStatus reuse these names; cleanupTestCase drops them once, at the
// end.
const QString kFromDb = QStringLiteral("ledgrin_t_checkdb_from");
const QString kToDb = QStringLiteral("ledgrin_t_checkdb_to");

} // namespace

class TestCheckDBCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One counter for every generated name (SQLite pairs, CPI files, fault files, home folders),
    // so no two rows share a file in m_dir.
    int m_count = 0;

    // Handed to the child as XDG_CONFIG_HOME; initTestCase puts the test's secret key file beneath
    // it.
    QString config() const { return m_dir.filePath(QStringLiteral("config")); }

    // A fresh connection per script; the DDL strings hold several statements separated by
    // semicolons.
    static void run(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(ArgConnect);
        conn.open();
        conn.executeScript(ArgSql);
    }

    // The two strings of a fresh pair of databases of the backend, made by the scripts.
    QStringList makePair(const QString &ArgBackend, const QString &ArgFromDdl, const QString &ArgToDdl)
    {
        QStringList strings;
        if (ArgBackend == QLatin1String("postgres")) {
            dbtest::pgCreateDatabase(kFromDb);
            dbtest::pgCreateDatabase(kToDb);
            strings << dbtest::pgAdoString(kFromDb) << dbtest::pgAdoString(kToDb);
        } else {
            // With m_count going from 0 to 1, the pair is "from1 x;y.db" and "to1 x;y.db"; the
            // path, space and semicolon included, goes unquoted into Data Source.
            ++m_count;
            for (const char *side : {"from", "to"})
                strings << QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                        + m_dir.filePath(QStringLiteral("%1%2 x;y.db").arg(QLatin1String(side)).arg(m_count));
        }
        // The From script always goes to strings[0] and the To script to strings[1], the order in
        // which writeCpi takes them.
        run(strings[0], ArgFromDdl);
        run(strings[1], ArgToDdl);
        return strings;
    }

    // A copy-information file as the copy window writes it, passwords encrypted with the user's key.
    QString writeCpi(const QString &ArgFrom, const QString &ArgTo, bool ArgEncrypt)
    {
        QString error;
        auto stored = [&](const QString &ArgConnect) {
            // A failed encryption leaves its message in error, which makes writeCpi return an
            // empty path.
            return ArgEncrypt ? EncryptConnectPassword(ArgConnect, error) : ArgConnect;
        };
        const QString path = m_dir.filePath(QStringLiteral("比較 %1.CPI").arg(++m_count));
        // The keys are written in different letter case, CONNECTSTR_S and connectstr_d, so rows
        // that expect status 0 or 1 rely on the keys being read regardless of case.
        const bool written = WriteTextLines(path, {QStringLiteral("CONNECTSTR_S=") + stored(ArgFrom),
                                                   QStringLiteral("connectstr_d=") + stored(ArgTo),
                                                   QStringLiteral("TABLE_S=a"), QStringLiteral("TABLE_D=a"),
                                                   QStringLiteral("1,a,,a,,,,,")});
        return written && error.isEmpty() ? path : QString();
    }

    CommandRun ledgrin(const QString &ArgSwitch)
    {
        // No ArgEnv: the child gets the system environment without DISPLAY and QT_QPA_PLATFORM.
        return RunLedgrin({ArgSwitch}, config(), m_dir.filePath(QStringLiteral("work")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(qEnvironmentVariable("LEDGRIN_BIN")).isExecutable());
        // writeCpi encrypts with this key; passwordUnderAnotherAccount switches to another file
        // for one row and then comes back to this path.
        SetSecretKeyFile(config() + QStringLiteral("/ledgrin/secret.key"));
    }

    void cleanupTestCase()
    {
        if (!dbtest::havePostgres())
            return;
        dbtest::pgDropDatabase(kFromDb);
        dbtest::pgDropDatabase(kToDb);
    }

    void exitStatus_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("toDdl");
        QTest::addColumn<bool>("breakTo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString from = QStringLiteral("CREATE TABLE a(x int, y varchar(4));CREATE TABLE b(z int);");
        // Identical databases give just the three step headers, each on its own line with nothing
        // under it.
        const QString three = CnsCheckStep1 + '\n' + CnsCheckStep2 + '\n' + CnsCheckStep3 + '\n';
        for (const char *backend : {"postgres", "sqlite"}) {
            const QString b = QString::fromLatin1(backend);
            QTest::addRow("same, %s", backend) << b << from << false << 0 << three << QString();
            // b, only in From, follows the first header; c, only in To, follows the second; and
            // a.y's length of 4 against 5 appears as "a: 桁数" under the third.
            QTest::addRow("different, %s", backend)
                << b << QStringLiteral("CREATE TABLE a(x int, y varchar(5));CREATE TABLE c(z int);") << false << 1
                << CnsCheckStep1 + "\nb\n" + CnsCheckStep2 + "\nc\n" + CnsCheckStep3 + "\na: 桁数\n" << QString();
            // Status 2, nothing on stdout, and an error line whose start is compared.
            QTest::addRow("To not reachable, %s", backend) << b << from << true << 2 << QString() << "*E:ＤＢ接続で原因不明のエラー発生";
        }
    }
    void exitStatus()
    {
        QFETCH(QString, backend);
        QFETCH(QString, toDdl);
        QFETCH(bool, breakTo);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const bool postgres = backend == QLatin1String("postgres");
        if (postgres && !dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        QStringList strings =
            makePair(backend, QStringLiteral("CREATE TABLE a(x int, y varchar(4));CREATE TABLE b(z int);"), toDdl);
        // The broken To string names a PostgreSQL database that is never created, or a SQLite file
        // in a missing "none" folder without FailIfMissing=False.
        if (breakTo)
            strings[1] = postgres ? dbtest::pgAdoString(QStringLiteral("ledgrin_t_checkdb_none"))
                                  : QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath(QStringLiteral("none/x.db"));
        // The PostgreSQL strings hold a password: stored encrypted, as the connection list keeps it.
        const QString cpi = writeCpi(strings[0], strings[1], postgres);
        QVERIFY(!cpi.isEmpty());
        // A lower-case switch and a quoted path, as against the unquoted "-K:" in the other tests.
        const CommandRun result = ledgrin(QStringLiteral("-k:\"") + cpi + QLatin1Char('"'));
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        // With no error expected, stderr must be empty; otherwise only its start is compared.
        if (err.isEmpty())
            QCOMPARE(result.err, QString());
        else
            QVERIFY2(result.err.startsWith(err), qPrintable(result.err));
        // The PostgreSQL password must not appear in the error stream.
        if (postgres)
            QVERIFY(!result.err.contains(qEnvironmentVariable("LEDGRIN_PG_PASSWORD")));
    }

    void fileFaults_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("err");
        // Empty lines leave the path unwritten, so the child is given a file that does not exist.
        QTest::newRow("no file") << QStringList() << "*E:ファイルを読めません(";
        // Only the From key is present.
        QTest::newRow("no To string") << QStringList{"CONNECTSTR_S=Provider=SQLite;Data Source=a.db"} << "*E:ＤＢ接続文を確認";
        // From and To name the same database.
        QTest::newRow("same strings") << QStringList{"CONNECTSTR_S=Provider=SQLite;Data Source=a.db",
                                                     "CONNECTSTR_D=Provider=SQLite;Data Source=a.db"}
                                      << "*E:比較対処ＤＢ接続文が同じです";
    }
    void fileFaults()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, err);
        const QString path = m_dir.filePath(QStringLiteral("fault%1.CPI").arg(++m_count));
        if (!lines.isEmpty())
            QVERIFY(WriteTextLines(path, lines));
        const CommandRun result = ledgrin(QStringLiteral("-K:") + path);
        // Every fault exits 2 and prints no report on stdout.
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.startsWith(err), qPrintable(result.err));
    }

    // A comparison reads both files without changing a byte of either, whatever their journal mode.
    void filesStayAsTheyWere_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << "delete";
        QTest::newRow("WAL") << "wal";
    }
    void filesStayAsTheyWere()
    {
        QFETCH(QString, journal);
        const QString ddl = QStringLiteral("PRAGMA journal_mode=") + journal
            + QStringLiteral(";CREATE TABLE a(x int, y varchar(4));CREATE TABLE b(z int);INSERT INTO b VALUES (1);");
        // To gets the extra table c, so the run must report a difference, status 1.
        const QStringList strings = makePair(QStringLiteral("sqlite"), ddl, ddl + QStringLiteral("CREATE TABLE c(z int);"));
        QStringList files;
        QList<QByteArray> before;
        for (const QString &connect : strings) {
            for (const auto &pair : DbParseConnectionString(connect)) {
                // The key is matched as "DATA SOURCE" although makePair writes "Data Source".
                if (pair.first == QLatin1String("DATA SOURCE"))
                    files << pair.second;
            }
            // A non-empty file makes the later hash comparison meaningful.
            QVERIFY(QFileInfo(files.last()).size() > 0);
            // MD5 only fingerprints each file's bytes for the after-run check.
            before << QCryptographicHash::hash(FileBytes(files.last()), QCryptographicHash::Md5);
        }
        const QString cpi = writeCpi(strings[0], strings[1], false);
        QVERIFY(!cpi.isEmpty());
        QCOMPARE(ledgrin(QStringLiteral("-K:") + cpi).status, 1);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(QCryptographicHash::hash(FileBytes(files[i]), QCryptographicHash::Md5), before[i]);
    }

    // Names with control characters cannot forge a report line: each report line is one line, its
    // control characters and backslashes escaped.
    void namesCannotForgeLines()
    {
        // The From names hold a newline and a CR-LF; the To names hold a backslash, a tab and the
        // byte 0x01.
        const QStringList strings = makePair(
            QStringLiteral("sqlite"),
            QStringLiteral("CREATE TABLE \"x\nStep2 forged\"(a int);CREATE TABLE t(\"c\r\nd\" int, e int);"),
            QStringLiteral("CREATE TABLE \"a\\b\t\x01\"(a int);CREATE TABLE t(\"c\" int, e text);"));
        const QString cpi = writeCpi(strings[0], strings[1], false);
        QVERIFY(!cpi.isEmpty());
        const CommandRun result = ledgrin(QStringLiteral("-K:") + cpi);
        QCOMPARE(result.status, 1);
        // Traced: the table name with its newline prints as x\nStep2 forged; the name with a
        // backslash, tab and 0x01 prints as a\\b\t\x01; column c CR-LF d against c prints as t:
        // 列名(c\r\nd)x(c); and e's int against text prints as "t: 型".
        QCOMPARE(result.out, CnsCheckStep1 + QStringLiteral("\nx\\nStep2 forged\n") + CnsCheckStep2
                                 + QStringLiteral("\na\\\\b\\t\\x01\n") + CnsCheckStep3
                                 + QStringLiteral("\nt: 列名(c\\r\\nd)x(c)\nt: 型\n"));
    }

    // Under another account: strings without a password take it from libpq's own sources; a
    // password encrypted with another user's key fails with a message that says what to do.
    void passwordUnderAnotherAccount_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::newRow("PGPASSWORD") << "PGPASSWORD" << 0;
        QTest::newRow("~/.pgpass") << "pgpass" << 0;
        QTest::newRow("service file") << "service" << 0;
        QTest::newRow("no source") << "none" << 2;
        QTest::newRow("another user's key") << "other key" << 2;
    }
    void passwordUnderAnotherAccount()
    {
        QFETCH(QString, source);
        QFETCH(int, status);
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        // Read from the environment, this is also the text that must not show up in stderr.
        const QString password = qEnvironmentVariable("LEDGRIN_PG_PASSWORD");
        const QString ddl = QStringLiteral("CREATE TABLE a(x int);");
        QStringList strings = makePair(QStringLiteral("postgres"), ddl, ddl);
        QHash<QString, QString> env;
        // env clears the four libpq variables and sets only the chosen source, with HOME in a
        // fresh folder.
        QVERIFY(PasswordSourceEnv(source, m_dir.filePath(QStringLiteral("home %1").arg(++m_count)), password, env));
        QString cpi;
        // The full string, password and all, is encrypted under another file's key; the test's key
        // is restored before the child runs.
        if (source == QLatin1String("other key")) {
            SetSecretKeyFile(m_dir.filePath(QStringLiteral("other user/secret.key")));
            cpi = writeCpi(strings[0], strings[1], true);
            SetSecretKeyFile(config() + QStringLiteral("/ledgrin/secret.key"));
        } else {
            // Removing ";Password=" plus the password leaves a string the child must complete from
            // env; "none" gives it nothing, so it fails with 2.
            for (QString &connect : strings)
                connect.remove(QStringLiteral(";Password=") + password);
            cpi = writeCpi(strings[0], strings[1], false);
        }
        QVERIFY(!cpi.isEmpty());

        const CommandRun result = RunLedgrin({QStringLiteral("-K:") + cpi}, config(), m_dir.filePath(QStringLiteral("work")), env);
        // QVERIFY2 prints stderr when the status differs.
        QVERIFY2(result.status == status, qPrintable(result.err));
        if (status == 0)
            QCOMPARE(result.out, CnsCheckStep1 + '\n' + CnsCheckStep2 + '\n' + CnsCheckStep3 + '\n');
        if (source == QLatin1String("other key")) {
            // The message must point to plain text (平文), PGPASSWORD and ~/.pgpass.
            QVERIFY2(result.err.contains(QStringLiteral("平文")) && result.err.contains(QStringLiteral("PGPASSWORD"))
                         && result.err.contains(QStringLiteral("~/.pgpass")),
                     qPrintable(result.err));
        }
        QVERIFY(!result.err.contains(password));
    }
};

// Creates a QCoreApplication, so the test process needs no display either.
QTEST_GUILESS_MAIN(TestCheckDBCommand)
#include "test_checkdbcommand.moc"
