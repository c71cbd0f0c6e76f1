// The data-access layer through unixODBC on real drivers: the SQLite ODBC driver and the
// PostgreSQL ODBC driver against the test server, registered in a temporary odbcinst.ini.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
const QString kDb = QStringLiteral("ledgrin_t_dbodbc");
const char *const kSetup =
    "CREATE TABLE types(id INTEGER PRIMARY KEY, code VARCHAR(12), memo TEXT, amount NUMERIC(10,2),"
    " born DATE, stamp TIMESTAMP, small SMALLINT);"
    "CREATE UNIQUE INDEX types_code ON types(code);"
    "INSERT INTO types VALUES (1, 'a', 'm', 12.5, '2012-04-01', '2012-04-01 13:05:09', 2);"
    "INSERT INTO types VALUES (2, 'b', NULL, NULL, NULL, NULL, NULL);"
    "CREATE TABLE nokey(a INTEGER, b VARCHAR(10));"
    "INSERT INTO nokey VALUES (1, 'x');"
    "INSERT INTO nokey VALUES (1, 'x');"
    "CREATE TABLE dflt(id INTEGER PRIMARY KEY, made VARCHAR(10) DEFAULT 'auto', note VARCHAR(10));";
} // namespace

class TestDbOdbc : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sqliteFile;

    QString connectionString(const QString &which) const
    {
        if (which == QLatin1String("sqlite"))
            return QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=") + m_sqliteFile;
        return QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
            .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"), kDb,
                 qEnvironmentVariable("LEDGRIN_PG_USER"), qEnvironmentVariable("LEDGRIN_PG_PASSWORD"));
    }

    void backends()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        if (dbtest::havePostgres())
            QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    static QString scalar(DbConnection &conn, const QString &sql)
    {
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(sql);
        q.open();
        return q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString();
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        dbtest::registerOdbcDrivers(m_dir);
        m_sqliteFile = m_dir.filePath(QStringLiteral("odbc.db"));
        DbConnection create;
        create.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + m_sqliteFile);
        create.open();
        create.executeScript(QString::fromLatin1(kSetup));
        if (dbtest::havePostgres()) {
            dbtest::pgCreateDatabase(kDb);
            DbConnection pg;
            pg.setConnectionString(dbtest::pgAdoString(kDb));
            pg.open();
            pg.executeScript(QString::fromLatin1(kSetup));
            pg.executeScript(QStringLiteral("CREATE TABLE big AS SELECT n FROM generate_series(1, 100000) n;"
                                            "CREATE SEQUENCE produced"));
        }
    }

    void cleanupTestCase()
    {
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kDb);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown driver") << QStringLiteral("Provider=MSDASQL;Driver={No Such Driver};Database=x");
        QTest::newRow("unknown DSN") << QStringLiteral("Provider=MSDASQL;DSN=nothing_here");
        QTest::newRow("no server there")
            << QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=x");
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
            QVERIFY2(error.message().startsWith(QStringLiteral("ODBCで接続できません: [")), qPrintable(error.message()));
        }
        QVERIFY(!conn.connected());
    }

    void fieldFacts_data()
    {
        backends();
    }
    void fieldFacts()
    {
        QFETCH(QString, which);
        DbConnection conn;
        conn.setConnectionString(connectionString(which));
        conn.open();
        DbDataset t(DbDataset::Table);
        t.setConnection(&conn);
        t.setTableName(QStringLiteral("types"));
        t.open();
        QCOMPARE(t.recordCount(), 2);
        struct Expect {
            const char *name;
            QList<int> types; // the drivers differ between plain and wide strings
            int size;
            bool index;
            const char *text;
        };
        const Expect expected[] = {
            {"id", {ftInteger}, 0, true, "1"},
            {"code", {ftString, ftWideString}, 12, true, "a"},
            {"memo", {ftMemo, ftWideMemo}, 0, false, "m"},
            {"amount", {ftFMTBcd}, 2, false, "12.50"},
            {"born", {ftDate}, 0, false, "2012/04/01"},
            {"stamp", {ftDateTime}, 0, false, "2012/04/01 13:05:09"},
            {"small", {ftSmallint}, 0, false, "2"},
        };
        const bool sqlite = which == QLatin1String("sqlite");
        for (Expect e : expected) {
            if (sqlite && QLatin1String(e.name) == QLatin1String("amount")) // the driver reports NUMERIC as DOUBLE
                e = {"amount", {ftFloat}, 0, false, "12.5"};
            DbField &f = t.fieldByName(QLatin1String(e.name));
            QVERIFY2(e.types.contains(f.dataType()), qPrintable(QLatin1String(e.name) + Zu_ChgDBF2St(f.dataType())));
            QCOMPARE(f.size(), e.size);
            QVERIFY2(f.isIndexField() == e.index, e.name);
            QCOMPARE(f.asString(), QString::fromUtf8(e.text));
        }
        QVERIFY(conn.getTableNames(false).contains(QStringLiteral("types")));
    }

    void rowsAffectedAndPosting_data()
    {
        backends();
    }
    void rowsAffectedAndPosting()
    {
        QFETCH(QString, which);
        DbConnection conn;
        conn.setConnectionString(connectionString(which));
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("UPDATE types SET small = :S WHERE id >= :ID"));
        q.paramByName(QStringLiteral("S")).setAsString(QStringLiteral("7"));
        q.paramByName(QStringLiteral("S")).setDataType(ftInteger);
        q.paramByName(QStringLiteral("ID")).setAsString(QStringLiteral("1"));
        QCOMPARE(q.execSql(), 2);

        DbDataset t(DbDataset::Table);
        t.setConnection(&conn);
        t.setTableName(QStringLiteral("types"));
        t.open();
        t.moveTo(1);
        t.edit();
        t.fieldByName(QStringLiteral("memo")).setAsString(QStringLiteral("日本語"));
        t.fieldByName(QStringLiteral("born")).setAsString(QStringLiteral("2021/03/04"));
        t.post();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT memo FROM types WHERE id = 2")), QStringLiteral("日本語"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT born FROM types WHERE id = 2")), QStringLiteral("2021/03/04"));

        DbDataset r;
        r.setConnection(&conn);
        r.setSql(QStringLiteral("SELECT id, memo AS note FROM types WHERE id = 1"));
        r.open();
        // The SQLite driver names a labelled column by its label only: it cannot be written.
        const bool labelsKnown = which == QLatin1String("postgresql");
        QCOMPARE(r.fieldByName(QStringLiteral("note")).readOnly(), !labelsKnown);
        if (!labelsKnown) {
            r.setSql(QStringLiteral("SELECT id, memo FROM types WHERE id = 1"));
            r.open();
        }
        r.edit();
        r.field(1).setAsString(QStringLiteral("from a query"));
        r.post();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT memo FROM types WHERE id = 1")), QStringLiteral("from a query"));

        DbDataset n(DbDataset::Table);
        n.setConnection(&conn);
        n.setTableName(QStringLiteral("nokey"));
        n.open();
        n.edit();
        n.fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("y"));
        QVERIFY_THROWS_EXCEPTION(DbError, n.post());
        n.cancel();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT count(*) FROM nokey WHERE b = 'x'")), QStringLiteral("2"));
    }

    // Without RETURNING a posted row is read back by its key; another session's change to a column
    // being changed here is not overwritten.
    void readBackAndLostUpdate_data()
    {
        backends();
    }
    void readBackAndLostUpdate()
    {
        QFETCH(QString, which);
        DbConnection conn, other;
        conn.setConnectionString(connectionString(which));
        conn.open();
        other.setConnectionString(connectionString(which));
        other.open();
        DbDataset t(DbDataset::Table);
        t.setConnection(&conn);
        t.setTableName(QStringLiteral("dflt"));
        t.open();
        t.insert();
        t.fieldByName(QStringLiteral("id")).setAsString(QStringLiteral("5"));
        t.post();
        QCOMPARE(t.fieldByName(QStringLiteral("made")).asString(), QStringLiteral("auto"));

        other.execute(QStringLiteral("UPDATE dflt SET made = 'theirs' WHERE id = 5"));
        t.edit();
        t.fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("mine"));
        try {
            t.post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("他で変更されました"));
        }
        t.cancel();
        t.edit();
        t.fieldByName(QStringLiteral("note")).setAsString(QStringLiteral("n"));
        t.post();
        QCOMPARE(t.fieldByName(QStringLiteral("made")).asString(), QStringLiteral("theirs"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT made || note FROM dflt WHERE id = 5")), QStringLiteral("theirsn"));
    }

    // The row limit reaches the server: nextval counts the rows it produced. The PostgreSQL driver
    // reads whole results unless it is told to fetch through a cursor.
    // A statement waiting on the server lets the wait hook run; a cancel from there stops it.
    void cancelStopsTheStatement()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        DbConnection conn;
        conn.setConnectionString(connectionString(QStringLiteral("postgresql")));
        conn.open();
        QElapsedTimer clock;
        clock.start();
        {
            const dbtest::CancelWhileWaiting cancelling(conn);
            QVERIFY_THROWS_EXCEPTION(DbError, conn.execute(QStringLiteral("SELECT pg_sleep(30)")));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    void serverStopsAtTheLimit()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        DbConnection conn;
        conn.setConnectionString(connectionString(QStringLiteral("postgresql")) + QStringLiteral(";UseDeclareFetch=1;Fetch=100"));
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT n, nextval('produced') FROM big"));
        q.setMaxRecords(100);
        q.open();
        QCOMPARE(q.recordCount(), 100);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT last_value FROM produced")), QStringLiteral("100"));
    }
};

QTEST_MAIN(TestDbOdbc)
#include "test_dbodbc.moc"
