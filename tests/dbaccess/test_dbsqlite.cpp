// The data-access layer on real SQLite files: connecting, field facts, fetching in chunks and
// under a row limit, parameters, and posting single rows by rowid, key and fetched values.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QStringList kTables = {"big", "bykey", "dflt", "loose", "nokey", "row id", "seen", "types"};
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
            "CREATE TABLE types(id INTEGER PRIMARY KEY, code VARCHAR(12) UNIQUE, fixed CHAR(3), memo TEXT,"
            " amount NUMERIC(10,2), ratio REAL, born DATE, stamp DATETIME, flag BOOLEAN, data BLOB, big BIGINT);"
            "INSERT INTO types VALUES(1,'a','abc','m',12.5,0.1,'2012-04-01','2012-04-01 13:05:09',1,x'00ff',5);"
            "INSERT INTO types VALUES(2,'b',NULL,NULL,NULL,NULL,NULL,'2012-04-02 00:00:00',0,NULL,NULL);"
            "CREATE TABLE big(n INTEGER PRIMARY KEY, t TEXT);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 20000)"
            " INSERT INTO big SELECT x, 'row ' || x FROM c;"
            "CREATE TABLE nokey(a INTEGER, b TEXT);"
            "INSERT INTO nokey VALUES(1,'x'),(1,'x'),(2,NULL);"
            "CREATE TABLE loose(a, b);"
            "INSERT INTO loose VALUES(1,'p'),('1','q'),(1.5,'s');"
            "CREATE TABLE \"row id\"(rowid TEXT, oid TEXT, v TEXT);"
            "INSERT INTO \"row id\" VALUES('a','b','x'),('a','b','x');"
            "CREATE TABLE bykey(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID;"
            "INSERT INTO bykey VALUES('a','x'),('b','y');"
            "CREATE VIEW seen AS SELECT id, code FROM types;"
            "CREATE TABLE dflt(id INTEGER PRIMARY KEY, made TEXT DEFAULT 'auto', amount NUMERIC(12,2),"
            " born DATE, whole NUMERIC(10,0), n INTEGER);"));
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

    void fieldFacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer key") << "ID" << int(ftInteger) << 0 << 11 << true << "1";
        QTest::newRow("varchar unique") << "code" << int(ftString) << 12 << 12 << true << "a";
        QTest::newRow("char") << "fixed" << int(ftFixedChar) << 3 << 3 << false << "abc";
        QTest::newRow("text") << "memo" << int(ftMemo) << 0 << 10 << false << "m";
        QTest::newRow("numeric") << "amount" << int(ftFMTBcd) << 2 << 11 << false << "12.5";
        QTest::newRow("real") << "ratio" << int(ftFloat) << 0 << 17 << false << "0.1";
        QTest::newRow("date") << "born" << int(ftDate) << 0 << 10 << false << "2012/04/01";
        QTest::newRow("datetime") << "stamp" << int(ftDateTime) << 0 << 19 << false << "2012/04/01 13:05:09";
        QTest::newRow("boolean") << "flag" << int(ftBoolean) << 0 << 5 << false << "True";
        QTest::newRow("blob") << "data" << int(ftBlob) << 0 << 10 << false << QString::fromLatin1("\0\xff", 2);
        QTest::newRow("bigint") << "big" << int(ftLargeint) << 0 << 20 << false << "5";
    }
    void fieldFacts()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(bool, index);
        QFETCH(QString, text);
        DbDataset t(DbDataset::Table);
        t.setConnection(&m_conn);
        t.setTableName(QStringLiteral("types"));
        t.open();
        DbField &f = t.fieldByName(name);
        QCOMPARE(int(f.dataType()), type);
        QCOMPARE(f.size(), size);
        QCOMPARE(f.displayWidth(), width);
        QCOMPARE(f.isIndexField(), index);
        QVERIFY(!f.readOnly());
        if (type == ftBlob)
            QCOMPARE(f.value().toByteArray(), QByteArray("\0\xff", 2));
        else
            QCOMPARE(f.asString(), text);
    }

    void nullsAndMidnight()
    {
        DbDataset t(DbDataset::Table);
        t.setConnection(&m_conn);
        t.setTableName(QStringLiteral("types"));
        t.open();
        t.next();
        QVERIFY(t.fieldByName(QStringLiteral("fixed")).isNull());
        QCOMPARE(t.fieldByName(QStringLiteral("fixed")).asString(), QString());
        QCOMPARE(t.fieldByName(QStringLiteral("stamp")).asString(), QStringLiteral("2012/04/02"));
        QCOMPARE(t.fieldByName(QStringLiteral("flag")).asString(), QStringLiteral("False"));
    }

    void expressionsAreReadOnly()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT count(*) AS n, max(t) AS m FROM big"));
        q.open();
        QCOMPARE(int(q.field(0).dataType()), int(ftLargeint));
        QVERIFY(q.field(0).readOnly());
        QCOMPARE(q.field(0).asString(), QStringLiteral("20000"));
        QCOMPARE(int(q.field(1).dataType()), int(ftString));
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

        DbDataset t(DbDataset::Table);
        t.setConnection(&m_conn);
        t.setTableName(QStringLiteral("big"));
        t.setMaxRecords(100);
        t.open();
        QCOMPARE(t.recordCount(), 100);
        qint64 walked = 0;
        for (t.first(); !t.eof(); t.next())
            ++walked;
        QCOMPARE(walked, 100);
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

    void rowsAffected()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("UPDATE big SET t = t WHERE n <= 3"));
        QCOMPARE(q.execSql(), 3);
    }

    void postByKey()
    {
        DbDataset t(DbDataset::Table);
        t.setConnection(&m_conn);
        t.setTableName(QStringLiteral("types"));
        t.open();
        QSignalSpy changed(&t, &DbDataset::rowChanged), inserted(&t, &DbDataset::rowInserted),
            removed(&t, &DbDataset::rowRemoved);
        t.edit();
        t.fieldByName(QStringLiteral("memo")).setAsString(QStringLiteral("it's new"));
        t.fieldByName(QStringLiteral("stamp")).setAsString(QStringLiteral("2013/05/06 07:08:09"));
        t.fieldByName(QStringLiteral("amount")).clear();
        t.post();
        QCOMPARE(int(t.state()), int(DbDataset::dsBrowse));
        QCOMPARE(t.fieldByName(QStringLiteral("memo")).asString(), QStringLiteral("it's new"));
        QCOMPARE(scalar(QStringLiteral("SELECT memo || '|' || stamp || '|' || ifnull(amount, 'null') FROM types WHERE id = 1")),
                 QStringLiteral("it's new|2013-05-06 07:08:09|null"));

        t.insert();
        t.fieldByName(QStringLiteral("id")).setAsString(QStringLiteral("3"));
        t.fieldByName(QStringLiteral("code")).setAsString(QStringLiteral("c"));
        t.post();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM types")), QStringLiteral("3"));

        // The new row stands where it was inserted, before the row that was current.
        QCOMPARE(t.currentRow(), 0);
        QCOMPARE(t.fieldByName(QStringLiteral("id")).asString(), QStringLiteral("3"));
        t.deleteRecord();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM types")), QStringLiteral("2"));
        QCOMPARE(t.rowsFetched(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 1);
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

    // A WITHOUT ROWID table goes by its key, a view opens without a rowid.
    void postWithoutRowid()
    {
        DbDataset *t = openTable(QStringLiteral("bykey"));
        t->moveTo(1);
        t->edit();
        t->fieldByName(QStringLiteral("v")).setAsString(QStringLiteral("z"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(v) FROM bykey")), QStringLiteral("x,z"));
        DbDataset *v = openTable(QStringLiteral("seen"));
        QCOMPARE(v->fieldCount(), 2);
        QCOMPARE(v->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM types")).toLongLong());
    }

    // The row is read back after posting: the defaults and the rowid of a new row, which can be
    // edited at once, exactly that row.
    void readBackAfterPosting()
    {
        DbDataset *t = openTable(QStringLiteral("dflt"));
        for (const char *amount : {"500.00", "7.25"}) {
            t->insert();
            t->fieldByName(QStringLiteral("amount")).setAsString(QString::fromLatin1(amount));
            t->post();
        }
        QCOMPARE(t->fieldByName(QStringLiteral("made")).asString(), QStringLiteral("auto"));
        QCOMPARE(t->fieldByName(QStringLiteral("id")).asString(), QStringLiteral("2"));
        t->edit();
        t->fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("edited"));
        t->post();
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id || made) FROM dflt")), QStringLiteral("1auto,2edited"));
        t->next();
        QCOMPARE(t->fieldByName(QStringLiteral("amount")).asString(), QStringLiteral("500")); // as SQLite keeps it
    }

    // Another session's change to a column being changed here is not overwritten.
    void lostUpdate()
    {
        DbDataset *t = openTable(QStringLiteral("types"));
        DbConnection other;
        other.setConnectionString(ado(m_file));
        other.open();
        other.execute(QStringLiteral("UPDATE types SET memo = 'theirs' WHERE id = 1"));
        t->edit();
        t->fieldByName(QStringLiteral("memo")).setAsString(QStringLiteral("mine"));
        try {
            t->post();
            QFAIL("posted");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("他で変更されました"));
        }
        t->cancel();
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM types WHERE id = 1")), QStringLiteral("theirs"));
        // A different column goes through, and the row read back shows their change too.
        t->edit();
        t->fieldByName(QStringLiteral("big")).setAsString(QStringLiteral("6"));
        t->post();
        QCOMPARE(t->fieldByName(QStringLiteral("memo")).asString(), QStringLiteral("theirs"));
    }

    void typedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("text in date") << "born" << "abc" << "";
        QTest::newRow("date out of range") << "born" << "2021/02/29" << "";
        QTest::newRow("typed date") << "born" << "2020/02/29" << "2020-02-29";
        QTest::newRow("letters in numeric") << "whole" << "12x" << "";
        QTest::newRow("numeric") << "whole" << " -12 " << "-12";
        QTest::newRow("fraction in integer") << "n" << "1.5" << "";
        QTest::newRow("integer") << "n" << "+7" << "7";
    }
    void typedValuesAreChecked()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        DbDataset *t = openTable(QStringLiteral("dflt"));
        const QString before = scalar(QStringLiteral("SELECT count(*) FROM dflt"));
        t->insert();
        t->fieldByName(column).setAsString(text);
        if (stored.isEmpty()) {
            try {
                t->post();
                QFAIL("posted");
            } catch (const DbError &error) {
                QVERIFY2(error.message().contains(column) && error.message().contains(QLatin1Char('"') + text + QLatin1Char('"')),
                         qPrintable(error.message()));
            }
            t->cancel();
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM dflt")), before);
        } else {
            t->post();
            QCOMPARE(scalar(QStringLiteral("SELECT %1 || typeof(%1) FROM dflt WHERE id = %2").arg(column, t->fieldByName(QStringLiteral("id")).asString())),
                     stored + (column == QLatin1String("born") ? QStringLiteral("text") : QStringLiteral("integer")));
            t->deleteRecord();
        }
    }

    // A result whose reading fails part-way knows it is incomplete: no count, no moving past its rows.
    void fetchFailsPartWay()
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT n, CASE WHEN n > 5000 THEN abs(-9223372036854775807 - 1) ELSE n END FROM big ORDER BY n"));
        q.open();
        QCOMPARE(q.rowsFetched(), DbDataset::ChunkRows);
        QVERIFY_THROWS_EXCEPTION(DbError, q.fetchAll());
        QVERIFY(q.incomplete());
        QVERIFY(!q.canFetchMore());
        QCOMPARE(q.rowsFetched(), 5000);
        try {
            q.recordCount();
            QFAIL("counted");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("件数")), qPrintable(error.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, q.moveTo(5000));
        q.moveTo(4999);
        QVERIFY_THROWS_EXCEPTION(DbError, q.next());
        q.open();
        QVERIFY(!q.incomplete());
    }

    // A result still being read (on the reading connection) does not hold up a posting.
    void readerDoesNotBlockPosting()
    {
        DbDataset reading;
        reading.setConnection(&m_conn);
        reading.setSql(QStringLiteral("SELECT * FROM big"));
        reading.open();
        QVERIFY(reading.canFetchMore());
        DbDataset t(DbDataset::Table);
        t.setConnection(&m_conn);
        t.setTableName(QStringLiteral("big"));
        t.setMaxRecords(1);
        t.open();
        t.edit();
        t.field(1).setAsString(QStringLiteral("changed"));
        t.post();
        QCOMPARE(reading.recordCount(), 20000);
        QCOMPARE(scalar(QStringLiteral("SELECT t FROM big WHERE n = 1")), QStringLiteral("changed"));
    }

    // Where only the main connection sees the data (its temporary tables, the user's open
    // transaction) an open reads there.
    void readsSeeTheSession()
    {
        DbConnection conn;
        conn.setConnectionString(ado(m_file));
        conn.open();
        const auto typed = [&conn](const QString &sql) {
            DbDataset q;
            q.setConnection(&conn);
            q.setSeveralStatements(true);
            q.setSql(sql);
            q.execSql();
        };
        const auto count = [&conn](const QString &sql) {
            DbDataset q;
            q.setConnection(&conn);
            q.setSql(sql);
            q.open();
            return q.field(0).asString();
        };
        typed(QStringLiteral("CREATE TEMP TABLE \"Tmp 'x'; y\"(v); INSERT INTO \"Tmp 'x'; y\" VALUES (7)"));
        QCOMPARE(count(QStringLiteral("SELECT v FROM \"Tmp 'x'; y\"")), QStringLiteral("7"));
        typed(QStringLiteral("BEGIN; INSERT INTO nokey VALUES (9, 'in the transaction')"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM nokey WHERE a = 9")), QStringLiteral("1"));
        typed(QStringLiteral("ROLLBACK"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM nokey WHERE a = 9")), QStringLiteral("0"));
    }

    // A statement running long or waiting on a lock lets the wait hook run; a cancel from there
    // interrupts it, and the connection serves on.
    void cancelStopsTheStatement_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("sql");
        const QString endless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                               "SELECT count(*) FROM c");
        QTest::newRow("open") << true << endless;
        QTest::newRow("execute") << false << endless;
        QTest::newRow("waiting on a lock") << false << QStringLiteral("UPDATE nokey SET b = b");
    }

    void cancelStopsTheStatement()
    {
        QFETCH(bool, query);
        QFETCH(QString, sql);
        DbConnection locker;
        locker.setConnectionString(ado(m_file));
        locker.open();
        locker.execute(QStringLiteral("BEGIN IMMEDIATE"));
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
        locker.execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(scalar(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    void closingInvalidatesDatasets()
    {
        DbConnection conn;
        conn.setConnectionString(ado(m_file));
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM big"));
        q.open();
        QVERIFY(q.active());
        conn.close();
        QVERIFY(!q.active());
        QCOMPARE(q.fieldCount(), 0);
        QVERIFY(!q.canFetchMore());
        QStringList names = (conn.open(), conn.getTableNames(false));
        QCOMPARE(names, kTables);

        // A dataset with a connection of its own opens it on demand.
        DbDataset own;
        own.setConnectionString(ado(m_file));
        own.setSql(QStringLiteral("SELECT count(*) FROM big"));
        own.open();
        QCOMPARE(own.field(0).asString(), QStringLiteral("20000"));
    }

    void tablesSchema()
    {
        DbDataset schema;
        m_conn.openTablesSchema(schema);
        QStringList names;
        for (schema.first(); !schema.eof(); schema.next())
            names << schema.fieldByName(QStringLiteral("TABLE_NAME")).asString();
        QCOMPARE(names, kTables);
        QVERIFY(m_conn.version().startsWith(QStringLiteral("SQLite 3.")));
    }
};

QTEST_MAIN(TestDbSqlite)
#include "test_dbsqlite.moc"
