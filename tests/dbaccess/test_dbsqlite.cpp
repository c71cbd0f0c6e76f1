// What only SQLite does, on real files: connecting to a file or failing to, posting by rowid (also
// where columns take its names or have no type), tables without rowid, and the storage class a typed
// value is kept in. What every backend does is in test_dataset_backends.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"
#include "tests/common/filefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {
const QStringList kTables = {"bykey", "dflt", "loose", "nokey", "row id"};
}

class TestDbSqlite : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    DbConnection m_conn;

    QString ado(const QString &file) const { return QStringLiteral("Provider=SQLite;Data Source=") + file; }

    // The single value of a one-row query, read through a dataset of its own.
    QString scalar(const QString &sql)
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(sql);
        q.open();
        return q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString();
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        m_file = m_dir.filePath(QStringLiteral("t.db"));
        DbConnection create;
        create.setConnectionString(ado(m_file) + QStringLiteral(";FailIfMissing=False"));
        create.open();
        create.executeScript(QStringLiteral(
            "CREATE TABLE nokey(a INTEGER, b TEXT);"
            "INSERT INTO nokey VALUES(1,'x'),(1,'x'),(2,NULL);"
            "CREATE TABLE loose(a, b);"
            "INSERT INTO loose VALUES(1,'p'),('1','q'),(1.5,'s');"
            "CREATE TABLE \"row id\"(rowid TEXT, oid TEXT, v TEXT);"
            "INSERT INTO \"row id\" VALUES('a','b','x'),('a','b','x');"
            "CREATE TABLE bykey(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID;"
            "INSERT INTO bykey VALUES('a','x'),('b','y');"
            "CREATE TABLE dflt(id INTEGER PRIMARY KEY, born DATE, whole NUMERIC(10,0), n INTEGER);"));
        m_conn.setConnectionString(ado(m_file));
        m_conn.open();
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing file") << ado(m_dir.filePath(QStringLiteral("none.db"))) << int(DbError::Ole);
        QTest::newRow("no file name") << QStringLiteral("Provider=SQLite") << int(DbError::Ado);
        QTest::newRow("unknown provider") << QStringLiteral("Provider=Foo.Bar;Data Source=x") << int(DbError::Ado);
        QTest::newRow("empty") << QString() << int(DbError::Ado);
    }
    void connectFailures()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        DbConnection conn;
        conn.setConnectionString(text);
        try {
            conn.open();
            QFAIL("connected");
        } catch (const DbError &error) {
            QCOMPARE(int(error.kind()), kind);
            QVERIFY(!error.message().isEmpty());
        }
        QVERIFY(!conn.connected());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.db"))));
    }

    void notADatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("text.db"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        DbConnection conn;
        conn.setConnectionString(ado(path));
        QVERIFY_THROWS_EXCEPTION(DbError, conn.open());
        QVERIFY(!conn.connected());
    }

    DbDataset *openTable(const QString &name)
    {
        auto *t = new DbDataset(DbDataset::Table, this);
        t->setConnection(&m_conn);
        t->setTableName(name);
        t->open();
        return t;
    }

    // A rowid table is posted by rowid: one of two equal rows is changed or deleted, exactly that one.
    void postWithoutKey()
    {
        DbDataset *t = openTable(QStringLiteral("nokey"));
        QSignalSpy errors(t, &DbDataset::postError);
        QCOMPARE(t->fieldCount(), 2); // the rowid is no field
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("y"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(b) FROM (SELECT b FROM nokey WHERE a = 1 ORDER BY rowid)")),
                 QStringLiteral("x,y"));
        t->first();
        t->deleteRecord();
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(b) FROM nokey WHERE a = 1")), QStringLiteral("y"));

        // (2,NULL) is found with its NULL; changed behind the dataset's back, it is not written.
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("z"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT b FROM nokey WHERE a = 2")), QStringLiteral("z"));
        m_conn.execute(QStringLiteral("UPDATE nokey SET b = 'w' WHERE a = 2"));
        t->edit();
        t->fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("v"));
        try {
            t->post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("他で変更されました"));
        }
        QCOMPARE(errors.count(), 1);
        QCOMPARE(int(t->state()), int(DbDataset::dsEdit));
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT b FROM nokey WHERE a = 2")), QStringLiteral("w"));
    }

    // Columns without a type hold 1 and '1' apart; the row is found by rowid, its fetched value as text.
    // A table whose columns take the names rowid and oid is posted by _rowid_.
    void postLooseColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("'1' after 1") << "loose" << 1 << "SELECT group_concat(b) FROM (SELECT b FROM loose ORDER BY rowid)" << "p,new,s";
        QTest::newRow("real") << "loose" << 2 << "SELECT group_concat(b) FROM (SELECT b FROM loose ORDER BY rowid)" << "p,q,new";
        QTest::newRow("rowid taken") << "\"row id\"" << 1 << "SELECT group_concat(v) FROM (SELECT v FROM \"row id\" ORDER BY _rowid_)" << "x,new";
    }
    void postLooseColumns()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        DbDataset *t = openTable(table);
        t->moveTo(row);
        t->edit();
        t->field(0).setAsString(t->field(0).asString()); // unchanged value, compared as fetched
        t->field(t->fieldCount() - 1).setAsString(QStringLiteral("new"));
        t->post();
        QCOMPARE(scalar(check), expected);
        m_conn.executeScript(QStringLiteral("UPDATE loose SET b = 'q' WHERE rowid = 2; UPDATE loose SET b = 's' WHERE rowid = 3"));
    }

    // A WITHOUT ROWID table goes by its key.
    void postWithoutRowid()
    {
        DbDataset *t = openTable(QStringLiteral("bykey"));
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("v")).setAsString(QStringLiteral("z"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(v) FROM bykey")), QStringLiteral("x,z"));
    }

    // A typed value is kept in the storage class of its column's type, as SQLite would convert it.
    void typedValuesAreStored_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed date") << "born" << "2020/02/29" << "2020-02-29text";
        QTest::newRow("numeric") << "whole" << " -12 " << "-12integer";
        QTest::newRow("integer") << "n" << "+7" << "7integer";
    }
    void typedValuesAreStored()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        DbDataset *t = openTable(QStringLiteral("dflt"));
        t->insert();
        t->fieldByName(column).setAsString(text);
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT %1 || typeof(%1) FROM dflt WHERE id = %2").arg(column, t->fieldByName(QStringLiteral("id")).asString())),
                 stored);
        t->deleteRecord();
    }

    void tablesSchema()
    {
        DbDataset schema;
        m_conn.openTablesSchema(schema);
        QStringList names;
        for (schema.first(); !schema.eof(); schema.next())
            names << schema.fieldByName(QStringLiteral("TABLE_NAME")).asString();
        QCOMPARE(names, kTables);
    }

    // A float read keeps its sign, a negative zero too, and the shortest digits that give it back.
    void floatsReadBack_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative zero") << "-0.0" << "-0";
        QTest::newRow("zero") << "0.0" << "0";
        QTest::newRow("a tenth") << "0.1" << "0.1";
        QTest::newRow("negative") << "-2.5e-300" << "-2.5e-300";
    }
    void floatsReadBack()
    {
        QFETCH(QString, literal);
        QFETCH(QString, text);
        QCOMPARE(scalar(QStringLiteral("SELECT ") + literal), text);
        QCOMPARE(std::signbit(text.toDouble()), literal.startsWith(QLatin1Char('-')));
    }

    // Reading a file (its tables listed, a table browsed, a query run) never changes it: the journal
    // mode stays the file's own and not a byte moves. Writing, also while a result is still being
    // read, keeps the file's journal mode.
    void readingLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
        QTest::newRow("WAL") << QStringLiteral("wal");
    }
    void readingLeavesTheFileAlone()
    {
        QFETCH(QString, journal);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("user's.db"));
        {
            DbConnection create;
            create.setConnectionString(ado(file) + QStringLiteral(";FailIfMissing=False"));
            create.open();
            create.executeScript(QStringLiteral("PRAGMA journal_mode=") + journal + QStringLiteral(";"
                "CREATE TABLE big(n INTEGER PRIMARY KEY, t TEXT);"
                "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 20000) "
                "INSERT INTO big SELECT n, 'row ' || n FROM c;"));
        }
        const QByteArray before = QCryptographicHash::hash(FileBytes(file), QCryptographicHash::Md5);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        {
            DbConnection conn;
            conn.setConnectionString(ado(file));
            conn.open();
            DbDataset schema;
            conn.openTablesSchema(schema);
            DbDataset table(DbDataset::Table);
            table.setConnection(&conn);
            table.setTableName(QStringLiteral("big"));
            table.open();
            QVERIFY(table.canFetchMore());
            DbDataset query;
            query.setConnection(&conn);
            query.setSql(QStringLiteral("SELECT count(*) FROM big"));
            query.open();
            QCOMPARE(query.field(0).asString(), QStringLiteral("20000"));
        }
        QCOMPARE(QCryptographicHash::hash(FileBytes(file), QCryptographicHash::Md5), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);

        DbConnection conn;
        conn.setConnectionString(ado(file));
        conn.open();
        DbDataset reading;
        reading.setConnection(&conn);
        reading.setSql(QStringLiteral("SELECT * FROM big"));
        reading.open();
        QVERIFY(reading.canFetchMore());
        QCOMPARE(conn.execute(QStringLiteral("UPDATE big SET t = 'changed' WHERE n = 7")), 1);
        QCOMPARE(reading.recordCount(), 20000);
        DbDataset mode;
        mode.setConnection(&conn);
        mode.setSql(QStringLiteral("PRAGMA journal_mode"));
        mode.open();
        QCOMPARE(mode.field(0).asString(), journal);
    }
};

QTEST_MAIN(TestDbSqlite)
#include "test_dbsqlite.moc"
