// The data-set behaviour that every backend shares, run once per backend from one source: a SQLite
// file and a database on the PostgreSQL test server, each through its own client and through its
// ODBC driver. What differs per backend (type names, the server's form of a value, the SQL that
// makes a statement run long or fail) stands in the data tables.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum BackendId { Sqlite, Postgres, OdbcSqlite, OdbcPostgres };

struct Backend {
    const char *name;
    bool postgres; // the engine: PostgreSQL, else SQLite
    bool odbc;     // reached through the engine's ODBC driver, else through its own client
};
const Backend kBackends[] = {
    {"sqlite", false, false},
    {"postgresql", true, false},
    {"odbc sqlite", false, true},
    {"odbc postgresql", true, true},
};

const QString kDb = QStringLiteral("ledgrin_t_dsbackends");
const QStringList kTables = {"Dflt; x", "big", "nokey", "posted", "seen", "session", "types"};

// The same tables on both engines, each in its own type names.
const char *const kSqliteSetup =
    "CREATE TABLE types(id INTEGER PRIMARY KEY, code VARCHAR(12) UNIQUE, fixed CHAR(3), memo TEXT,"
    " amount NUMERIC(10,2), ratio REAL, born DATE, stamp DATETIME, flag BOOLEAN, data BLOB, big BIGINT,"
    " small SMALLINT, twice INTEGER GENERATED ALWAYS AS (id * 2) STORED, \"名前\" VARCHAR(20));"
    "INSERT INTO types(id, code, fixed, memo, amount, ratio, born, stamp, flag, data, big, small, \"名前\")"
    " VALUES (1, 'a', 'abc', 'm', 12.5, 0.1, '2012-04-01', '2012-04-01 13:05:09', 1, x'00ff', 5, 2, '山田');"
    "CREATE TABLE big(n INTEGER PRIMARY KEY, t TEXT);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
    " INSERT INTO big SELECT x, 'row ' || x FROM c;"
    "CREATE TABLE posted(id INTEGER PRIMARY KEY, code VARCHAR(12) UNIQUE, memo TEXT, born DATE, stamp DATETIME,"
    " amount NUMERIC(10,2), twice INTEGER GENERATED ALWAYS AS (id * 2) STORED, \"名前\" VARCHAR(20));"
    "CREATE TABLE \"Dflt; x\"(id INTEGER PRIMARY KEY, made TEXT DEFAULT 'auto', amount NUMERIC(12,2),"
    " note VARCHAR(10), born DATE, whole NUMERIC(10,0), n INTEGER, small SMALLINT);";
const char *const kPostgresSetup =
    "CREATE TABLE types(id serial PRIMARY KEY, code varchar(12) UNIQUE, fixed char(3), memo text,"
    " amount numeric(10,2), ratio double precision, born date, stamp timestamp, flag boolean, data bytea, big bigint,"
    " small smallint, twice int GENERATED ALWAYS AS (id * 2) STORED, \"名前\" varchar(20), uid uuid);"
    "INSERT INTO types(code, fixed, memo, amount, ratio, born, stamp, flag, data, big, small, \"名前\", uid)"
    " VALUES ('a', 'abc', 'm', 12.5, 0.1, '2012-04-01', '2012-04-01 13:05:09', true, '\\x00ff', 5, 2, '山田',"
    " '123e4567-e89b-12d3-a456-426614174000');"
    "CREATE TABLE big(n int PRIMARY KEY, t text);"
    "INSERT INTO big SELECT n, 'row ' || n FROM generate_series(1, 20000) n;"
    "CREATE TABLE posted(id int PRIMARY KEY, code varchar(12) UNIQUE, memo text, born date, stamp timestamp,"
    " amount numeric(10,2), twice int GENERATED ALWAYS AS (id * 2) STORED, \"名前\" varchar(20));"
    "CREATE TABLE \"Dflt; x\"(id serial PRIMARY KEY, made text DEFAULT 'auto', amount numeric(12,2),"
    " note varchar(10), born date, whole numeric(10,0), n int, small smallint, span interval);";
// What both engines read alike.
const char *const kCommonSetup =
    "INSERT INTO types(code, stamp, flag) VALUES ('b', '2012-04-02 00:00:00', false);"
    "INSERT INTO posted(id, code, memo, amount) VALUES (1, 'a', 'm', NULL), (2, 'b', NULL, 12.5);"
    "CREATE TABLE nokey(a INTEGER, b VARCHAR(10));"
    "INSERT INTO nokey VALUES (1, 'x'), (1, 'x'), (2, NULL);"
    "CREATE TABLE session(v INTEGER);"
    "INSERT INTO session VALUES (1);"
    "CREATE VIEW seen AS SELECT id, code FROM types;";

} // namespace

