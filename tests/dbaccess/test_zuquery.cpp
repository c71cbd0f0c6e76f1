// The query runner: results, rows affected, messages by debug mode, parameter typing and the
// empty-value rules by kind tag (Oracle and SQL Server through a scripted stand-in), the Oracle
// table drop, and the copy run's calling order on the real PostgreSQL server.
#include "dbaccess/zu_query.h"
#include "dbtest_support.h"
#include "scripted_backend.h"

#include "common/zu_init.h"
#include "common/zu_msg.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Database name that copyRunOnPostgres creates on the PostgreSQL server at its start and drops at
// its end.
const QString kDb = QStringLiteral("ledgrin_t_zuquery");
// Oracle connection text; emptyValues, execFailureByOption and dropOracleTable expect calls made
// through it to show up in m_oracle's log, and emptyValues chooses the script by comparing against
// this exact string.
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb");
const QString kSqlServer = QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=sales");

// Debug mode for the span of one test.
struct DebugMode {
    // Saves the global before overwriting it, so the destructor restores it even when a failed
    // QVERIFY returns from the test early; the int is narrowed to uint16.
    explicit DebugMode(int mode) : m_old(GVemraComWrk_Debug_Mode) { GVemraComWrk_Debug_Mode = std::uint16_t(mode); }
    ~DebugMode() { GVemraComWrk_Debug_Mode = m_old; }
    std::uint16_t m_old;
};
} // namespace

class TestZuQuery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DbConnection m_sqlite;
    // Scripts handed to the scripted backends: tests add answers and failures to them and read
    // back the log of calls they record.
    std::shared_ptr<Script> m_oracle = std::make_shared<Script>();
    std::shared_ptr<Script> m_sqlServer = std::make_shared<Script>();

