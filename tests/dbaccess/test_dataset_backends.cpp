// The data-set behaviour that every native backend shares, run once per backend from one source:
// a SQLite file and a database on the PostgreSQL test server.
#include "dbaccess/db_dataset.h"
#include "dbtest_support.h"

#include "common/zu_init.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kDb = QStringLiteral("ledgrin_t_dsbackends");
const char *const kSetup = "CREATE TABLE types(id INTEGER PRIMARY KEY, code VARCHAR(12) UNIQUE, memo TEXT);"
                           "INSERT INTO types VALUES (1, 'a', 'm'), (2, 'b', NULL);"
                           "CREATE TABLE nokey(a INTEGER, b TEXT);"
                           "INSERT INTO nokey VALUES (1, 'x'), (1, 'x'), (2, NULL);";
} // namespace

class TestDatasetBackends : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sqliteFile;
    DbConnection m_conn;

    QString connectionString(const QString &which) const
    {
        if (which == QLatin1String("sqlite"))
            return QStringLiteral("Provider=SQLite;Data Source=") + m_sqliteFile;
        return dbtest::pgAdoString(kDb);
    }

    void backends()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        if (dbtest::havePostgres())
            QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    // Opens m_conn on the backend of the current data row.
    void connect()
    {
        QFETCH(QString, which);
        m_conn.close();
        m_conn.setConnectionString(connectionString(which));
        m_conn.open();
    }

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
        m_sqliteFile = m_dir.filePath(QStringLiteral("t.db"));
        DbConnection create;
        create.setConnectionString(connectionString(QStringLiteral("sqlite")) + QStringLiteral(";FailIfMissing=False"));
        create.open();
        create.executeScript(QString::fromLatin1(kSetup));
        if (dbtest::havePostgres()) {
            dbtest::pgCreateDatabase(kDb);
            DbConnection pg;
            pg.setConnectionString(dbtest::pgAdoString(kDb));
            pg.open();
            pg.executeScript(QString::fromLatin1(kSetup));
        }
    }

    void cleanupTestCase()
    {
        m_conn.close();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kDb);
    }

    // A query result from one table posts by its key, its columns named as in the table; a join
    // (either spelling) or a result from no table cannot be edited.
    void postQueryResult_data()
    {
        backends();
    }
    void postQueryResult()
    {
        connect();
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(QStringLiteral("SELECT id AS k, upper(code) AS u, memo AS note FROM types WHERE id = 1"));
        q.open();
        QVERIFY(q.fieldByName(QStringLiteral("u")).readOnly());
        q.edit();
        q.fieldByName(QStringLiteral("note")).setAsString(QStringLiteral("from a query"));
        q.post();
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM types WHERE id = 1")), QStringLiteral("from a query"));

        for (const char *joined : {"SELECT t.code, n.b FROM types t, nokey n", "SELECT t.code, n.b FROM types t CROSS JOIN nokey n"}) {
            q.setSql(QString::fromLatin1(joined));
            q.open();
            QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
        }
        q.setSql(QStringLiteral("SELECT 1 AS one"));
        q.open();
        QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
    }
};

QTEST_MAIN(TestDatasetBackends)
#include "test_dataset_backends.moc"
