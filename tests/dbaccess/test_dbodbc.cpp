// What only ODBC does, on real drivers through unixODBC (the SQLite ODBC driver and the PostgreSQL
// ODBC driver against the test server, registered in a temporary odbcinst.ini): failing to connect,
// the drivers' own ways, rows without an address, a row limit reached through a driver's cursor.
// What every backend does, also through ODBC, is in test_dataset_backends.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QtTest>

namespace {
const QString kDb = QStringLiteral("ledgrin_t_dbodbc");
const char *const kSetup =
    "CREATE TABLE types(id INTEGER PRIMARY KEY, memo TEXT);"
    "INSERT INTO types VALUES (1, 'm');"
    "CREATE TABLE nokey(a INTEGER, b VARCHAR(10));"
    "INSERT INTO nokey VALUES (1, 'x');"
    "INSERT INTO nokey VALUES (1, 'x');";
} // namespace

class TestDbOdbc : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sqliteFile;

    QString connectionString(const QString &which) const
    {
        if (which == QLatin1String("sqlite"))
            return QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=") + m_sqliteFile;
        return dbtest::pgOdbcString(kDb);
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

    // The SQLite driver names a labelled column by its label only: it cannot be written; under its
    // own name it can.
    void sqliteDriverLabels()
    {
        DbConnection conn;
        conn.setConnectionString(connectionString(QStringLiteral("sqlite")));
        conn.open();
        DbDataset r;
        r.setConnection(&conn);
        r.setSql(QStringLiteral("SELECT id, memo AS note FROM types WHERE id = 1"));
        r.open();
        QVERIFY(r.fieldByName(QStringLiteral("note")).readOnly());
        r.setSql(QStringLiteral("SELECT id, memo FROM types WHERE id = 1"));
        r.open();
        r.edit();
        r.field(1).setAsString(QStringLiteral("from a query"));
        r.post();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT memo FROM types WHERE id = 1")), QStringLiteral("from a query"));
    }

    // Rows have no address through ODBC: a table without a key cannot be posted, and nothing changes.
    void noKeyNoPosting_data()
    {
        backends();
    }
    void noKeyNoPosting()
    {
        QFETCH(QString, which);
        DbConnection conn;
        conn.setConnectionString(connectionString(which));
        conn.open();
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

    // The row limit reaches the server: nextval counts the rows it produced. The PostgreSQL driver
    // reads whole results unless it is told to fetch through a cursor.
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

    // Rows read in blocks of bound buffers come out exact: values longer than a buffer (texts of
    // hundreds of characters, surrogate pairs across its end, long numbers and bytes) are read again
    // whole, nulls stay nulls, and reads of odd sizes cross the blocks.
    void longValuesInBlocks()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        DbConnection conn;
        conn.setConnectionString(connectionString(QStringLiteral("postgresql")));
        conn.open();
        conn.executeScript(QStringLiteral(
            "CREATE TABLE longvals AS SELECT id,"
            " CASE WHEN id % 11 = 0 THEN NULL ELSE repeat('あ', id % 600) || '😀' END AS t,"
            " (repeat('9', id % 70 + 1) || '.5')::numeric AS n,"
            " decode(repeat('ab', id % 400), 'hex') AS b"
            " FROM generate_series(1, 2500) id"));
        const std::unique_ptr<DbCursor> cursor = conn.backend().open(QStringLiteral("SELECT id, t, n, b FROM longvals ORDER BY id"), {}, 0);
        DbRowStore store;
        store.reset(4);
        while (cursor->fetch(store, 700)) {
        }
        QCOMPARE(store.rowCount(), 2500);
        auto bytes = [&](qint64 row, int column) {
            const DbCell cell = store.cell(row, column);
            return cell.null ? QByteArray("<null>") : QByteArray(cell.data, cell.size);
        };
        for (int id = 1; id <= 2500; ++id) {
            const qint64 row = id - 1;
            QCOMPARE(bytes(row, 0), QByteArray::number(id));
            QCOMPARE(bytes(row, 1), id % 11 == 0 ? QByteArray("<null>") : (QString(id % 600, QChar(0x3042)) + QStringLiteral("😀")).toUtf8());
            QCOMPARE(bytes(row, 2), QByteArray(id % 70 + 1, '9') + ".5");
            QCOMPARE(bytes(row, 3), QByteArray(id % 400, char(0xab)));
        }
    }

    // A batch written while another session locks the table waits on the worker; a cancel from the
    // wait hook fails the batch, nothing of it stays, and the connection writes the next one.
    void bulkWriteCancelled()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        DbConnection conn;
        conn.setConnectionString(connectionString(QStringLiteral("postgresql")));
        conn.open();
        conn.execute(QStringLiteral("CREATE TABLE locked (id integer, v varchar(10))"));
        const std::unique_ptr<DbBulkInsert> writer =
            conn.backend().bulkInsert(QStringLiteral("locked"), {QStringLiteral("id"), QStringLiteral("v")});
        std::vector<DbValue> rows;
        for (int id = 1; id <= 250; ++id) {
            rows.push_back({ftInteger, QByteArray::number(id), false});
            rows.push_back({ftString, "v" + QByteArray::number(id), false});
        }
        DbConnection locker;
        locker.setConnectionString(dbtest::pgAdoString(kDb));
        locker.open();
        locker.executeScript(QStringLiteral("BEGIN; LOCK TABLE locked"));
        {
            const dbtest::CancelWhileWaiting cancelling(conn);
            QVERIFY_THROWS_EXCEPTION(DbError, writer->write(rows));
        }
        locker.execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT count(*) FROM locked")), QStringLiteral("0"));
        QCOMPARE(writer->write(rows), 250);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT count(*) || ' ' || sum(id) || ' ' || max(v) FROM locked")),
                 QStringLiteral("250 31375 v99"));
    }
};

QTEST_MAIN(TestDbOdbc)
#include "test_dbodbc.moc"