private slots:
    void initTestCase()
    {
        // The date and number texts checked below, such as "2012/04/01 13:05:09", assume the
        // default format settings.
        FormatSettings = Zu_DefaultFormatSettings();
        // Registered before any connection opens with the Oracle or SQL Server text, so that those
        // opens run against the two scripts.
        registerScriptedBackend(QStringLiteral("oracle"), m_oracle);
        registerScriptedBackend(QStringLiteral("sqlserver"), m_sqlServer);
        // FailIfMissing=False lets open create q.db inside the temporary directory.
        m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                                     + m_dir.filePath(QStringLiteral("q.db")));
        m_sqlite.open();
        // Ids 1 to 4 are needed by execAndOpen, whose UPDATE matches exactly ids 1 to 3.
        m_sqlite.executeScript(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                                              "INSERT INTO t VALUES (1,'a'),(2,'b'),(3,'c'),(4,'d');"));
    }

    void execAndOpen()
    {
        DbDataset q;
        q.setConnection(&m_sqlite);
        // The column is "name" but the lookup uses "NAME", so the check passes only if field
        // lookup ignores case.
        QVERIFY(Zu_QueryOpenADO(q, QStringLiteral("SELECT name FROM t ORDER BY id")));
        QVERIFY(q.active());
        QCOMPARE(q.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("a"));

        // Sentinel value: an empty statement must return true without writing the rows-affected
        // global, so the global still reads 77 afterwards.
        GVemraComWrk_QueryExRet = 77;
        QVERIFY(Zu_QueryExecADO(q, QString()));
        QCOMPARE(GVemraComWrk_QueryExRet, 77);
        QVERIFY(q.active()); // an empty statement leaves the query alone

        // Rows affected is 3 because ids 1, 2 and 3 match id <= 3; after an exec the dataset is
        // neither active nor prepared.
        QVERIFY(Zu_QueryExecADO(q, QStringLiteral("UPDATE t SET name = name || '!' WHERE id <= 3")));
        QCOMPARE(GVemraComWrk_QueryExRet, 3);
        QVERIFY(!q.active());
        QVERIFY(!q.prepared());
    }

    void messagesByDebugMode_data()
    {
        QTest::addColumn<int>("mode");
        // routine 0 opens, 1 executes with the check, and 2 executes without it.
        QTest::addColumn<int>("routine");
        QTest::addColumn<QStringList>("boxes");
        const QString error = QStringLiteral("near \"SELEC\": syntax error");
        QTest::newRow("open, debug 0") << 0 << 0 << QStringList();
        QTest::newRow("exec, debug 0") << 0 << 1 << QStringList();
        // In debug 1 the open's message adds CRLF and the statement after the error text, exec
        // shows only the error, and the no-check exec shows nothing; debug 0 shows nothing for
        // either routine.
        QTest::newRow("open, debug 1") << 1 << 0 << QStringList{error + QStringLiteral("\r\nSELEC 1")};
        QTest::newRow("exec, debug 1") << 1 << 1 << QStringList{error};
        QTest::newRow("no-check exec, debug 1") << 1 << 2 << QStringList();
    }
    void messagesByDebugMode()
    {
        QFETCH(int, mode);
        QFETCH(int, routine);
        QFETCH(QStringList, boxes);
        DebugMode debug(mode);
        DbDataset q;
        q.setConnection(&m_sqlite);
        bool result = true;
        // The message texts shown while the lambda runs, compared as a whole list with the
        // expected boxes.
        const QStringList shown = dbtest::reported([&] {
            const QString sql = QStringLiteral("SELEC 1");
            result = routine == 0 ? Zu_QueryOpenADO(q, sql)
                   : routine == 1 ? Zu_QueryExecADO(q, sql)
                                  : Zu_QueryExecNoCheckADO(q, sql);
        });
        // SELEC is not a statement, so every row fails and the dataset stays closed.
        QVERIFY(!result);
        QVERIFY(!q.active());
        QCOMPARE(shown, boxes);
    }

    void kindTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tag");
        // Tag 1 is PostgreSQL (even through ODBC with a PostgreSQL DSN), 2 is SQL Server, 3 is
        // Access through ACE or Jet, and 0 covers both Oracle providers and SQLite; the SQLite
        // row's path contains "post" but still yields 0.
        QTest::newRow("postgres") << "Provider=PostgreSQL;Data Source=h" << 1;
        QTest::newRow("sql server") << kSqlServer << 2;
        QTest::newRow("access") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/Access/a.accdb" << 3;
        QTest::newRow("access through jet") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb" << 3;
        QTest::newRow("msdaora") << "Provider=MSDAORA;Data Source=x" << 0;
        QTest::newRow("oraoledb") << kOracle << 0;
        QTest::newRow("sqlite") << "Provider=SQLite;Data Source=/tmp/post.db" << 0;
        QTest::newRow("odbc to postgres") << "Provider=MSDASQL;DSN=PostgreSQL35W" << 1;
    }
    void kindTag()
    {
        QFETCH(QString, text);
        QFETCH(int, tag);
        DbDataset q;
        q.setConnectionString(text);
        // With empty SQL and an empty parameter list the call still returns true and sets the tag
        // from the connection text alone.
        QVERIFY(Zu_QueryOpenADO2A(q, QString(), QString()));
        QCOMPARE(q.tag(), tag);
    }

    void parameterTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fieldType");
        QTest::newRow("INTEGER") << "INTEGER" << int(ftInteger);
        QTest::newRow("INT") << "INT" << int(ftInteger);
        QTest::newRow("TIMESTAMP(6)") << "TIMESTAMP(6)" << int(ftDateTime);
        QTest::newRow("DATE") << "DATE" << int(ftDateTime);
        QTest::newRow("VARCHAR2") << "VARCHAR2" << int(ftString);
        // NUMBER and CURRENCY both map to ftCurrency, and TIMESTAMP(6) maps to ftDateTime despite
        // its precision.
        QTest::newRow("NUMBER") << "NUMBER" << int(ftCurrency);
        QTest::newRow("CURRENCY") << "CURRENCY" << int(ftCurrency);
    }
    void parameterTypes()
    {
        QFETCH(QString, type);
        QFETCH(int, fieldType);
        DbDataset q;
        q.setConnection(&m_sqlite);
        // The list has a space after the comma; ID still comes out as ftInteger.
        QVERIFY(Zu_QueryOpenADO2A(q, QStringLiteral("INSERT INTO t VALUES (:ID, :V)"),
                                  QStringLiteral("ID:INT, V:") + type));
        QCOMPARE(int(q.paramByName(QStringLiteral("V")).dataType()), fieldType);
        QCOMPARE(int(q.paramByName(QStringLiteral("ID")).dataType()), int(ftInteger));
        // The INSERT is prepared with typed parameters but leaves no active result.
        QVERIFY(!q.active());
    }

    // A parameter that is not in the statement fails the preparation.
    void unknownParameter()
    {
        DebugMode debug(1);
        DbDataset q;
        q.setConnection(&m_sqlite);
        bool result = true;
        const QStringList shown = dbtest::reported(
            [&] { result = Zu_QueryOpenADO2A(q, QStringLiteral("DELETE FROM t WHERE id = :ID"), QStringLiteral("IDX:INT")); });
        QVERIFY(!result);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains(QStringLiteral("IDX")));
    }

    void emptyValues_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("null");
        // null tells whether the second parameter reaches the backend as null; text holds its
        // bytes when it is not null.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("oracle NUMBER empty") << kOracle << "NUMBER" << "" << true << QByteArray();
        // On Oracle an empty VARCHAR2 stays an empty text, whereas an empty SQL Server CHAR below
        // becomes null.
        QTest::newRow("oracle VARCHAR2 empty") << kOracle << "VARCHAR2" << "" << false << QByteArray("");
        QTest::newRow("oracle DATE empty") << kOracle << "DATE" << "" << true << QByteArray();
        // "--NULL NULL--" forces null even for a text type, and "--NULLstrNULL--" forces an empty
        // text even for NUMBER.
        QTest::newRow("oracle null mark") << kOracle << "VARCHAR2" << "--NULL NULL--" << true << QByteArray();
        QTest::newRow("oracle empty-text mark") << kOracle << "NUMBER" << "--NULLstrNULL--" << false << QByteArray("");
        // All eight decimals reach the backend unchanged.
        QTest::newRow("oracle NUMBER keeps digits") << kOracle << "NUMBER" << "12.34567891" << false << QByteArray("12.34567891");
        QTest::newRow("sql server INT empty") << kSqlServer << "INT" << "" << true << QByteArray();
        QTest::newRow("sql server CHAR empty") << kSqlServer << "CHAR" << "" << true << QByteArray();
        QTest::newRow("sql server CURRENCY empty") << kSqlServer << "CURRENCY" << "" << true << QByteArray();
        // A SQL Server DATE is rewritten from "2012/4/1" to "2012-04-01 00:00:00".
        QTest::newRow("sql server DATE") << kSqlServer << "DATE" << "2012/4/1" << false << QByteArray("2012-04-01 00:00:00");
    }
    // Each case runs after a row that set the parameter to 5: an empty value never repeats it.
    void emptyValues()
    {
        QFETCH(QString, connection);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(bool, null);
        QFETCH(QByteArray, text);
        // Any connection text other than kOracle uses the SQL Server script.
        Script &script = connection == kOracle ? *m_oracle : *m_sqlServer;
        DbConnection conn;
        conn.setConnectionString(connection);
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        QVERIFY(Zu_QueryOpenADO2A(q, QStringLiteral("INSERT INTO T (K, V) VALUES (:K, :V)"), QStringLiteral("K:INT,V:") + type));
        const QStringList keys{QStringLiteral("K"), QStringLiteral("V")};
        // The first row sets V to 5 so that the second row can show an empty value is not sent as
        // the previous 5; the trailing 0 is the option that execFailureByOption varies.
        QVERIFY(Zu_QueryExecAdo2(q, keys, {QStringLiteral("1"), QStringLiteral("5")}, 0));
        QVERIFY(Zu_QueryExecAdo2(q, keys, {QStringLiteral("2"), value}, 0));
        // The log is not cleared between cases, so last() is the second exec of this case.
        const ScriptedCall &call = script.log.last();
        // The named placeholders reach the backend as positional question marks.
        QCOMPARE(call.sql, QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"));
        QCOMPARE(call.params.size(), std::size_t(2));
        QCOMPARE(call.params[1].null, null);
        QCOMPARE(call.params[1].text, text);
        QCOMPARE(GVemraComWrk_QueryExRet, 1);
    }

    void execFailureByOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("boxes");
        // With option 0 a failed exec shows one message, with option 1 none; both return false.
        QTest::newRow("option 0") << 0 << 1;
        QTest::newRow("option 1") << 1 << 0;
    }
    void execFailureByOption()
    {
        QFETCH(int, option);
        QFETCH(int, boxes);
        DebugMode debug(1);
        DbConnection conn;
        conn.setConnectionString(kOracle);
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        const QString sql = QStringLiteral("INSERT INTO DUP VALUES (?)");
        // The failure is keyed by the question-mark form, which is the text the backend receives.
        m_oracle->failures.insert(sql, QStringLiteral("ORA-00001: unique constraint violated"));
        QVERIFY(Zu_QueryOpenADO2A(q, QStringLiteral("INSERT INTO DUP VALUES (:K)"), QStringLiteral("K:INT")));
        bool result = true;
        const QStringList shown = dbtest::reported(
            [&] { result = Zu_QueryExecAdo2(q, {QStringLiteral("K")}, {QStringLiteral("1")}, option); });
        // Removed before the checks, so a failing check cannot leave the failure behind for the
        // next case.
        m_oracle->failures.remove(sql);
        QVERIFY(!result);
        QCOMPARE(shown.size(), boxes);
    }

    void dropOracleTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("statements");
        // The name goes into the catalog query as a quoted literal with its quote doubled, and
        // into DROP TABLE as a double-quoted identifier that keeps its case and spaces.
        const QString select = QStringLiteral("SELECT TABLE_NAME FROM USER_CATALOG WHERE TABLE_NAME = ");
        QTest::newRow("exists, mixed case") << "Sales O'Data" << true
            << QStringList{select + "'Sales O''Data'", "DROP TABLE \"Sales O'Data\""};
        QTest::newRow("missing") << "NONE" << false << QStringList{select + "'NONE'"};
    }
    void dropOracleTable()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QStringList, statements);
        // Cleared so the comparison covers only this test's statements.
        m_oracle->log.clear();
        const QString select = statements.first();
        // The catalog answer has a TABLE_NAME column and one row only when the table exists; with
        // no row, no DROP is sent and the call still returns true.
        m_oracle->answers.insert(select, {{QStringLiteral("TABLE_NAME")}, exists ? QList<QStringList>{{name}} : QList<QStringList>{}});
        DbConnection conn;
        conn.setConnectionString(kOracle);
        conn.open();
        DbDataset q;
        q.setConnection(&conn);
        QVERIFY(Zu_DropTableOraNoCheckADO(q, name));
        QStringList run;
        for (const ScriptedCall &call : m_oracle->log)
            run << call.sql;
        QCOMPARE(run, statements);
        m_oracle->answers.clear();
        QVERIFY(!Zu_DropTableOraNoCheckADO(q, name)); // the catalog query fails
    }

    // The copy run's order on a real server: prepare once, then one call per row.
    void copyRunOnPostgres()
    {
        if (!dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        dbtest::pgCreateDatabase(kDb);
        {
            DbConnection conn;
            conn.setConnectionString(dbtest::pgAdoString(kDb));
            conn.open();
            conn.execute(QStringLiteral("CREATE TABLE dest(k int, amount numeric(20,8), note varchar(10), d timestamp)"));
            DbDataset q;
            q.setConnection(&conn);
            QVERIFY(Zu_QueryOpenADO2A(q, QStringLiteral("INSERT INTO dest VALUES (:K, :AMOUNT, :NOTE, :D)"),
                                      QStringLiteral("K:INT,AMOUNT:NUMBER,NOTE:VARCHAR,D:DATE")));
            // The dataset gets the PostgreSQL kind tag from the connection.
            QCOMPARE(q.tag(), 1);
            const QStringList keys{"K", "AMOUNT", "NOTE", "D"};
            // 123456789012.12345678 has 12 integer and 8 decimal digits, filling numeric(20,8)
            // exactly, so it has to come back as the same text; the date in slash form comes back
            // unchanged too.
            QVERIFY(Zu_QueryExecAdo2(q, keys, {"1", "123456789012.12345678", "x", "2012/04/01 13:05:09"}, 0));
            // On PostgreSQL empty values for numeric, varchar and timestamp are all stored as
            // null, as the checks after the reopen show.
            QVERIFY(Zu_QueryExecAdo2(q, keys, {"2", "", "", ""}, 0));
            QVERIFY(Zu_QueryOpenADO(q, QStringLiteral("SELECT k, amount, note, d FROM dest ORDER BY k")));
            QCOMPARE(q.fieldByName("amount").asString(), QStringLiteral("123456789012.12345678"));
            QCOMPARE(q.fieldByName("d").asString(), QStringLiteral("2012/04/01 13:05:09"));
            q.next();
            QVERIFY(q.fieldByName("amount").isNull());
            QVERIFY(q.fieldByName("note").isNull());
            QVERIFY(q.fieldByName("d").isNull());
        }
        // Runs after the block, once its connection and dataset are destroyed.
        dbtest::pgDropDatabase(kDb);
    }
};

QTEST_MAIN(TestZuQuery)
#include "test_zuquery.moc"
