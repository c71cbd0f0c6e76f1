// What only PostgreSQL does, on the real server: failing to connect, catalog names, a row limit that
// the server honours, statements read whole, posting by ctid (also inside the user's transaction),
// json compared as text, the session settings that posting relies on, and a cursor's reading when
// another statement comes. What every backend does is in test_dataset_backends.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QtTest>

namespace {
const QString kDb = QStringLiteral("ledgrin_t_dbpg");
}

class TestDbPostgres : public QObject {
    Q_OBJECT

    DbConnection m_conn;

    QString scalar(const QString &sql)
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(sql);
        q.open();
        return q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString();
    }

    // A text typed by the user and run as "SQL実行(&E)" runs it.
    static void typed(DbConnection &conn, const QString &sql)
    {
        DbDataset q;
        q.setConnection(&conn);
        q.setSeveralStatements(true);
        q.setSql(sql);
        q.execSql();
    }

    DbDataset *openTable(const QString &name, qint64 limit = 0)
    {
        auto *t = new DbDataset(DbDataset::Table, this);
        t->setConnection(&m_conn);
        t->setTableName(name);
        t->setMaxRecords(limit);
        t->open();
        return t;
    }

private slots:
    void initTestCase()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        FormatSettings = Zu_DefaultFormatSettings();
        dbtest::pgCreateDatabase(kDb);
        m_conn.setConnectionString(dbtest::pgAdoString(kDb));
        m_conn.open();
        m_conn.executeScript(QStringLiteral(
            "CREATE TABLE big AS SELECT n, 'row ' || n AS t FROM generate_series(1, 200000) n;"
            "CREATE SEQUENCE produced;"
            "CREATE TABLE nokey(a int, b text); INSERT INTO nokey VALUES (1, 'x'), (1, 'x'), (2, NULL);"
            "CREATE TABLE \"Dflt; x\"(id serial PRIMARY KEY, doc json);"
            "CREATE TABLE floats(f double precision, note text);"
            "INSERT INTO floats VALUES (0.1::float8 + 0.2::float8, 'sum'), (0.3, 'literal');"));
    }

    void cleanupTestCase()
    {
        if (!dbtest::havePostgres())
            return;
        m_conn.close();
        dbtest::pgDropDatabase(kDb);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("text");
        QString wrongPassword = dbtest::pgAdoString(kDb);
        wrongPassword.replace(qEnvironmentVariable("LEDGRIN_PG_PASSWORD"), QStringLiteral("wrong"));
        QTest::newRow("wrong password") << wrongPassword;
        QTest::newRow("no server there") << QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1:1;Location=x");
        QTest::newRow("no such database") << dbtest::pgAdoString(QStringLiteral("ledgrin_no_such_db"));
    }
    void connectFailures()
    {
        QFETCH(QString, text);
        DbConnection conn;
        conn.setConnectionString(text);
        try {
            conn.open();
            QFAIL("connected");
        } catch (const DbError &error) {
            QCOMPARE(int(error.kind()), int(DbError::Ole));
            QVERIFY2(error.message().startsWith(QStringLiteral("PostgreSQLに接続できません: ")), qPrintable(error.message()));
        }
        QVERIFY(!conn.connected());
    }

    void catalogNamesIgnoreCase()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT TABLE_NAME FROM information_schema.tables WHERE table_name = 'nokey'"));
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("TABLE_NAME")).asString(), QStringLiteral("nokey"));
        QVERIFY(!m_conn.getTableNames(false).contains(QStringLiteral("pg_class")));
        QVERIFY(m_conn.getTableNames(true).contains(QStringLiteral("pg_class")));
    }

    // The server itself produces no more rows than are fetched: nextval counts them.
    void serverStopsAtTheLimit()
    {
        m_conn.execute(QStringLiteral("ALTER SEQUENCE produced RESTART"));
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT n, nextval('produced') FROM big"));
        q.setMaxRecords(100);
        q.open();
        QCOMPARE(q.recordCount(), 100);
        QVERIFY(!q.canFetchMore());
        QCOMPARE(scalar(QStringLiteral("SELECT last_value FROM produced")), QStringLiteral("100"));

        m_conn.execute(QStringLiteral("ALTER SEQUENCE produced RESTART"));
        q.setMaxRecords(0);
        q.open();
        // One chunk is read and the next one is on its way, no more.
        QCOMPARE(q.rowsFetched(), DbDataset::ChunkRows);
        QCOMPARE(scalar(QStringLiteral("SELECT last_value FROM produced")), QString::number(2 * DbDataset::ChunkRows));
        QCOMPARE(q.recordCount(), 200000);
        QCOMPARE(q.cellText(199999, 0), QStringLiteral("200000"));
    }

    // Statements that cannot be a cursor are read whole, limit included.
    void streamedStatements()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("WITH moved AS (UPDATE big SET t = t WHERE n <= 10 RETURNING n) SELECT n FROM moved"));
        q.setMaxRecords(4);
        q.open();
        QCOMPARE(q.recordCount(), 4);
        q.setSql(QStringLiteral("SHOW server_encoding"));
        q.setMaxRecords(0);
        q.open();
        QCOMPARE(q.field(0).asString(), QStringLiteral("UTF8"));
        QCOMPARE(scalar(QStringLiteral("SELECT 1")), QStringLiteral("1")); // the connection is free again
    }

    // A table without a key is posted by ctid with the fetched values: one of two equal rows is
    // changed or deleted, exactly that one, also a row just inserted.
    void postWithoutKey()
    {
        DbDataset *t = openTable(QStringLiteral("nokey"));
        QCOMPARE(t->fieldCount(), 2); // the ctid is no field
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("y"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(b, ',' ORDER BY b) FROM nokey WHERE a = 1")), QStringLiteral("x,y"));
        t->edit(); // its ctid was read back
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("z"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(b, ',' ORDER BY b) FROM nokey WHERE a = 1")), QStringLiteral("x,z"));
        t->moveTo(1);
        t->deleteRecord();
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(b, ',' ORDER BY b) FROM nokey WHERE a = 1")), QStringLiteral("z"));

        t->insert();
        t->fieldByName(QStringLiteral("a")).setAsString(QStringLiteral("1"));
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("z"));
        t->post();
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("new"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(b, ',' ORDER BY b) FROM nokey WHERE a = 1")), QStringLiteral("new,z"));

        // Inside the user's own transaction a posting is a savepoint: a refused one leaves the
        // transaction going on.
        m_conn.execute(QStringLiteral("BEGIN"));
        m_conn.execute(QStringLiteral("UPDATE nokey SET b = 'theirs' WHERE b = 'new'"));
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("mine"));
        QVERIFY_THROWS_EXCEPTION(DbError, t->post());
        t->cancel();
        m_conn.execute(QStringLiteral("INSERT INTO nokey VALUES (5, 'q')"));
        m_conn.execute(QStringLiteral("COMMIT"));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(b, ',' ORDER BY b) FROM nokey")), QStringLiteral("q,theirs,z"));
    }

    // A json column has no equality: the row whose json is changed is found by the value as text.
    void jsonComparedAsText()
    {
        DbDataset *t = openTable(QStringLiteral("\"Dflt; x\""));
        t->insert();
        t->post();
        for (const char *doc : {"{\"a\": 1}", "[2]"}) {
            t->edit();
            t->fieldByName(QStringLiteral("doc")).setAsString(QString::fromLatin1(doc));
            t->post();
        }
        QCOMPARE(scalar(QStringLiteral("SELECT doc::text FROM \"Dflt; x\" WHERE id = ") + t->fieldByName(QStringLiteral("id")).asString()),
                 QStringLiteral("[2]"));
    }

    // Every session pins the value forms that posting relies on, whatever the database's defaults:
    // with extra_float_digits = 0 both floats read "0.3" and the first would find the other's row.
    void sessionSettingsArePinned()
    {
        m_conn.executeScript(QStringLiteral("ALTER DATABASE %1 SET extra_float_digits = 0; ALTER DATABASE %1 SET DateStyle = 'SQL, DMY';"
                                      "ALTER DATABASE %1 SET IntervalStyle = 'sql_standard'").arg(kDb));
        DbConnection conn;
        conn.setConnectionString(dbtest::pgAdoString(kDb));
        conn.open();
        m_conn.execute(QStringLiteral("ALTER DATABASE %1 RESET ALL").arg(kDb));
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT concat_ws('|', current_setting('extra_float_digits'), current_setting('IntervalStyle'),"
                                " current_setting('client_encoding'), split_part(current_setting('DateStyle'), ',', 1))"));
        q.open();
        QCOMPARE(q.field(0).asString(), QStringLiteral("3|postgres|UTF8|ISO"));
        q.setSql(QStringLiteral("SELECT f, note FROM floats ORDER BY note DESC"));
        q.open();
        QCOMPARE(q.field(0).asString(), QStringLiteral("0.30000000000000004"));
        q.edit();
        q.fieldByName(QStringLiteral("note")).setAsString(QStringLiteral("edited"));
        q.post();
        QCOMPARE(scalar(QStringLiteral("SELECT note FROM floats WHERE f = 0.3")), QStringLiteral("literal"));
    }

    // A statement typed while a table is open is not kept waiting by the table's reading, and the
    // table keeps every row it showed when opened.
    void statementWhileTableIsOpen()
    {
        m_conn.executeScript(QStringLiteral("CREATE TABLE \"Five K\"(n int); INSERT INTO \"Five K\" SELECT generate_series(1, 5000)"));
        DbDataset *t = openTable(QStringLiteral("\"Five K\""));
        QVERIFY(t->canFetchMore());
        typed(m_conn, QStringLiteral("TRUNCATE \"Five K\""));
        QCOMPARE(t->recordCount(), 5000);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Five K\"")), QStringLiteral("0"));
    }

    // A result whose rest fails to compute when another statement comes keeps the failure to itself.
    void restFailsWhenAStatementComes()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT n, 1 / (n - 150000) FROM big"));
        q.open();
        QVERIFY(q.canFetchMore());
        typed(m_conn, QStringLiteral("CREATE TEMP TABLE \"after; it\"(v int)"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.fetchAll());
        QVERIFY(q.incomplete());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"after; it\"")), QStringLiteral("0"));
    }

};

QTEST_MAIN(TestDbPostgres)
#include "test_dbpostgres.moc"