class TestDatasetBackends : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    const Backend *m_backend = nullptr;
    DbConnection m_conn;

    // Each backend has a database of its own: a file, or a database on the test server.
    QString database(const Backend &b) const
    {
        const QString name = b.odbc ? kDb + QStringLiteral("_odbc") : kDb;
        return b.postgres ? name : m_dir.filePath(name + QStringLiteral(".db"));
    }

    QString connectionString(const Backend &b) const
    {
        if (b.postgres)
            return b.odbc ? dbtest::pgOdbcString(database(b)) : dbtest::pgAdoString(database(b));
        return b.odbc ? QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=") + database(b)
                      : QStringLiteral("Provider=SQLite;Data Source=") + database(b);
    }

    // Creates the backend's database with the tables, through the engine's own client.
    void create(const Backend &b)
    {
        DbConnection conn;
        if (b.postgres) {
            dbtest::pgCreateDatabase(database(b));
            conn.setConnectionString(dbtest::pgAdoString(database(b)));
        } else {
            conn.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + database(b));
        }
        conn.open();
        conn.executeScript(QString::fromUtf8(b.postgres ? kPostgresSetup : kSqliteSetup));
        conn.executeScript(QString::fromUtf8(kCommonSetup));
    }

    // The data tables: a row per backend, its id in the column "backend".
    static void backendColumn() { QTest::addColumn<int>("backend"); }
    static QTestData &row(BackendId id, const char *tag = nullptr)
    {
        QTestData &data = tag ? QTest::addRow("%s: %s", kBackends[id].name, tag) : QTest::newRow(kBackends[id].name);
        return data << int(id);
    }
    static void eachBackend()
    {
        backendColumn();
        for (BackendId id : {Sqlite, Postgres, OdbcSqlite, OdbcPostgres})
            row(id);
    }

    // Opens conn on the backend of the current data row.
    void openOnBackend(DbConnection &conn) const
    {
        conn.setConnectionString(connectionString(*m_backend));
        conn.open();
    }

    // The single value of a one-row query.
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

    std::unique_ptr<DbDataset> openTable(const QString &name, qint64 limit = 0)
    {
        auto t = std::make_unique<DbDataset>(DbDataset::Table);
        t->setConnection(&m_conn);
        t->setTableName(name);
        t->setMaxRecords(limit);
        t->open();
        return t;
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        dbtest::registerOdbcDrivers(m_dir);
        for (const Backend &b : kBackends) {
            if (!b.postgres || dbtest::havePostgres())
                create(b);
        }
    }

    void cleanupTestCase()
    {
        m_conn.close();
        for (const Backend &b : kBackends) {
            if (b.postgres && dbtest::havePostgres())
                dbtest::pgDropDatabase(database(b));
        }
    }

    // Each test runs on m_conn, opened on the backend of the data row.
    void init()
    {
        QFETCH(int, backend);
        m_backend = &kBackends[backend];
        if (m_backend->postgres && !dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        openOnBackend(m_conn);
    }

    void cleanup() { m_conn.close(); }

    void namesAndVersion_data()
    {
        backendColumn();
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("sorted");
        row(Sqlite) << "SQLite 3." << true;
        row(Postgres) << "PostgreSQL " << true;
        row(OdbcSqlite) << "SQLite 3." << false; // the driver lists tables in the order the file holds them
        row(OdbcPostgres) << "PostgreSQL " << true;
    }
    void namesAndVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, sorted);
        QStringList names = m_conn.getTableNames(false);
        if (!sorted)
            names.sort();
        QCOMPARE(names, kTables);
        QVERIFY2(m_conn.version().startsWith(version), qPrintable(m_conn.version()));
    }

    void fieldFacts_data()
    {
        backendColumn();
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("index");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text"); // a blob's: its bytes
        row(Sqlite, "integer key") << "ID" << int(ftInteger) << 0 << 11 << true << false << "1";
        row(Sqlite, "varchar unique") << "code" << int(ftString) << 12 << 12 << true << false << "a";
        row(Sqlite, "char") << "fixed" << int(ftFixedChar) << 3 << 3 << false << false << "abc";
        row(Sqlite, "text") << "memo" << int(ftMemo) << 0 << 10 << false << false << "m";
        row(Sqlite, "numeric") << "amount" << int(ftFMTBcd) << 2 << 11 << false << false << "12.5";
        row(Sqlite, "real") << "ratio" << int(ftFloat) << 0 << 17 << false << false << "0.1";
        row(Sqlite, "date") << "born" << int(ftDate) << 0 << 10 << false << false << "2012/04/01";
        row(Sqlite, "datetime") << "stamp" << int(ftDateTime) << 0 << 19 << false << false << "2012/04/01 13:05:09";
        row(Sqlite, "boolean") << "flag" << int(ftBoolean) << 0 << 5 << false << false << "True";
        row(Sqlite, "blob") << "data" << int(ftBlob) << 0 << 10 << false << false << QString::fromLatin1("\0\xff", 2);
        row(Sqlite, "bigint") << "big" << int(ftLargeint) << 0 << 20 << false << false << "5";
        row(Sqlite, "smallint") << "small" << int(ftSmallint) << 0 << 6 << false << false << "2";
        row(Sqlite, "generated") << "twice" << int(ftInteger) << 0 << 11 << false << true << "2";
        row(Sqlite, "japanese name") << "名前" << int(ftString) << 20 << 20 << false << false << "山田";

        row(Postgres, "serial key") << "ID" << int(ftInteger) << 0 << 11 << true << false << "1";
        row(Postgres, "varchar unique") << "code" << int(ftString) << 12 << 12 << true << false << "a";
        row(Postgres, "char") << "fixed" << int(ftFixedChar) << 3 << 3 << false << false << "abc";
        row(Postgres, "text") << "memo" << int(ftMemo) << 0 << 10 << false << false << "m";
        row(Postgres, "numeric") << "amount" << int(ftFMTBcd) << 2 << 11 << false << false << "12.50";
        row(Postgres, "double") << "ratio" << int(ftFloat) << 0 << 17 << false << false << "0.1";
        row(Postgres, "date") << "born" << int(ftDate) << 0 << 10 << false << false << "2012/04/01";
        row(Postgres, "timestamp") << "stamp" << int(ftDateTime) << 0 << 19 << false << false << "2012/04/01 13:05:09";
        row(Postgres, "boolean") << "flag" << int(ftBoolean) << 0 << 5 << false << false << "True";
        row(Postgres, "bytea") << "data" << int(ftBlob) << 0 << 10 << false << false << "\\x00ff";
        row(Postgres, "bigint") << "big" << int(ftLargeint) << 0 << 20 << false << false << "5";
        row(Postgres, "smallint") << "small" << int(ftSmallint) << 0 << 6 << false << false << "2";
        row(Postgres, "generated") << "twice" << int(ftInteger) << 0 << 11 << false << true << "2";
        row(Postgres, "japanese name") << "名前" << int(ftString) << 20 << 20 << false << false << "山田";
        row(Postgres, "uuid") << "uid" << int(ftGuid) << 38 << 38 << false << false << "123e4567-e89b-12d3-a456-426614174000";

        // Through the drivers: the types as each driver reports them.
        row(OdbcSqlite, "integer key") << "id" << int(ftInteger) << 0 << 11 << true << false << "1";
        row(OdbcSqlite, "varchar unique") << "code" << int(ftString) << 12 << 12 << true << false << "a";
        row(OdbcSqlite, "char") << "fixed" << int(ftString) << 3 << 3 << false << false << "abc";
        row(OdbcSqlite, "text") << "memo" << int(ftMemo) << 0 << 10 << false << false << "m";
        // The driver reports NUMERIC as DOUBLE.
        row(OdbcSqlite, "numeric") << "amount" << int(ftFloat) << 0 << 17 << false << false << "12.5";
        row(OdbcSqlite, "real") << "ratio" << int(ftFloat) << 0 << 17 << false << false << "0.1";
        row(OdbcSqlite, "date") << "born" << int(ftDate) << 0 << 10 << false << false << "2012/04/01";
        row(OdbcSqlite, "datetime") << "stamp" << int(ftDateTime) << 0 << 19 << false << false << "2012/04/01 13:05:09";
        row(OdbcSqlite, "boolean") << "flag" << int(ftBoolean) << 0 << 5 << false << false << "True";
        row(OdbcSqlite, "bigint") << "big" << int(ftLargeint) << 0 << 20 << false << false << "5";
        row(OdbcSqlite, "smallint") << "small" << int(ftSmallint) << 0 << 6 << false << false << "2";
        row(OdbcSqlite, "generated") << "twice" << int(ftInteger) << 0 << 11 << false << true << "2";
        row(OdbcSqlite, "japanese name") << "名前" << int(ftString) << 20 << 20 << false << false << "山田";

        row(OdbcPostgres, "serial key") << "id" << int(ftInteger) << 0 << 11 << true << false << "1";
        row(OdbcPostgres, "varchar unique") << "code" << int(ftWideString) << 12 << 12 << true << false << "a";
        row(OdbcPostgres, "char") << "fixed" << int(ftFixedWideChar) << 3 << 3 << false << false << "abc";
        row(OdbcPostgres, "text") << "memo" << int(ftWideMemo) << 0 << 10 << false << false << "m";
        row(OdbcPostgres, "numeric") << "amount" << int(ftFMTBcd) << 2 << 11 << false << false << "12.50";
        row(OdbcPostgres, "double") << "ratio" << int(ftFloat) << 0 << 17 << false << false << "0.1";
        row(OdbcPostgres, "date") << "born" << int(ftDate) << 0 << 10 << false << false << "2012/04/01";
        row(OdbcPostgres, "timestamp") << "stamp" << int(ftDateTime) << 0 << 19 << false << false << "2012/04/01 13:05:09";
        row(OdbcPostgres, "bytea") << "data" << int(ftBlob) << 0 << 10 << false << false << QString::fromLatin1("\0\xff", 2);
        row(OdbcPostgres, "bigint") << "big" << int(ftLargeint) << 0 << 20 << false << false << "5";
        row(OdbcPostgres, "smallint") << "small" << int(ftSmallint) << 0 << 6 << false << false << "2";
        row(OdbcPostgres, "japanese name") << "名前" << int(ftWideString) << 20 << 20 << false << false << "山田";
        // Not the generated column through the PostgreSQL driver: it does not report it read-only.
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
        const auto t = openTable(QStringLiteral("types ORDER BY id"));
        QCOMPARE(t->recordCount(), 2);
        DbField &f = t->fieldByName(name);
        QVERIFY2(int(f.dataType()) == type, qPrintable(Zu_ChgDBF2St(f.dataType())));
        QCOMPARE(f.size(), size);
        QCOMPARE(f.displayWidth(), width);
        QCOMPARE(f.isIndexField(), index);
        QCOMPARE(f.readOnly(), readOnly);
        if (type == ftBlob)
            QCOMPARE(f.value().toByteArray(), text.toLatin1());
        else
            QCOMPARE(f.asString(), text);
    }

    // A NULL reads as empty, midnight as the date alone, false as False.
    void nullsAndMidnight_data()
    {
        backendColumn();
        QTest::addColumn<QString>("falseText");
        row(Sqlite) << "False";
        row(Postgres) << "False";
        row(OdbcSqlite) << "False";
        row(OdbcPostgres) << "0"; // the driver gives booleans as characters
    }
    void nullsAndMidnight()
    {
        const auto t = openTable(QStringLiteral("types ORDER BY id"));
        t->next();
        QVERIFY(t->fieldByName(QStringLiteral("fixed")).isNull());
        QCOMPARE(t->fieldByName(QStringLiteral("fixed")).asString(), QString());
        QCOMPARE(t->fieldByName(QStringLiteral("stamp")).asString(), QStringLiteral("2012/04/02"));
        QFETCH(QString, falseText);
        QCOMPARE(t->fieldByName(QStringLiteral("flag")).asString(), falseText);
    }

    void expressionsAreReadOnly_data()
    {
        backendColumn();
        QTest::addColumn<int>("countType");
        QTest::addColumn<int>("maxType");
        row(Sqlite) << int(ftLargeint) << int(ftString);
        row(Postgres) << int(ftLargeint) << int(ftMemo);
        row(OdbcSqlite) << int(ftInteger) << int(ftString);
        row(OdbcPostgres) << int(ftLargeint) << int(ftWideMemo);
    }
    void expressionsAreReadOnly()
    {
        QFETCH(int, countType);
        QFETCH(int, maxType);
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT count(*) AS n, max(t) AS m FROM big"));
        q.open();
        QVERIFY2(int(q.field(0).dataType()) == countType, qPrintable(Zu_ChgDBF2St(q.field(0).dataType())));
        QVERIFY(q.field(0).readOnly());
        QCOMPARE(q.field(0).asString(), QStringLiteral("20000"));
        QVERIFY2(int(q.field(1).dataType()) == maxType, qPrintable(Zu_ChgDBF2St(q.field(1).dataType())));
        QVERIFY(q.field(1).readOnly());
    }

    // A result is read a chunk at a time, a fetch of every row can be stopped, and a row limit holds.
    void chunksAndLimit_data()
    {
        eachBackend();
    }
    void chunksAndLimit()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT n, t FROM big ORDER BY n"));
        q.open();
        QCOMPARE(q.rowsFetched(), DbDataset::ChunkRows);
        QVERIFY(q.canFetchMore());
        QCOMPARE(q.cellText(DbDataset::ChunkRows - 1, 1), QStringLiteral("row %1").arg(DbDataset::ChunkRows));
        qint64 seen = 0;
        QVERIFY(!q.fetchAll([&](qint64 rows) { seen = rows; return rows < 3 * DbDataset::ChunkRows; }));
        QCOMPARE(seen, 3 * DbDataset::ChunkRows);
        QCOMPARE(q.recordCount(), 20000);
        QVERIFY(!q.canFetchMore());
        QCOMPARE(q.cellText(19999, 0), QStringLiteral("20000"));

        const auto t = openTable(QStringLiteral("big"), 100);
        QCOMPARE(t->recordCount(), 100);
        qint64 walked = 0;
        for (t->first(); !t->eof(); t->next())
            ++walked;
        QCOMPARE(walked, 100);
    }

    void errorsAreOleErrors_data()
    {
        eachBackend();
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
            QVERIFY2(error.message().contains(QStringLiteral("SELEC")), qPrintable(error.message()));
        }
        QVERIFY(!q.active());
    }

    // Names are found in any case and bound once per name; a name in a literal or a comment is none.
    void parameters_data()
    {
        eachBackend();
    }
    void parameters()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT t, ':NOT' FROM big WHERE n = :N OR n = :n + :STEP -- :IGNORED"));
        QCOMPARE(q.paramCount(), 2);
        q.paramByName(QStringLiteral("n")).setAsString(QStringLiteral("7"));
        q.paramByName(QStringLiteral("STEP")).setAsString(QStringLiteral("1"));
        q.paramByName(QStringLiteral("N")).setDataType(ftInteger);
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.field(1).asString(), QStringLiteral(":NOT"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.paramByName(QStringLiteral("IGNORED")));
    }

    void rowsAffected_data()
    {
        backendColumn();
        QTest::addColumn<qint64>("ddl"); // what a statement without rows reports
        row(Sqlite) << qint64(0);
        row(Postgres) << qint64(-1);
        row(OdbcSqlite) << qint64(0);
        row(OdbcPostgres) << qint64(0);
    }
    void rowsAffected()
    {
        QFETCH(qint64, ddl);
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("UPDATE big SET t = :T WHERE n <= :N AND t <> ':N'"));
        q.paramByName(QStringLiteral("T")).setAsString(QStringLiteral("値"));
        q.paramByName(QStringLiteral("N")).setAsString(QStringLiteral("3"));
        q.paramByName(QStringLiteral("N")).setDataType(ftInteger);
        QCOMPARE(q.execSql(), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM big WHERE t = '値'")), QStringLiteral("3"));
        m_conn.execute(QStringLiteral("UPDATE big SET t = 'row ' || n WHERE n <= 3"));
        q.setSql(QStringLiteral("CREATE TABLE scratch(x int)"));
        QCOMPARE(q.execSql(), ddl);
        m_conn.execute(QStringLiteral("DROP TABLE scratch"));
    }

    // A row is changed, inserted and deleted by its key; the data set follows, and a model is told.
    void postByKey_data()
    {
        backendColumn();
        QTest::addColumn<bool>("generatedKnown"); // the generated column is known to be read-only
        row(Sqlite) << true;
        row(Postgres) << true;
        row(OdbcSqlite) << true;
        row(OdbcPostgres) << false; // the driver does not report a generated column read-only
    }
    void postByKey()
    {
        QFETCH(bool, generatedKnown);
        const auto t = openTable(QStringLiteral("posted"));
        QSignalSpy changed(t.get(), &DbDataset::rowChanged), inserted(t.get(), &DbDataset::rowInserted),
            removed(t.get(), &DbDataset::rowRemoved);
        QVERIFY(t->fieldByName(QStringLiteral("id")).isIndexField());
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("memo")).setAsString(QStringLiteral("it's \"new\""));
        t->fieldByName(QStringLiteral("born")).setAsString(QStringLiteral("2020/02/29"));
        t->fieldByName(QStringLiteral("stamp")).setAsString(QStringLiteral("2013/05/06 07:08:09"));
        t->fieldByName(QStringLiteral("名前")).setAsString(QStringLiteral("鈴木"));
        t->fieldByName(QStringLiteral("amount")).clear();
        if (generatedKnown)
            QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("twice")).setAsString(QStringLiteral("1")));
        t->post();
        QCOMPARE(int(t->state()), int(DbDataset::dsBrowse));
        QCOMPARE(t->fieldByName(QStringLiteral("memo")).asString(), QStringLiteral("it's \"new\""));
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM posted WHERE id = 2")), QStringLiteral("it's \"new\""));
        QCOMPARE(scalar(QStringLiteral("SELECT born || '|' || stamp FROM posted WHERE id = 2")),
                 QStringLiteral("2020-02-29|2013-05-06 07:08:09"));
        QCOMPARE(scalar(QStringLiteral("SELECT \"名前\" FROM posted WHERE id = 2")), QStringLiteral("鈴木"));
        QCOMPARE(scalar(QStringLiteral("SELECT amount FROM posted WHERE id = 2")), QStringLiteral("<null>"));

        t->insert();
        t->fieldByName(QStringLiteral("id")).setAsString(QStringLiteral("3"));
        t->fieldByName(QStringLiteral("code")).setAsString(QStringLiteral("c"));
        t->fieldByName(QStringLiteral("amount")).setAsString(QStringLiteral("1234567.89"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT amount FROM posted WHERE code = 'c'")), QStringLiteral("1234567.89"));
        // The new row stands where it was inserted, before the row that was current.
        QCOMPARE(t->currentRow(), 1);
        QCOMPARE(t->fieldByName(QStringLiteral("id")).asString(), QStringLiteral("3"));

        // A unique value taken twice: the database refuses and nothing changes.
        t->insert();
        t->fieldByName(QStringLiteral("id")).setAsString(QStringLiteral("4"));
        t->fieldByName(QStringLiteral("code")).setAsString(QStringLiteral("c"));
        QVERIFY_THROWS_EXCEPTION(DbError, t->post());
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM posted")), QStringLiteral("3"));

        t->deleteRecord();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM posted")), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM posted WHERE code = 'c'")), QStringLiteral("0"));
        QCOMPARE(t->rowsFetched(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 1);
    }

    // A query result from one table posts by its key, its columns named as in the table; a join
    // (either spelling) or a result from no table cannot be edited.
    void postQueryResult_data()
    {
        backendColumn();
        row(Sqlite);
        row(Postgres);
        // Not through the SQLite driver: it names a labelled column by its label only.
        row(OdbcPostgres);
    }
    void postQueryResult()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT id AS k, upper(code) AS u, memo AS note FROM posted WHERE id = 1"));
        q.open();
        QVERIFY(q.fieldByName(QStringLiteral("u")).readOnly());
        QVERIFY(!q.fieldByName(QStringLiteral("note")).readOnly());
        q.edit();
        q.fieldByName(QStringLiteral("note")).setAsString(QStringLiteral("from a query"));
        q.post();
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM posted WHERE id = 1")), QStringLiteral("from a query"));

        for (const char *joined : {"SELECT t.code, n.b FROM posted t, nokey n", "SELECT t.code, n.b FROM posted t CROSS JOIN nokey n"}) {
            q.setSql(QString::fromLatin1(joined));
            q.open();
            QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
        }
        q.setSql(QStringLiteral("SELECT 1 AS one"));
        q.open();
        QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
    }

    // A view opens as a table, without an address of its rows.
    void viewOpens_data()
    {
        eachBackend();
    }
    void viewOpens()
    {
        const auto v = openTable(QStringLiteral("seen"));
        QCOMPARE(v->fieldCount(), 2);
        QCOMPARE(v->recordCount(), 2);
    }

    // After posting the row is read back: the key and the defaults of a new row (which can be
    // edited at once, exactly that row) and the numeric in the server's form.
    void readBackAfterPosting_data()
    {
        backendColumn();
        QTest::addColumn<bool>("keyGiven");
        QTest::addColumn<QString>("shown500");
        QTest::addColumn<QString>("shown7");
        row(Sqlite) << false << "500" << "7";
        row(Postgres) << false << "500.00" << "7.00";
        // Through ODBC the key is given: without RETURNING a new row is read back by its key.
        row(OdbcSqlite) << true << "500" << "7";
        row(OdbcPostgres) << true << "500.00" << "7.00";
    }
    void readBackAfterPosting()
    {
        QFETCH(bool, keyGiven);
        QFETCH(QString, shown500);
        QFETCH(QString, shown7);
        const auto t = openTable(QStringLiteral("\"Dflt; x\""));
        int id = 0;
        for (const char *amount : {"1", "500.00"}) {
            t->insert();
            if (keyGiven)
                t->fieldByName(QStringLiteral("id")).setAsString(QString::number(++id));
            t->fieldByName(QStringLiteral("amount")).setAsString(QString::fromLatin1(amount));
            t->post();
        }
        QCOMPARE(t->fieldByName(QStringLiteral("id")).asString(), QStringLiteral("2"));
        QCOMPARE(t->fieldByName(QStringLiteral("made")).asString(), QStringLiteral("auto"));
        QCOMPARE(t->fieldByName(QStringLiteral("amount")).asString(), shown500);
        t->edit();
        t->fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("edited"));
        t->fieldByName(QStringLiteral("amount")).setAsString(QStringLiteral("7"));
        t->post();
        QCOMPARE(t->fieldByName(QStringLiteral("amount")).asString(), shown7);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Dflt; x\"")), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("SELECT made FROM \"Dflt; x\" WHERE id = 1")), QStringLiteral("auto"));
        QCOMPARE(scalar(QStringLiteral("SELECT made FROM \"Dflt; x\" WHERE id = 2")), QStringLiteral("edited"));
        t->next();
        QCOMPARE(t->fieldByName(QStringLiteral("id")).asString(), QStringLiteral("1"));
        m_conn.execute(QStringLiteral("DELETE FROM \"Dflt; x\""));
    }

    // Another session's change to a column being changed here is not overwritten; a change to
    // another column goes through, and the row read back shows their change too.
    void lostUpdate_data()
    {
        backendColumn();
        QTest::addColumn<bool>("keyGiven");
        QTest::addColumn<QString>("contested");
        QTest::addColumn<QString>("other");
        row(Sqlite) << false << "made" << "note";
        row(Postgres) << false << "made" << "note";
        // Through ODBC the key is given (without RETURNING a new row is read back by its key) and
        // a varchar is contested: long texts have no equality there.
        row(OdbcSqlite) << true << "note" << "made";
        row(OdbcPostgres) << true << "note" << "made";
    }
    void lostUpdate()
    {
        QFETCH(bool, keyGiven);
        QFETCH(QString, contested);
        QFETCH(QString, other);
        const auto t = openTable(QStringLiteral("\"Dflt; x\""));
        t->insert();
        if (keyGiven)
            t->fieldByName(QStringLiteral("id")).setAsString(QStringLiteral("10"));
        t->post();
        const QString id = t->fieldByName(QStringLiteral("id")).asString();
        QVERIFY(!id.isEmpty());
        DbConnection session;
        openOnBackend(session);
        session.execute(QStringLiteral("UPDATE \"Dflt; x\" SET %1 = 'theirs' WHERE id = %2").arg(contested, id));
        t->edit();
        t->fieldByName(contested).setAsString(QStringLiteral("mine"));
        try {
            t->post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("他で変更されました"));
        }
        QCOMPARE(int(t->state()), int(DbDataset::dsEdit));
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM \"Dflt; x\" WHERE id = %2").arg(contested, id)), QStringLiteral("theirs"));
        t->edit();
        t->fieldByName(other).setAsString(QStringLiteral("n"));
        t->post();
        QCOMPARE(t->fieldByName(contested).asString(), QStringLiteral("theirs"));
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM \"Dflt; x\" WHERE id = %2").arg(other, id)), QStringLiteral("n"));
        m_conn.execute(QStringLiteral("DELETE FROM \"Dflt; x\""));
    }

    // A value that the column cannot take is refused, naming the column and the value, and
    // nothing is written.
    void typedValuesAreRefused_data()
    {
        backendColumn();
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        for (BackendId id : {Sqlite, Postgres, OdbcSqlite, OdbcPostgres}) {
            row(id, "text in date") << "born" << "abc";
            row(id, "date out of range") << "born" << "2021/02/29";
            row(id, "letters in numeric") << "whole" << "12x";
            row(id, "fraction in integer") << "n" << "1.5";
        }
        // Refused by the server, which names the value's place.
        row(Postgres, "letters in numeric(12,2)") << "amount" << "abc";
        row(Postgres, "not an interval") << "span" << "abc";
        row(Postgres, "smallint out of range") << "small" << "99999";
    }
    void typedValuesAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        const auto t = openTable(QStringLiteral("\"Dflt; x\""));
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
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM \"Dflt; x\"")), before);
    }

    // A result whose reading fails part-way (a row past the first chunk cannot be computed) knows
    // it is incomplete: no count, no moving past its rows; the session serves on.
    void fetchFailsPartWay_data()
    {
        backendColumn();
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("fetched"); // rows read before the failure
        const QString overflow = QStringLiteral("SELECT n, CASE WHEN n > 5000 THEN abs(-9223372036854775807 - 1) ELSE n END FROM big ORDER BY n");
        row(Sqlite) << overflow << qint64(5000);
        row(Postgres) << QStringLiteral("SELECT n, 1 / (n - 5001) FROM big ORDER BY n") << qint64(DbDataset::ChunkRows);
        // Not through ODBC: both drivers read the whole result as the statement runs, so the
        // failure comes at open.
    }
    void fetchFailsPartWay()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, fetched);
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(sql);
        q.open();
        QCOMPARE(q.rowsFetched(), DbDataset::ChunkRows);
        QVERIFY(q.canFetchMore());
        QVERIFY_THROWS_EXCEPTION(DbError, q.fetchAll());
        QVERIFY(q.incomplete());
        QVERIFY(!q.canFetchMore());
        QCOMPARE(q.rowsFetched(), fetched);
        try {
            q.recordCount();
            QFAIL("counted");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("件数")), qPrintable(error.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, q.moveTo(fetched));
        q.moveTo(fetched - 1);
        QVERIFY_THROWS_EXCEPTION(DbError, q.next());
        q.open();
        QVERIFY(!q.incomplete());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM big")), QStringLiteral("20000"));
    }

    // Reads run on the connection's own session: a table reached through what the session set
    // (PostgreSQL's search path, a database SQLite attached), its temporary tables and the user's
    // open transaction are seen by the next open.
    void readsSeeTheSession_data()
    {
        backendColumn();
        QTest::addColumn<QString>("reach"); // makes only_here known by its bare name
        const QString schema = QStringLiteral("CREATE SCHEMA \"Side; S\"; CREATE TABLE \"Side; S\".only_here(v int);"
                                              " SET search_path = \"Side; S\", public");
        const QString attached = QStringLiteral("ATTACH ':memory:' AS \"Side; S\"; CREATE TABLE \"Side; S\".only_here(v int)");
        row(Sqlite) << attached;
        row(Postgres) << schema;
        row(OdbcSqlite) << attached;
        row(OdbcPostgres) << schema;
    }
    void readsSeeTheSession()
    {
        QFETCH(QString, reach);
        typed(m_conn, reach);
        const auto t = openTable(QStringLiteral("only_here"));
        QCOMPARE(t->field(0).fieldName(), QStringLiteral("v"));

        typed(m_conn, QStringLiteral("CREATE TEMP TABLE \"Tmp 'x'; y\"(v int); INSERT INTO \"Tmp 'x'; y\" VALUES (7)"));
        QCOMPARE(scalar(QStringLiteral("SELECT v FROM \"Tmp 'x'; y\"")), QStringLiteral("7"));

        typed(m_conn, QStringLiteral("BEGIN; INSERT INTO session VALUES (8)"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM session")), QStringLiteral("2"));
        DbDataset open;
        open.setConnection(&m_conn);
        open.setSql(QStringLiteral("SELECT v FROM session ORDER BY v"));
        open.open();
        typed(m_conn, QStringLiteral("ROLLBACK"));
        QCOMPARE(open.recordCount(), 2); // read before the rollback
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM session")), QStringLiteral("1"));
    }

    // A statement running long or waiting on a lock lets the wait hook run; a cancel from there
    // stops it at once, and the connection serves on.
    void cancelStopsTheStatement_data()
    {
        backendColumn();
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lock"); // run on another connection first, rolled back after
        const QString endless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                               "SELECT count(*) FROM c");
        const QString sleep = QStringLiteral("SELECT pg_sleep(30)");
        const QString update = QStringLiteral("UPDATE session SET v = v");
        for (BackendId id : {Sqlite, OdbcSqlite}) {
            row(id, "open") << true << endless << QString();
            row(id, "execute") << false << endless << QString();
        }
        // Not through the SQLite driver: its cancel does not reach a statement waiting on a lock.
        row(Sqlite, "waiting on a lock") << false << update << QStringLiteral("BEGIN IMMEDIATE");
        for (BackendId id : {Postgres, OdbcPostgres}) {
            row(id, "open") << true << sleep << QString();
            row(id, "execute") << false << sleep << QString();
            row(id, "waiting on a lock") << false << update << QStringLiteral("BEGIN; LOCK TABLE session");
        }
    }
    void cancelStopsTheStatement()
    {
        QFETCH(bool, query);
        QFETCH(QString, sql);
        QFETCH(QString, lock);
        DbConnection locker;
        if (!lock.isEmpty()) {
            openOnBackend(locker);
            locker.executeScript(lock);
        }
        QElapsedTimer clock;
        clock.start();
        {
            const dbtest::CancelWhileWaiting cancelling(m_conn);
            if (query)
                QVERIFY_THROWS_EXCEPTION(DbError, scalar(sql));
            else
                QVERIFY_THROWS_EXCEPTION(DbError, m_conn.execute(sql));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        if (!lock.isEmpty())
            locker.execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(scalar(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    // A result still being read does not hold up a posting on the same connection.
    void readerDoesNotBlockPosting_data()
    {
        eachBackend();
    }
    void readerDoesNotBlockPosting()
    {
        DbDataset reading;
        reading.setConnection(&m_conn);
        reading.setSql(QStringLiteral("SELECT * FROM big"));
        reading.open();
        QVERIFY(reading.canFetchMore());
        const auto t = openTable(QStringLiteral("big"), 1);
        t->edit();
        t->field(1).setAsString(QStringLiteral("changed"));
        t->post();
        QCOMPARE(reading.recordCount(), 20000);
        const QString n = t->field(0).asString();
        QCOMPARE(scalar(QStringLiteral("SELECT t FROM big WHERE n = ") + n), QStringLiteral("changed"));
        m_conn.execute(QStringLiteral("UPDATE big SET t = 'row ' || n WHERE n = ") + n);
    }

    // Closing the connection closes its data sets; a data set with a connection of its own opens
    // it on demand.
    void closingInvalidatesDatasets_data()
    {
        eachBackend();
    }
    void closingInvalidatesDatasets()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT * FROM big"));
        q.open();
        QVERIFY(q.active());
        QVERIFY(q.canFetchMore());
        m_conn.close();
        QVERIFY(!q.active());
        QCOMPARE(q.fieldCount(), 0);
        QVERIFY(!q.canFetchMore());

        m_conn.open();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM big")), QStringLiteral("20000"));

        DbDataset own;
        own.setConnectionString(connectionString(*m_backend));
        own.setSql(QStringLiteral("SELECT count(*) FROM big"));
        own.open();
        QCOMPARE(own.field(0).asString(), QStringLiteral("20000"));
    }
};

QTEST_MAIN(TestDatasetBackends)
#include "test_dataset_backends.moc"
