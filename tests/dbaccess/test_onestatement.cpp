// Statements that the program builds run as one statement on PostgreSQL and SQLite: a text carrying
// a second statement fails before anything of it runs, on every path (open, execute, execSql).
// Only a dataset told that its text is the user's own runs several.
#include "dbtest_support.h"
#include "dbaccess/db_dataset.h"

#include <QTemporaryDir>
#include <QtTest>

// Holds one SQLite connection on a file in a temporary folder and, when a PostgreSQL server is
// available, one on a database the class creates itself; every data-driven case reaches them
// through connection().
class TestOneStatement : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DbConnection m_sqlite;
    DbConnection m_pg;
    // Names the PostgreSQL database that initTestCase creates and cleanupTestCase drops.
    const QString kDb = QStringLiteral("ledgrin_onestatement");

    // Chooses the connection for a data row's kind: "postgres" gets m_pg and any other kind gets
    // m_sqlite; a "postgres" row is marked skipped when no server is reachable.
    DbConnection &connection(const QString &kind)
    {
        if (kind == QLatin1String("postgres") && !dbtest::havePostgres())
            QTest::qSkip("no PostgreSQL test server", __FILE__, __LINE__);
        return kind == QLatin1String("postgres") ? m_pg : m_sqlite;
    }

    // The victim table holds one row with n = 0 before each case.
    static void resetVictim(DbConnection &conn)
    {
        // Goes through executeScript, the path that takes several statements, so both the DELETE
        // and the INSERT run; afterwards victim() reads "1/0".
        conn.executeScript(QStringLiteral("DELETE FROM victim; INSERT INTO victim VALUES (0)"));
    }

    // Reads the table as "count/max", so one row with n = 1 gives "1/1"; for an emptied table the
    // cases expect "0/", with an empty text for the NULL maximum.
    static QString victim(DbConnection &conn)
    {
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT count(*), max(n) FROM victim"));
        q.open();
        return q.field(0).asString() + QLatin1Char('/') + q.field(1).asString();
    }

    // The first three texts hide a DELETE after a semicolon, behind a comment line or after an
    // empty statement, and must be refused. The last two carry only the UPDATE and count as
    // single.
    static void addRows(const char *kind)
    {
        const QString update = QStringLiteral("UPDATE victim SET n = n + 1");
        QTest::addRow("%s: two statements", kind) << kind << update + QStringLiteral("; DELETE FROM victim") << false;
        QTest::addRow("%s: statement after a comment line", kind)
            << kind << update + QStringLiteral(" -- note\n; DELETE FROM victim") << false;
        QTest::addRow("%s: statement after an empty one", kind)
            << kind << update + QStringLiteral("; ; DELETE FROM victim") << false;
        // The DELETE sits inside a line comment here, so only the UPDATE is a statement.
        QTest::addRow("%s: comment after", kind) << kind << update + QStringLiteral("; -- DELETE FROM victim") << true;
        QTest::addRow("%s: empty statements after", kind) << kind << update + QStringLiteral(" ; ; ") << true;
    }

private slots:
    // The victim table is made on both databases; the PostgreSQL side is set up only when a server
    // is present, and otherwise its rows are skipped.
    void initTestCase()
    {
        m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                                     + m_dir.filePath(QStringLiteral("one.db")));
        m_sqlite.open();
        m_sqlite.execute(QStringLiteral("CREATE TABLE victim(n int)"));
        if (dbtest::havePostgres()) {
            dbtest::pgCreateDatabase(kDb);
            m_pg.setConnectionString(dbtest::pgAdoString(kDb));
            m_pg.open();
            m_pg.execute(QStringLiteral("CREATE TABLE victim(n int)"));
        }
    }

    void cleanupTestCase()
    {
        // m_pg is closed even when it was never opened, but the database is dropped only when a
        // server exists.
        m_pg.close();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kDb);
    }

    void builtStatements_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("single");
        addRows("sqlite");
        addRows("postgres");
    }
    // Each row runs through execute, then execSql, then execSql with several statements allowed. A
    // single text must report one changed row, and a refused one must leave "1/0", which shows
    // that the UPDATE before the semicolon did not run either.
    void builtStatements()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(bool, single);
        DbConnection &conn = connection(kind);
        // These are the victim() readings after the UPDATE ran once ("1/1") and after nothing ran
        // ("1/0").
        const QString ran = QStringLiteral("1/1"), untouched = QStringLiteral("1/0");

        resetVictim(conn);
        if (single)
            QCOMPARE(conn.execute(sql), 1);
        else
            QVERIFY_THROWS_EXCEPTION(DbError, conn.execute(sql));
        QCOMPARE(victim(conn), single ? ran : untouched);

        resetVictim(conn);
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(sql);
        if (single)
            QCOMPARE(q.execSql(), 1);
        else
            QVERIFY_THROWS_EXCEPTION(DbError, q.execSql());
        QCOMPARE(victim(conn), single ? ran : untouched);

        // The user's own text runs whole: the DELETE of the two-statement texts empties the table.
        resetVictim(conn);
        // The same dataset and text are reused, now marked as the user's own. Two-statement rows
        // run the UPDATE and then the DELETE, leaving "0/", while single rows still give "1/1".
        q.setSeveralStatements(true);
        q.execSql();
        QCOMPARE(victim(conn), single ? ran : QStringLiteral("0/"));
    }

    void openRefusesASecondStatement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    // Checks the open path in both modes: a query text with a second statement, and a table name
    // carrying one.
    void openRefusesASecondStatement()
    {
        QFETCH(QString, kind);
        DbConnection &conn = connection(kind);
        resetVictim(conn);
        DbDataset q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM victim; DELETE FROM victim"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        QVERIFY(!q.active());
        // The table mode's name goes into the statement as given: a name that is no name fails alone.
        DbDataset t(DbDataset::Table);
        t.setConnection(&conn);
        t.setTableName(QStringLiteral("victim; DELETE FROM victim"));
        QVERIFY_THROWS_EXCEPTION(DbError, t.open());
        // "1/0" after both refusals shows that neither the query path nor the table path ran the
        // DELETE.
        QCOMPARE(victim(conn), QStringLiteral("1/0"));
    }
};

QTEST_MAIN(TestOneStatement)
#include "test_onestatement.moc"
