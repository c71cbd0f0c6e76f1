// Connection strings mapped to backends (with the driver names from the settings file) and named
// parameters rewritten to placeholders.
#include "dbaccess/db_backend.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_sqlparams.h"

#include "common/zu_ini.h"

#include <QTemporaryDir>
#include <QtTest>

// The temporary directory lives as long as the test object, so the settings file written into it
// stays in place for every test function and is removed afterwards.
class TestDbMapping : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        const QString ini = m_dir.filePath(QStringLiteral("Ledgrin.ini"));
        // Only SQL Server gets a driver name in the settings, so the Oracle rows expect the
        // default {Oracle} while the SQL Server row expects {FreeTDS}.
        QVERIFY(Zu_PutIni(ini, QStringLiteral("Providers"), QStringLiteral("SQLServer"), QStringLiteral("FreeTDS")));
        // Runs once before any test function, so the settings are in place before any row is
        // mapped.
        DbConnection::setSettingsFile(ini);
    }

    // An empty odbc column means the backend is not reached through ODBC.
    void mapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("odbc");
        QTest::newRow("sqlite provider") << "Provider=SQLite;Data Source=/tmp/a.db" << "sqlite" << "";
        QTest::newRow("sqlite driver") << "Driver=SQLite3;Data Source=/tmp/a.db" << "sqlite" << "";
        QTest::newRow("postgres anywhere") << "Provider=PostgreSQL.1;Data Source=db:5433;Location=x" << "postgresql" << "";
        // The provider is unknown here, but the data source contains "postgres", so the string
        // still maps to postgresql.
        QTest::newRow("postgres in the source") << "Provider=Foo;Data Source=postgres-host" << "postgresql" << "";
        // Keys are forwarded in upper case and Provider is dropped; the braced value keeps its
        // semicolon, so PWD stays "{a;b}".
        QTest::newRow("msdasql passes pairs on")
            << "Provider=MSDASQL.1;Driver={PostgreSQL Unicode};Server=h;PWD={a;b}" << "odbc"
            << "DRIVER={PostgreSQL Unicode};SERVER=h;PWD={a;b}";
        // An unquoted value ends at the first semicolon, so the password is "p" and the stray "w"
        // does not reach the result.
        QTest::newRow("oracle, default driver")
            << "Provider=OraOLEDB.Oracle.1;User ID=tanaka;Password=p;w;Data Source=salesdb" << "oracle"
            << "Driver={Oracle};DBQ=salesdb;UID=tanaka;PWD=p";
        // A double-quoted value keeps its semicolon and comes out wrapped in braces.
        QTest::newRow("oracle, quoted password")
            << "Provider=MSDAORA;User ID=tanaka;Password=\"p;w\";Data Source=salesdb" << "oracle"
            << "Driver={Oracle};DBQ=salesdb;UID=tanaka;PWD={p;w}";
        QTest::newRow("sql server, driver from settings")
            << "Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=sales;User ID=sa;Password=x" << "sqlserver"
            << "Driver={FreeTDS};Server=srv;Database=sales;UID=sa;PWD=x";
        QTest::newRow("access") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb" << "access"
                                << "Driver={MDBTools};DBQ=/d/a.mdb";
    }
    void mapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, odbc);
        const DbTarget target = DbMapConnectionString(text);
        QCOMPARE(target.key, key);
        QCOMPARE(target.odbc, odbc);
    }

    // The kind follows the backend the string goes to; an ODBC source tells its product by name.
    void kind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<DbKind>("kind");
        // The SQLite provider outweighs "postgres" in the path, unlike the row with the unknown
        // provider below.
        QTest::newRow("sqlite named like postgres") << "Provider=SQLite;Data Source=/tmp/postgres.db" << DbKind::Sqlite;
        QTest::newRow("postgres in the source") << "Provider=Foo;Data Source=postgres-host" << DbKind::Postgre;
        QTest::newRow("odbc to postgres") << "Provider=MSDASQL.1;Driver={PostgreSQL Unicode};Server=h" << DbKind::Postgre;
        QTest::newRow("odbc to sqlite") << "Provider=MSDASQL;Driver=SQLite3;Database=/tmp/a.db" << DbKind::Sqlite;
        QTest::newRow("odbc of any product") << "Provider=MSDASQL;DSN=mariadb" << DbKind::Other;
        QTest::newRow("msdaora") << "Provider=MSDAORA;Data Source=x" << DbKind::Oracle;
        QTest::newRow("native client") << "Provider=SQLNCLI11;Data Source=srv" << DbKind::SqlServer;
        QTest::newRow("ace") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.accdb" << DbKind::Access;
        // These strings still yield Oracle as the kind, although mapping the first one throws (see
        // unmapped).
        QTest::newRow("maps to nothing") << "Provider=Foo.Bar;Data Source=x" << DbKind::Oracle;
        QTest::newRow("empty") << "" << DbKind::Oracle;
    }
    void kind()
    {
        QFETCH(QString, text);
        // The free function and the connection object must agree on every row.
        QTEST(DbKindOf(text), "kind");
        DbConnection connection;
        connection.setConnectionString(text);
        QTEST(connection.kind(), "kind");
    }

    void unmapped()
    {
        try {
            DbMapConnectionString(QStringLiteral("Provider=Foo.Bar;Data Source=x"));
            // Reached only if no exception was thrown.
            QFAIL("mapped");
        } catch (const DbError &error) {
            QCOMPARE(int(error.kind()), int(DbError::Ado));
            QVERIFY(error.message().contains(QStringLiteral("Foo.Bar")));
        }
    }

    void params_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("binds");
        // Names match without regard to case and keep their first spelling. With numbered
        // placeholders, a repeated name reuses its number, so binds has one entry per distinct
        // name: {0, 1}.
        QTest::newRow("numbered, repeated name") << "a = :ID or b = :id and c = :N" << true
            << "a = $1 or b = $1 and c = $2" << QStringList{"ID", "N"} << QList<int>{0, 1};
        // With question marks, each occurrence needs its own bind, so binds lists an index into
        // names for every placeholder: {0, 0, 1}.
        QTest::newRow("question marks, repeated name") << "a = :ID or b = :id and c = :N" << false
            << "a = ? or b = ? and c = ?" << QStringList{"ID", "N"} << QList<int>{0, 0, 1};
        // Names inside quotes, comments and the :: cast stay as they are, leaving only :E.
        QTest::newRow("quotes, comments and casts") << "':A' \":B\" x::int -- :C\n/* :D */ :E" << false
            << "':A' \":B\" x::int -- :C\n/* :D */ ?" << QStringList{"E"} << QList<int>{0};
        // The doubled quote does not end the literal, so :X is still inside it.
        QTest::newRow("doubled quote inside a literal") << "'it''s :X' || :Y" << true << "'it''s :X' || $1"
            << QStringList{"Y"} << QList<int>{0};
        // Non-ASCII letters count as part of a parameter name.
        QTest::newRow("japanese name") << "WHERE 名前 = :名前" << true << "WHERE 名前 = $1" << QStringList{"名前"}
            << QList<int>{0};
    }
    void params()
    {
        QFETCH(QString, sql);
        QFETCH(bool, numbered);
        QFETCH(QString, out);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, binds);
        const DbSqlWithParams r = DbRewriteParams(sql, numbered);
        QCOMPARE(r.sql, out);
        QCOMPARE(r.names, names);
        QCOMPARE(r.binds, binds);
    }
};

QTEST_MAIN(TestDbMapping)
#include "test_dbmapping.moc"
