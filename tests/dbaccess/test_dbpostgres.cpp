// The data-access layer on the real PostgreSQL server: connecting and failing to, field facts,
// a row limit that the server honours, streaming, posting single rows (by key or ctid, checked
// against the fetched values, read back) and the session settings that posting relies on.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QElapsedTimer>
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

    static QString scalarOn(DbConnection &conn, const QString &sql)
    {
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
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
            "CREATE TABLE types(id serial PRIMARY KEY, code varchar(12) UNIQUE, fixed char(3), memo text,"
            " amount numeric(10,2), ratio double precision, born date, stamp timestamp, flag boolean, data bytea,"
            " big bigint, small smallint, uid uuid, twice int GENERATED ALWAYS AS (id * 2) STORED,"
            " \"名前\" varchar(20));"
            "INSERT INTO types(code, fixed, memo, amount, ratio, born, stamp, flag, data, big, small, uid, \"名前\")"
            " VALUES ('a', 'abc', 'm', 12.5, 0.1, '2012-04-01', '2012-04-01 13:05:09', true, '\\x00ff', 5, 2,"
            " '123e4567-e89b-12d3-a456-426614174000', '山田');"
            "INSERT INTO types(code, stamp) VALUES ('b', '2012-04-02 00:00:00');"
            "CREATE TABLE big AS SELECT n, 'row ' || n AS t FROM generate_series(1, 200000) n;"
            "CREATE SEQUENCE produced;"
            "CREATE TABLE nokey(a int, b text); INSERT INTO nokey VALUES (1, 'x'), (1, 'x'), (2, NULL);"
            "CREATE TABLE \"Dflt; x\"(id serial PRIMARY KEY, amount numeric(12,2), made text DEFAULT 'auto',"
            " span interval, small smallint, doc json);"
            "CREATE TABLE floats(f double precision, note text);"
            "INSERT INTO floats VALUES (0.1::float8 + 0.2::float8, 'sum'), (0.3, 'literal');"
            "CREATE VIEW seen AS SELECT id, code FROM types;"));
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

    void fieldFacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("index");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("serial key") << "ID" << int(ftInteger) << 0 << 11 << true << false << "1";
        QTest::newRow("varchar unique") << "code" << int(ftString) << 12 << 12 << true << false << "a";
        QTest::newRow("char") << "fixed" << int(ftFixedChar) << 3 << 3 << false << false << "abc";
        QTest::newRow("text") << "memo" << int(ftMemo) << 0 << 10 << false << false << "m";
        QTest::newRow("numeric") << "amount" << int(ftFMTBcd) << 2 << 11 << false << false << "12.50";
        QTest::newRow("double") << "ratio" << int(ftFloat) << 0 << 17 << false << false << "0.1";
        QTest::newRow("date") << "born" << int(ftDate) << 0 << 10 << false << false << "2012/04/01";
        QTest::newRow("timestamp") << "stamp" << int(ftDateTime) << 0 << 19 << false << false << "2012/04/01 13:05:09";
        QTest::newRow("boolean") << "flag" << int(ftBoolean) << 0 << 5 << false << false << "True";
        QTest::newRow("bytea") << "data" << int(ftBlob) << 0 << 10 << false << false << "\\x00ff";
        QTest::newRow("bigint") << "big" << int(ftLargeint) << 0 << 20 << false << false << "5";
        QTest::newRow("smallint") << "small" << int(ftSmallint) << 0 << 6 << false << false << "2";
        QTest::newRow("uuid") << "uid" << int(ftGuid) << 38 << 38 << false << false << "123e4567-e89b-12d3-a456-426614174000";
        QTest::newRow("generated") << "twice" << int(ftInteger) << 0 << 11 << false << true << "2";
        QTest::newRow("japanese name") << "名前" << int(ftString) << 20 << 20 << false << false << "山田";
    }
    void fieldFacts()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(bool, index);
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        DbDataset *t = openTable(QStringLiteral("types ORDER BY id"));
        DbField &f = t->fieldByName(name);
        QCOMPARE(int(f.dataType()), type);
        QCOMPARE(f.size(), size);
        QCOMPARE(f.displayWidth(), width);
        QCOMPARE(f.isIndexField(), index);
        QCOMPARE(f.readOnly(), readOnly);
        QCOMPARE(f.asString(), text);
    }

    void catalogNamesIgnoreCase()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT TABLE_NAME FROM information_schema.tables WHERE table_name = 'nokey'"));
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("TABLE_NAME")).asString(), QStringLiteral("nokey"));
        QVERIFY(m_conn.getTableNames(false).contains(QStringLiteral("types")));
        QVERIFY(!m_conn.getTableNames(false).contains(QStringLiteral("pg_class")));
        QVERIFY(m_conn.getTableNames(true).contains(QStringLiteral("pg_class")));
        QVERIFY(m_conn.version().startsWith(QStringLiteral("PostgreSQL ")));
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

    void errorsAreOleErrors()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELEC 1"));
        try {
            q.open();
            QFAIL("opened");
        } catch (const DbError &error) {
            QCOMPARE(int(error.kind()), int(DbError::Ole));
            QVERIFY(error.message().contains(QStringLiteral("SELEC")));
        }
        QVERIFY(!q.active());
    }

    void parametersAndRowsAffected()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("UPDATE big SET t = :T WHERE n <= :N AND t::text <> ':N'"));
        q.paramByName(QStringLiteral("T")).setAsString(QStringLiteral("値"));
        q.paramByName(QStringLiteral("N")).setAsString(QStringLiteral("3"));
        QCOMPARE(q.execSql(), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM big WHERE t = '値'")), QStringLiteral("3"));
        q.setSql(QStringLiteral("CREATE TABLE scratch(x int)"));
        QCOMPARE(q.execSql(), -1);
    }

    void postByKey()
    {
        DbDataset *t = openTable(QStringLiteral("types"));
        QVERIFY(t->fieldByName(QStringLiteral("id")).isIndexField());
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("memo")).setAsString(QStringLiteral("it's \"new\""));
        t->fieldByName(QStringLiteral("born")).setAsString(QStringLiteral("2020/02/29"));
        t->fieldByName(QStringLiteral("名前")).setAsString(QStringLiteral("鈴木"));
        QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("twice")).setAsString(QStringLiteral("1")));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT memo || born || \"名前\" FROM types WHERE code = 'b'")),
                 QStringLiteral("it's \"new\"2020-02-29鈴木"));

        t->insert();
        t->fieldByName(QStringLiteral("code")).setAsString(QStringLiteral("c"));
        t->fieldByName(QStringLiteral("amount")).setAsString(QStringLiteral("1234567.89"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT amount FROM types WHERE code = 'c'")), QStringLiteral("1234567.89"));

        // A unique value taken twice: the database refuses and nothing changes.
        t->insert();
        t->fieldByName(QStringLiteral("code")).setAsString(QStringLiteral("c"));
        QVERIFY_THROWS_EXCEPTION(DbError, t->post());
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM types")), QStringLiteral("3"));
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

        DbDataset *v = openTable(QStringLiteral("seen"));
        QCOMPARE(v->fieldCount(), 2);
    }

    // After posting the row is read back: the serial and the defaults of a new row (which can be
    // edited at once, exactly that row) and the numeric in its column's scale.
    void readBackAfterPosting()
    {
        DbDataset *t = openTable(QStringLiteral("\"Dflt; x\""));
        for (const char *amount : {"1", "500"}) {
            t->insert();
            t->fieldByName(QStringLiteral("amount")).setAsString(QString::fromLatin1(amount));
            t->post();
        }
        QCOMPARE(t->fieldByName(QStringLiteral("id")).asString(), QStringLiteral("2"));
        QCOMPARE(t->fieldByName(QStringLiteral("made")).asString(), QStringLiteral("auto"));
        QCOMPARE(t->fieldByName(QStringLiteral("amount")).asString(), QStringLiteral("500.00"));
        t->edit();
        t->fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("edited"));
        t->fieldByName(QStringLiteral("amount")).setAsString(QStringLiteral("7"));
        t->post();
        QCOMPARE(t->fieldByName(QStringLiteral("amount")).asString(), QStringLiteral("7.00"));
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(id || made, ',' ORDER BY id) FROM \"Dflt; x\"")),
                 QStringLiteral("1auto,2edited"));
    }

    // Another session's change to a column being changed here is not overwritten; a json column,
    // which has no equality, is compared as its text.
    void lostUpdate()
    {
        DbDataset *t = openTable(QStringLiteral("\"Dflt; x\""));
        t->insert();
        t->post();
        const QString id = t->fieldByName(QStringLiteral("id")).asString();
        DbConnection other;
        other.setConnectionString(dbtest::pgAdoString(kDb));
        other.open();
        other.execute(QStringLiteral("UPDATE \"Dflt; x\" SET made = 'theirs' WHERE id = ") + id);
        t->edit();
        t->fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("mine"));
        try {
            t->post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("他で変更されました"));
        }
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT made FROM \"Dflt; x\" WHERE id = ") + id), QStringLiteral("theirs"));
        t->edit();
        t->fieldByName(QStringLiteral("doc")).setAsString(QStringLiteral("{\"a\": 1}"));
        t->post();
        QCOMPARE(t->fieldByName(QStringLiteral("made")).asString(), QStringLiteral("theirs"));
        t->edit();
        t->fieldByName(QStringLiteral("doc")).setAsString(QStringLiteral("[2]"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT doc::text FROM \"Dflt; x\" WHERE id = ") + id), QStringLiteral("[2]"));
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

    void typedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in numeric") << "amount" << "abc";
        QTest::newRow("not an interval") << "span" << "abc";
        QTest::newRow("smallint out of range") << "small" << "99999";
    }
    void typedValuesAreChecked()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        DbDataset *t = openTable(QStringLiteral("\"Dflt; x\""));
        const QString before = scalar(QStringLiteral("SELECT count(*) FROM \"Dflt; x\""));
        t->insert();
        t->fieldByName(column).setAsString(text);
        try {
            t->post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(column) && error.message().contains(QLatin1Char('"') + text + QLatin1Char('"'))
                         && !error.message().contains(QStringLiteral("portal")),
                     qPrintable(error.message()));
        }
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Dflt; x\"")), before);
    }

    // A result whose reading fails part-way (a row past the first chunk cannot be computed) knows
    // it is incomplete: no count, no moving past its rows; the session serves on.
    void fetchFailsPartWay()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT n, 1 / (n - 6000) FROM big"));
        q.open();
        QVERIFY(q.canFetchMore());
        QVERIFY_THROWS_EXCEPTION(DbError, q.fetchAll());
        QVERIFY(q.incomplete());
        QVERIFY(!q.canFetchMore());
        QVERIFY(q.rowsFetched() < 200000);
        try {
            q.recordCount();
            QFAIL("counted");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("件数")), qPrintable(error.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, q.moveTo(q.rowsFetched()));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM big")), QStringLiteral("200000"));
    }

    // Reads run on the connection's own session: its search path, temporary tables and the user's
    // open transaction are seen by the next open.
    void readsSeeTheSession()
    {
        DbConnection conn;
        conn.setConnectionString(dbtest::pgAdoString(kDb));
        conn.open();
        typed(conn, QStringLiteral("CREATE SCHEMA \"Side; S\"; CREATE TABLE \"Side; S\".only_here(v int);"
                                   " SET search_path = \"Side; S\", public"));
        DbDataset t(DbDataset::Table);
        t.setConnection(&conn);
        t.setTableName(QStringLiteral("only_here"));
        t.open();
        QCOMPARE(t.field(0).fieldName(), QStringLiteral("v"));

        typed(conn, QStringLiteral("CREATE TEMP TABLE \"Tmp 'x'\"(v int); INSERT INTO \"Tmp 'x'\" VALUES (7)"));
        QCOMPARE(scalarOn(conn, QStringLiteral("SELECT v FROM \"Tmp 'x'\"")), QStringLiteral("7"));

        typed(conn, QStringLiteral("BEGIN; INSERT INTO \"Tmp 'x'\" VALUES (8)"));
        QCOMPARE(scalarOn(conn, QStringLiteral("SELECT count(*) FROM \"Tmp 'x'\"")), QStringLiteral("2"));
        DbDataset open;
        open.setConnection(&conn);
        open.setSql(QStringLiteral("SELECT v FROM \"Tmp 'x'\" ORDER BY v"));
        open.open();
        typed(conn, QStringLiteral("ROLLBACK"));
        QCOMPARE(open.recordCount(), 2); // read before the rollback
        QCOMPARE(scalarOn(conn, QStringLiteral("SELECT count(*) FROM \"Tmp 'x'\"")), QStringLiteral("1"));
        conn.execute(QStringLiteral("DROP SCHEMA \"Side; S\" CASCADE"));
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

    // A statement waiting on the server lets the wait hook run; a cancel from there stops it on the
    // server at once, and the session serves on.
    void cancelStopsTheStatement_data()
    {
        QTest::addColumn<bool>("query");
        QTest::newRow("open") << true;
        QTest::newRow("execute") << false;
    }

    void cancelStopsTheStatement()
    {
        QFETCH(bool, query);
        QElapsedTimer clock;
        clock.start();
        {
            const dbtest::CancelWhileWaiting cancelling(m_conn);
            if (query)
                QVERIFY_THROWS_EXCEPTION(DbError, scalar(QStringLiteral("SELECT pg_sleep(30)")));
            else
                QVERIFY_THROWS_EXCEPTION(DbError, m_conn.execute(QStringLiteral("SELECT pg_sleep(30)")));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(scalar(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    void closingInvalidatesDatasets()
    {
        DbConnection conn;
        conn.setConnectionString(dbtest::pgAdoString(kDb));
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM big"));
        q.open();
        QVERIFY(q.canFetchMore());
        conn.close();
        QVERIFY(!q.active());
        QVERIFY(!q.canFetchMore());
    }
};

QTEST_MAIN(TestDbPostgres)
#include "test_dbpostgres.moc"
