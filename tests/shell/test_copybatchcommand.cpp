// "-B:LIST.CIS": the real program runs the copies of a batch list without a window, between a real
// PostgreSQL and SQLite files; its exit status tells whether every copy completed without an error.
#include "commandrun.h"
#include "copyengine/copyinfo.h"
#include "common/zu_textlines.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_dataset.h"
#include "tests/dbaccess/dbtest_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Created in initTestCase and dropped in cleanupTestCase; every PostgreSQL table of these tests
// lives in it.
const QString kPgDb = QStringLiteral("ledgrin_t_copybatch");
const QString kSourceRows = QStringLiteral("1|一|;2||;3|three 😀|");

// Opens its own connection per call, so it works whichever database the string names.
void execute(const QString &ArgConnect, const QString &ArgSql)
{
    DbConnection conn;
    conn.setConnectionString(ArgConnect);
    conn.open();
    conn.executeScript(ArgSql);
}

// The rows of a query, cells joined by "|" and rows by ";", NULL as an empty cell.
QString rows(const QString &ArgConnect, const QString &ArgSql)
{
    DbConnection conn;
    conn.setConnectionString(ArgConnect);
    conn.open();
    DbDataset query;
    query.setConnection(&conn);
    query.setSql(ArgSql);
    query.open();
    QStringList lines;
    // A one-cell result such as SELECT count(*) comes back bare, for example "3", with no
    // separators.
    for (; !query.eof(); query.next()) {
        QStringList cells;
        for (int i = 0; i < query.fieldCount(); ++i)
            cells << query.field(i).asString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char(';'));
}

// A mapping line's nine items: destination column, source column, fixed value.
QStringList mapped(const QString &ArgDest, const QString &ArgSource, const QString &ArgValue = QString())
{
    // Index 1 holds the source column, 3 the destination and 5 the fixed value; for example,
    // mapped("note", QString(), "x") gives empty, empty, empty, note, empty, x, empty, empty,
    // empty.
    return {QString(), ArgSource, QString(), ArgDest, QString(), ArgValue, QString(), QString(), QString()};
}

} // namespace

class TestCopyBatchCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;
    // Connection string of kPgDb with its password; empty when initTestCase skipped.
    QString m_pg;
    // FailIfMissing=False lets the first connection create the file "先 x;y.db".
    QString m_sqlite;

    QString config() const { return m_dir.filePath(QStringLiteral("config")); }

    // A copy-information file as the copy window saves it, passwords encrypted.
    QString writeCpi(const QString &ArgFrom, const QString &ArgSourceTable, const QString &ArgTo,
                     const QString &ArgDestTable, const QList<QStringList> &ArgMapping = {})
    {
        TCopySetup setup;
        setup.SourceConnect = ArgFrom;
        setup.DestConnect = ArgTo;
        setup.SourceTable = ArgSourceTable;
        setup.DestTable = ArgDestTable;
        // Every file gets DestKind POSTGRESQL and Truncate set, SQLite destinations included.
        setup.DestKind = QStringLiteral("POSTGRESQL");
        setup.Truncate = true;
        setup.MappingLines = ArgMapping;
        QString written;
        QString error;
        // arg fills only the lowest placeholder, %1, so "%5" stays literal: with m_count at 2 the
        // file is "写し 50%5 3.CPI". The path returned is the one WriteCopyInfo reports in written.
        if (!WriteCopyInfo(m_dir.filePath(QStringLiteral("写し 50%5 %1.CPI").arg(++m_count)), setup, written, error))
            return QString();
        return written;
    }

    QString writeCis(const QStringList &ArgLines)
    {
        const QString path = m_dir.filePath(QStringLiteral("一括 %1.CIS").arg(++m_count));
        return WriteTextLines(path, ArgLines) ? path : QString();
    }

    CommandRun ledgrin(const QString &ArgList)
    {
        // The quotes travel inside the argument, around a path that holds a space.
        return RunLedgrin({QStringLiteral("-b:\"") + ArgList + QLatin1Char('"')}, config(),
                          m_dir.filePath(QStringLiteral("work")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(qEnvironmentVariable("LEDGRIN_BIN")).isExecutable());
        SetSecretKeyFile(config() + QStringLiteral("/ledgrin/secret.key"));
        // A skip in initTestCase skips every test of the class, so later tests need no PostgreSQL
        // check of their own.
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        dbtest::pgCreateDatabase(kPgDb);
        m_pg = dbtest::pgAdoString(kPgDb);
        // The path, with a space and a semicolon, is set in double quotes within Data Source.
        m_sqlite = QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=\"%1\"")
                       .arg(m_dir.filePath(QStringLiteral("先 x;y.db")));
        // 受注 holds three rows, one with a NULL name; 受注_戻 and 受注_複 start empty and receive copies.
        execute(m_pg, QStringLiteral("CREATE TABLE 受注(id int, name varchar(20));"
                                     "INSERT INTO 受注 VALUES (1, '一'), (2, NULL), (3, 'three 😀');"
                                     "CREATE TABLE 受注_戻(id int, name varchar(20));"
                                     "CREATE TABLE 受注_複(id int, name varchar(20), note varchar(10));"));
        // orders holds the single row 7, which failuresSkipped checks is left as it was.
        execute(m_sqlite, QStringLiteral("CREATE TABLE 受注_写(id integer, 名前 varchar(20), note varchar(10));"
                                         "CREATE TABLE orders(id integer);"
                                         "INSERT INTO orders VALUES (7);"));
    }

    void cleanupTestCase()
    {
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kPgDb);
    }

    void allCopied()
    {
        // Maps name to 名前 and fills note with the fixed value "固定 値", which has no source column.
        const QString toSqlite = writeCpi(m_pg, QStringLiteral("受注"), m_sqlite, QStringLiteral("受注_写"),
                                          {mapped(QStringLiteral("名前"), QStringLiteral("name")),
                                           mapped(QStringLiteral("note"), QString(), QStringLiteral("固定 値"))});
        // Reads 受注_写 back, so it relies on toSqlite running first in the list.
        const QString back = writeCpi(m_sqlite, QStringLiteral("受注_写"), m_pg, QStringLiteral("受注_戻"),
                                      {mapped(QStringLiteral("name"), QStringLiteral("名前"))});
        // The same connection on both sides: one statement on the database.
        const QString sameDb = writeCpi(m_pg, QStringLiteral("受注"), m_pg, QStringLiteral("受注_複"),
                                        {mapped(QStringLiteral("note"), QString(), QStringLiteral("x"))});
        // A comment line and a blank line sit among the three paths; the three stderr lines
        // expected below count only the copies.
        const QString list = writeCis({QStringLiteral("# nightly"), toSqlite, QString(), back, sameDb});
        QVERIFY(!toSqlite.isEmpty() && !back.isEmpty() && !sameDb.isEmpty() && !list.isEmpty());
        QFile stored(toSqlite);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The password must not appear in plain text in the saved file.
        QVERIFY(!stored.readAll().contains(qEnvironmentVariable("LEDGRIN_PG_PASSWORD").toUtf8()));

        const CommandRun result = ledgrin(list);
        QVERIFY2(result.status == 0, qPrintable(result.err));
        // A clean batch prints nothing on stdout; its per-copy lines go to stderr.
        QCOMPARE(result.out, QString());
        QCOMPARE(rows(m_sqlite, QStringLiteral("SELECT id, 名前, note FROM 受注_写 ORDER BY id")),
                 QStringLiteral("1|一|固定 値;2||固定 値;3|three 😀|固定 値"));
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT id, name FROM 受注_戻 ORDER BY id")), QStringLiteral("1|一;2|;3|three 😀"));
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT id, name, note FROM 受注_複 ORDER BY id")),
                 QStringLiteral("1|一|x;2||x;3|three 😀|x"));
        // One line per copy: the file, the tables, the rows copied and the errors, the seconds.
        const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QStringList tables{"受注 → 受注_写", "受注_写 → 受注_戻", "受注 → 受注_複"};
        const QStringList files{toSqlite, back, sameDb};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(lines[i].startsWith(files[i] + QStringLiteral(": ") + tables[i]), qPrintable(lines[i]));
            // Every copy reports 3 of 3 rows with no errors.
            QVERIFY2(lines[i].contains(QStringLiteral(" コピー件数 3/3 うち0件でエラー発生しています ")), qPrintable(lines[i]));
            QVERIFY2(lines[i].endsWith(QStringLiteral("秒")), qPrintable(lines[i]));
        }
        QVERIFY(!result.err.contains(qEnvironmentVariable("LEDGRIN_PG_PASSWORD")));
    }

    void failuresSkipped_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing" << "*E:ファイルがありません";
        // SQLite would take "Orders" for "orders": the batch does not.
        QTest::newRow("table only in another letter case") << "case" << "*E:コピー先の表がありません(Orders)";
        QTest::newRow("destination table missing") << "dest" << "*E:コピー先の表がありません(受注_無)";
        QTest::newRow("no connection") << "connect" << "*E:コピー先に接続できません";
        QTest::newRow("same table") << "same" << "*E:入出ファイルが同じです";
    }
    void failuresSkipped()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        // Each failing entry sits between two copies that must still run.
        const QString before = writeCpi(m_pg, QStringLiteral("受注"), m_pg, QStringLiteral("受注_戻"));
        QString failing;
        // "case" names Orders where SQLite holds orders, "dest" names a table that exists nowhere,
        // "connect" names a database never created, and the last branch copies 受注 onto itself on
        // one connection.
        if (what == QLatin1String("missing"))
            failing = m_dir.filePath(QStringLiteral("無い.CPI"));
        else if (what == QLatin1String("case"))
            failing = writeCpi(m_pg, QStringLiteral("受注"), m_sqlite, QStringLiteral("Orders"));
        else if (what == QLatin1String("dest"))
            failing = writeCpi(m_pg, QStringLiteral("受注"), m_sqlite, QStringLiteral("受注_無"));
        else if (what == QLatin1String("connect"))
            failing = writeCpi(m_pg, QStringLiteral("受注"), dbtest::pgAdoString(QStringLiteral("ledgrin_t_copybatch_none")),
                               QStringLiteral("受注"));
        else
            failing = writeCpi(m_pg, QStringLiteral("受注"), m_pg, QStringLiteral("受注"));
        const QString after = writeCpi(m_pg, QStringLiteral("受注"), m_pg, QStringLiteral("受注_複"));
        // Both targets are emptied first, so the counts of 3 below show that this row's before and
        // after copies ran.
        execute(m_pg, QStringLiteral("DELETE FROM 受注_戻; DELETE FROM 受注_複;"));
        // The SQLite orders table, compared after the run, shows the failing entry wrote nothing
        // there.
        const QString sqliteBefore = rows(m_sqlite, QStringLiteral("SELECT * FROM orders"));

        const CommandRun result = ledgrin(writeCis({before, failing, after}));
        // One failed entry is enough for status 1; the list itself was readable.
        QCOMPARE(result.status, 1);
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        // The reason line starts with the expected message and ends with the failing path in
        // parentheses.
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                     return line.startsWith(reason) && line.endsWith(QStringLiteral(" (") + failing + QLatin1Char(')'));
                 }),
                 qPrintable(result.err));
        // The closing summary counts the three entries and the one that failed.
        QVERIFY2(result.err.trimmed().endsWith(QStringLiteral("3件中1件のコピーがエラーなしで終わりませんでした")), qPrintable(result.err));
        QVERIFY(!result.err.contains(qEnvironmentVariable("LEDGRIN_PG_PASSWORD")));
        // Nothing went anywhere else; the copies around it ran.
        QCOMPARE(rows(m_sqlite, QStringLiteral("SELECT * FROM orders")), sqliteBefore);
        // 受注 keeps its 3 rows, including in the row that names it as its own destination.
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT count(*) FROM 受注")), QStringLiteral("3"));
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT count(*) FROM 受注_戻")), QStringLiteral("3"));
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT count(*) FROM 受注_複")), QStringLiteral("3"));
    }

    void rowErrorsFail()
    {
        // A row that the destination refuses stops the copy: the batch does not end clean.
        execute(m_sqlite, QStringLiteral("CREATE TABLE strict_dest(id integer NOT NULL, name varchar(20));"));
        // name goes into the integer id, and row 2's NULL name breaks NOT NULL.
        const QString cpi = writeCpi(m_pg, QStringLiteral("受注"), m_sqlite, QStringLiteral("strict_dest"),
                                     {mapped(QStringLiteral("id"), QStringLiteral("name"))});
        const CommandRun result = ledgrin(writeCis({cpi}));
        // Status 1, as for a failed entry, not 2.
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("*E:")), qPrintable(result.err));
    }

    void listUnreadable()
    {
        // An unreadable list gives status 2, set apart from 1 for failed entries.
        const CommandRun result = ledgrin(m_dir.filePath(QStringLiteral("無い.CIS")));
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.startsWith(QStringLiteral("*E:ファイルを読めません(")), qPrintable(result.err));
    }

    // Under another account: a file without a password takes it from libpq's own sources; a
    // password encrypted with another user's key fails with a message that says what to do.
    void passwordUnderAnotherAccount_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::newRow("PGPASSWORD") << "PGPASSWORD" << 0;
        QTest::newRow("~/.pgpass") << "pgpass" << 0;
        QTest::newRow("service file") << "service" << 0;
        // Where the check command exits 2, a batch whose single copy fails exits 1.
        QTest::newRow("no source") << "none" << 1;
        QTest::newRow("another user's key") << "other key" << 1;
    }
    void passwordUnderAnotherAccount()
    {
        QFETCH(QString, source);
        QFETCH(int, status);
        // No skip here: initTestCase has already skipped the class when PostgreSQL is absent.
        const QString password = qEnvironmentVariable("LEDGRIN_PG_PASSWORD");
        QHash<QString, QString> env;
        QVERIFY(PasswordSourceEnv(source, m_dir.filePath(QStringLiteral("home %1").arg(++m_count)), password, env));
        // A copy of m_pg, so the member keeps its password for execute and rows.
        QString connect = QString(m_pg).remove(QStringLiteral(";Password=") + password);
        if (source == QLatin1String("other key")) {
            SetSecretKeyFile(m_dir.filePath(QStringLiteral("other user/secret.key")));
            // Only this row keeps the password, which writeCpi encrypts under the other user's
            // key.
            connect = m_pg;
        }
        const QString cpi = writeCpi(connect, QStringLiteral("受注"), connect, QStringLiteral("受注_戻"));
        // Restored for every row, after writeCpi has encrypted.
        SetSecretKeyFile(config() + QStringLiteral("/ledgrin/secret.key"));
        QVERIFY(!cpi.isEmpty());
        // An empty target lets the count tell a completed copy (3) from none (0).
        execute(m_pg, QStringLiteral("DELETE FROM 受注_戻"));

        // QProcess hands each list entry over as one argument, so the spaced path needs no quotes
        // here.
        const CommandRun result = RunLedgrin({QStringLiteral("-B:") + writeCis({cpi})}, config(),
                                             m_dir.filePath(QStringLiteral("work")), env);
        QVERIFY2(result.status == status, qPrintable(result.err));
        QCOMPARE(rows(m_pg, QStringLiteral("SELECT count(*) FROM 受注_戻")), status == 0 ? QStringLiteral("3") : QStringLiteral("0"));
        // Without any source, the connection to the source side fails first.
        if (source == QLatin1String("none"))
            QVERIFY2(result.err.startsWith(QStringLiteral("*E:コピー元に接続できません")), qPrintable(result.err));
        if (source == QLatin1String("other key")) {
            QVERIFY2(result.err.contains(QStringLiteral("平文")) && result.err.contains(QStringLiteral("PGPASSWORD"))
                         && result.err.contains(QStringLiteral("~/.pgpass")),
                     qPrintable(result.err));
        }
        // Neither the failure messages nor the report may carry the password.
        QVERIFY(!result.err.contains(password));
    }
};

QTEST_GUILESS_MAIN(TestCopyBatchCommand)
#include "test_copybatchcommand.moc"
