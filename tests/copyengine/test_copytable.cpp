// Making a copy's destination table: the statement per destination kind, live between PostgreSQL
// databases and SQLite files, and Oracle through the scripted stand-in, which checks the exact
// statements sent on both connections and their order.
#include "copyengine/copytable.h"
#include "tests/dbaccess/dbtest_support.h"
#include "tests/dbaccess/scripted_backend.h"
#include "tests/common/reportrecorder.h"

#include "common/zu_init.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_dataset.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests CopyCreateTableSql and CreateCopyTable. The first is tested by comparing the generated
// CREATE TABLE text for pairs of source and destination kinds, the second by running it against
// open connections. A SQLite file in a temporary directory is always opened. Two PostgreSQL
// databases are created only when dbtest::havePostgres() reports a server, and the live cases skip
// otherwise. Oracle connections go through a scripted backend whose shared Script answers or fails
// each statement by its exact SQL text and logs every call, so the Oracle cases compare the whole
// sequence sent. Helpers turn compact "name|type|digits|decimals" strings into structure rows and
// back, so each expected column fits on one line.
const QString kSourceDb = QStringLiteral("ledgrin_t_copytable_a");
const QString kDestDb = QStringLiteral("ledgrin_t_copytable_b");
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb");
const QString kNoStructure = QStringLiteral("*E:先に表情報を取得の事");

// Structure rows from "name|type|digits|decimals".
QList<TStructureRow> rowsOf(const QStringList &specs)
{
    // cells.value(i) yields an empty string for a missing cell, so "SAL|NUMBER||" and "SAL|NUMBER"
    // give the same row with empty digits and decimals; an empty first cell is how the test data
    // writes a row without a name.
    QList<TStructureRow> rows;
    for (const QString &spec : specs) {
        const QStringList cells = spec.split(QLatin1Char('|'));
        TStructureRow row;
        row[CnsRetuItemName] = cells.value(0);
        row[CnsRetuKata] = cells.value(1);
        row[CnsRetuKeta] = cells.value(2);
        row[CnsRetuDecimal] = cells.value(3);
        rows << row;
    }
    return rows;
}

// Rows as "name|type|digits|decimals", the way a structure reading shows them.
QStringList specsOf(const QList<TStructureRow> &rows)
{
    QStringList specs;
    // Joined in the same order rowsOf splits, so a structure read back from a live table compares
    // directly with a list of specs written in the data functions.
    for (const TStructureRow &row : rows)
        specs << QStringList{row[CnsRetuItemName], row[CnsRetuKata], row[CnsRetuKeta], row[CnsRetuDecimal]}.join('|');
    return specs;
}

// Flattens the script's log to the SQL text of each call, in the order the calls arrived, across
// both Oracle connections, which is what the Oracle cases compare against.
QStringList statements(const Script &script)
{
    QStringList sql;
    for (const ScriptedCall &call : script.log)
        sql << call.sql;
    return sql;
}

// Rebuilds the index query character for character, double blank before WHERE included, because
// the script matches answers and failures on the whole SQL string; the literal comes already
// quoted by the caller, e.g. 'IT''S'.
QString oracleKeySql(const QString &literal)
{
    return QStringLiteral("SELECT A.INDEX_NAME,A.COLUMN_NAME,A.COLUMN_POSITION,A.DESCEND,B.CONSTRAINT_TYPE FROM USER_IND_COLUMNS A "
                          "LEFT JOIN User_Constraints B ON A.INDEX_NAME = B.CONSTRAINT_NAME AND A.TABLE_NAME = B.TABLE_NAME  "
                          "WHERE A.TABLE_NAME = ")
        + literal + QStringLiteral(" ORDER BY A.INDEX_NAME,A.COLUMN_POSITION");
}

// Same exact-text rule as the key query; the caller supplies the quoted literal, so each test row
// controls how the table name is written.
QString oracleCatalogSql(const QString &literal)
{
    return QStringLiteral("SELECT TABLE_NAME FROM USER_CATALOG WHERE TABLE_NAME = ") + literal;
}

// The first column of every row of a statement's result.
QStringList firstColumn(DbConnection &connect, const QString &sql)
{
    // Walks with first/eof/next so a result with no rows gives an empty list, which createFailure
    // relies on to show that a table is absent.
    DbDataset query(DbDataset::Query);
    query.setConnection(&connect);
    query.addSql(sql);
    query.open();
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.field(0).asString();
    return values;
}

} // namespace

// Connections are members so initTestCase opens them once and every slot reuses them; the two
// PostgreSQL members stay unopened when no server is available, and m_pgSource.connected() is what
// the other slots test.
class TestCopyTable : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DbConnection m_sqlite;
    DbConnection m_pgSource;
    DbConnection m_pgDest;
    // The same object is registered with the backend in initTestCase, so answers written here
    // reach the Oracle connections and their calls land in this log.
    std::shared_ptr<Script> m_oracleScript = std::make_shared<Script>();
    // Both Oracle connections use one connection string and so share one Script, which interleaves
    // source and destination statements in a single ordered log.
    DbConnection m_oracleSource;
    DbConnection m_oracleDest;

    // QSKIP ends the current test function at once, so callers place this before touching any
    // PostgreSQL connection; only the source connection is checked.
    void requirePostgres()
    {
        if (!m_pgSource.connected())
            QSKIP("LEDGRIN_PG_HOST is not set");
    }

    // Maps the names used in the data tables to members; any name other than "sqlite" and "pg
    // source" falls through to m_pgDest.
    DbConnection &connectionOf(const QString &name)
    {
        if (name == QLatin1String("sqlite"))
            return m_sqlite;
        return name == QLatin1String("pg source") ? m_pgSource : m_pgDest;
    }

private slots:
    void initTestCase()
    {
        // The global FormatSettings are set to the defaults before any connection is opened or any
        // value read.
        FormatSettings = Zu_DefaultFormatSettings();
        // Registration comes before the two opens below, so both Oracle connections are served by
        // m_oracleScript.
        registerScriptedBackend(QStringLiteral("oracle"), m_oracleScript);
        m_oracleSource.setConnectionString(kOracle);
        m_oracleSource.open();
        m_oracleDest.setConnectionString(kOracle);
        m_oracleDest.open();

        // FailIfMissing=False lets the file be created inside the temporary directory, which goes
        // away with the test object.
        m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                                     + m_dir.filePath(QStringLiteral("c.db")));
        m_sqlite.open();
        m_sqlite.executeScript(QStringLiteral(
            // A composite key whose order is neither the columns' nor the names'; a hostile name.
            "CREATE TABLE \"memo \"\"x\"\"; y\"(code TEXT, seq INTEGER, \"MixedCase\" VARCHAR(10), amount NUMERIC(10,2),"
            " plain NUMERIC, born DATE, stamp DATETIME, pic BLOB, n REAL, PRIMARY KEY (seq, code));"));

        // Without a server the PostgreSQL members stay closed, which requirePostgres and
        // cleanupTestCase detect through m_pgSource.connected().
        if (!dbtest::havePostgres())
            return;
        dbtest::pgCreateDatabase(kSourceDb);
        dbtest::pgCreateDatabase(kDestDb);
        m_pgSource.setConnectionString(dbtest::pgAdoString(kSourceDb));
        m_pgSource.open();
        m_pgDest.setConnectionString(dbtest::pgAdoString(kDestDb));
        m_pgDest.open();
        // The source gets a table with a spaced name and a key in neither column order (line_no
        // before "Order No"), plus an enum type and a table using it, which exist only in the
        // source database, for createFailure.
        m_pgSource.executeScript(QStringLiteral(
            "CREATE TABLE \"order line\"(item varchar(30), \"Order No\" int, line_no int, amount numeric(12,3),"
            " big numeric(38,0), at timestamp, born date, note text, data bytea, flag boolean,"
            " PRIMARY KEY (line_no, \"Order No\"));"
            "CREATE TYPE mood AS ENUM ('sad', 'happy');"
            "CREATE TABLE feeling(id int PRIMARY KEY, m mood);"));
    }

    void cleanupTestCase()
    {
        // Nothing to drop when the databases were never created.
        if (!m_pgSource.connected())
            return;
        // Sessions are closed before the drops, since PostgreSQL refuses to drop a database that
        // still has connections.
        m_pgSource.close();
        m_pgDest.close();
        dbtest::pgDropDatabase(kSourceDb);
        dbtest::pgDropDatabase(kDestDb);
    }

    // Each row gives source kind, destination kind, table, structure specs, key columns, key name
    // and the exact statement expected; an empty expected statement means nothing is built.
    void createTableSql_data()
    {
        QTest::addColumn<int>("sourceKind");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("sql");
        // Kinds travel as int through the QTest columns and are cast back to DbKind in
        // createTableSql.
        const int oracle = int(DbKind::Oracle);
        const int pg = int(DbKind::Postgre);
        const int sqlite = int(DbKind::Sqlite);

        // Traced: "DEPTNO|NUMBER|2|0" gives NUMBER (2,0 ), SAL with no sizes and COUNTED with only
        // a 0 decimal give bare NUMBER, RATE with digits only gives NUMBER (5 ); DATE and
        // TIMESTAMP lose their sizes, TIMESTAMP(6) stays as written, and the nameless VARCHAR2 row
        // is left out. The key keeps the given order EMPNO,DEPTNO under the name EMP_PK.
        QTest::newRow("Oracle to Oracle: composite key in order, NUMBER sizes, dates without size")
            << oracle << oracle << "EMP"
            << QStringList{"DEPTNO|NUMBER|2|0", "EMPNO|NUMBER|4|0", "ENAME|VARCHAR2|10|", "SAL|NUMBER||",
                           "COUNTED|NUMBER||0", "RATE|NUMBER|5|", "HIRED|DATE|7|", "STAMP|TIMESTAMP|6|",
                           "ZONED|TIMESTAMP(6)||", "|VARCHAR2|10|", "CODE|CHAR|3|"}
            << QStringList{"EMPNO", "DEPTNO"} << "EMP_PK"
            << "CREATE TABLE EMP ( DEPTNO NUMBER (2,0 ), EMPNO NUMBER (4,0 ), ENAME VARCHAR2 (10 ), SAL NUMBER, "
               "COUNTED NUMBER, RATE NUMBER (5 ), HIRED DATE, STAMP TIMESTAMP, ZONED TIMESTAMP(6), CODE CHAR (3 )"
               ",CONSTRAINT EMP_PK PRIMARY KEY ( EMPNO,DEPTNO ) )";
        // With an empty key list no constraint clause is appended.
        QTest::newRow("Oracle to Oracle without key") << oracle << oracle << "DEPT" << QStringList{"DEPTNO|NUMBER|2|0"}
                                                      << QStringList{} << "" << "CREATE TABLE DEPT ( DEPTNO NUMBER (2,0 ) )";
        // Between PostgreSQL databases the catalog type is kept, except that VARCHAR2 becomes
        // VARCHAR(n) and a sized TIMESTAMP or CHARACTER gets its size in parentheses; an empty key
        // name gives an unnamed PRIMARY KEY.
        QTest::newRow("PostgreSQL to PostgreSQL: catalog types kept")
            << pg << pg << "emp"
            << QStringList{"empno|INTEGER||", "ename|VARCHAR2|20|", "sal|NUMERIC|10|2", "amount|NUMERIC||",
                           "hired|TIMESTAMP||", "at|TIMESTAMP WITH TIME ZONE||", "fine|TIMESTAMP|3|", "code|CHARACTER|3|",
                           "note|TEXT||", "tags|TEXT[]||"}
            << QStringList{"ename", "empno"} << ""
            << "CREATE TABLE emp ( empno INTEGER, ename VARCHAR(20), sal NUMERIC(10,2), amount NUMERIC, hired TIMESTAMP, "
               "at TIMESTAMP WITH TIME ZONE, fine TIMESTAMP(3), code CHARACTER(3), note TEXT, tags TEXT[]"
               ",PRIMARY KEY ( ename,empno ) )";
        // Field-type names from a SQLite reading map to PostgreSQL types: ftFMTBcd 10,2 keeps
        // NUMERIC(10,2) while 38,0 becomes plain NUMERIC, ftMemo becomes TEXT, ftFloat DOUBLE
        // PRECISION, and the digit counts of the other types are dropped.
        QTest::newRow("SQLite to PostgreSQL: field types")
            << sqlite << pg << "person"
            << QStringList{"id|ftInteger|10|0", "name|ftString|20|0", "born|ftDate|1|0", "amount|ftFMTBcd|10|2",
                           "plain|ftFMTBcd|38|0", "memo|ftMemo|10|0", "n|ftFloat|16|0", "pic|ftBlob|0|0",
                           "stamp|ftDateTime|1|0", "big|ftLargeint|19|0", "flag|ftBoolean|0|0"}
            << QStringList{"id"} << ""
            << "CREATE TABLE person ( id INTEGER, name VARCHAR(20), born DATE, amount NUMERIC(10,2), plain NUMERIC, "
               "memo TEXT, n DOUBLE PRECISION, pic BYTEA, stamp TIMESTAMP, big BIGINT, flag BOOLEAN,PRIMARY KEY ( id ) )";
        // For SQLite, NUMERIC(38,0) and NUMERIC(17,2) become TEXT while NUMERIC(10,2) and
        // NUMERIC(18) stay numeric; UUID falls to TEXT, BYTEA to BLOB, and the time zone is
        // dropped from TIMESTAMP.
        QTest::newRow("PostgreSQL to SQLite: affinities, exact decimals as text")
            << pg << sqlite << "person"
            << QStringList{"id|INTEGER||", "name|VARCHAR2|20|", "amount|NUMERIC|10|2", "big|NUMERIC|38|0",
                           "exact|NUMERIC|17|2", "id18|NUMERIC|18|", "at|TIMESTAMP WITH TIME ZONE||", "data|BYTEA||",
                           "flag|BOOLEAN||", "u|UUID||", "born|DATE||", "t|TIME||", "n|DOUBLE PRECISION||"}
            << QStringList{"id"} << ""
            << "CREATE TABLE person ( id INTEGER, name VARCHAR(20), amount NUMERIC(10,2), big TEXT, exact TEXT, "
               "id18 NUMERIC(18), at TIMESTAMP, data BLOB, flag BOOLEAN, u TEXT, born DATE, t TIME, n DOUBLE PRECISION"
               ",PRIMARY KEY ( id ) )";
        // Oracle DATE carries a time of day, so it becomes TIMESTAMP. NUMBER (4,0) becomes
        // NUMERIC(4), CHAR without a size becomes TEXT, and every identifier, the key name
        // included, is double-quoted.
        QTest::newRow("Oracle to PostgreSQL: DATE keeps its time, names quoted")
            << oracle << pg << "EMP"
            << QStringList{"EMPNO|NUMBER|4|0", "HIRED|DATE||", "ENAME|VARCHAR2|10|", "NOTE|CLOB||", "SAL|NUMBER||",
                           "CODE|CHAR||", "STAMP|TIMESTAMP(6) WITH TIME ZONE||"}
            << QStringList{"EMPNO"} << "EMP_PK"
            << "CREATE TABLE \"EMP\" ( \"EMPNO\" NUMERIC(4), \"HIRED\" TIMESTAMP, \"ENAME\" VARCHAR(10), \"NOTE\" TEXT, "
               "\"SAL\" NUMERIC, \"CODE\" TEXT, \"STAMP\" TIMESTAMP WITH TIME ZONE,CONSTRAINT \"EMP_PK\" PRIMARY KEY ( \"EMPNO\" ) )";
        // INTEGER becomes NUMBER (10 ), TEXT CLOB, DOUBLE PRECISION BINARY_DOUBLE, BOOLEAN NUMBER
        // (1 ), an unsized VARCHAR2 VARCHAR2 (4000 ), and the reserved word ANY is quoted while
        // the other names stay bare.
        QTest::newRow("PostgreSQL to Oracle")
            << pg << oracle << "EMP"
            << QStringList{"EMPNO|INTEGER||", "ENAME|VARCHAR2|20|", "SAL|NUMERIC|10|2", "AMOUNT|NUMERIC||", "NOTE|TEXT||",
                           "HIRED|TIMESTAMP||", "BORN|DATE||", "N|DOUBLE PRECISION||", "DATA|BYTEA||", "FLAG|BOOLEAN||",
                           "ANY|VARCHAR2||"}
            << QStringList{"EMPNO"} << ""
            << "CREATE TABLE EMP ( EMPNO NUMBER (10 ), ENAME VARCHAR2 (20 ), SAL NUMBER (10,2 ), AMOUNT NUMBER, NOTE CLOB, "
               "HIRED TIMESTAMP, BORN DATE, N BINARY_DOUBLE, DATA BLOB, FLAG NUMBER (1 ), \"ANY\" VARCHAR2 (4000 )"
               ",PRIMARY KEY ( EMPNO ) )";

        // Blank, quote, semicolon, mixed case and a reserved word in the names, on each kind.
        const QStringList hostile{"it's \"x\"; y|INTEGER||", "MixedCase|TEXT||", "select|INTEGER||", "a b|TEXT||"};
        // The key order differs from the column order, and the name holding a quote and a
        // semicolon comes second.
        const QStringList hostileKeys{"MixedCase", "it's \"x\"; y"};
        // On PostgreSQL all four names are quoted with their inner double quotes doubled;
        // MixedCase is quoted too, since unquoted it would fold to lower case.
        QTest::newRow("hostile names on PostgreSQL")
            << pg << pg << "order line" << hostile << hostileKeys << ""
            << "CREATE TABLE \"order line\" ( \"it's \"\"x\"\"; y\" INTEGER, \"MixedCase\" TEXT, \"select\" INTEGER, "
               "\"a b\" TEXT,PRIMARY KEY ( \"MixedCase\",\"it's \"\"x\"\"; y\" ) )";
        // On SQLite MixedCase stays bare while the other three are quoted the same way.
        QTest::newRow("hostile names on SQLite")
            << pg << sqlite << "order line" << hostile << hostileKeys << ""
            << "CREATE TABLE \"order line\" ( \"it's \"\"x\"\"; y\" INTEGER, MixedCase TEXT, \"select\" INTEGER, "
               "\"a b\" TEXT,PRIMARY KEY ( MixedCase,\"it's \"\"x\"\"; y\" ) )";
        // On Oracle the quoted key name keeps its single quote unchanged, and TEXT maps to CLOB.
        QTest::newRow("hostile names on Oracle")
            << pg << oracle << "Order Line" << hostile << hostileKeys << "Key's"
            << "CREATE TABLE \"Order Line\" ( \"it's \"\"x\"\"; y\" NUMBER (10 ), \"MixedCase\" CLOB, \"select\" NUMBER (10 ), "
               "\"a b\" CLOB,CONSTRAINT \"Key's\" PRIMARY KEY ( \"MixedCase\",\"it's \"\"x\"\"; y\" ) )";

        // No rows gives an empty statement even though a key is given.
        QTest::newRow("no structure") << pg << pg << "emp" << QStringList{} << QStringList{"id"} << "" << "";
        // Rows that all lack a name count as no structure at all.
        QTest::newRow("no named row") << oracle << oracle << "EMP" << QStringList{"|NUMBER|2|0", "|DATE||"}
                                      << QStringList{} << "" << "";
    }
    void createTableSql()
    {
        QFETCH(int, sourceKind);
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QString, keyName);
        QFETCH(QString, sql);
        // Rows are built with rowsOf, and the whole statement text must match, spacing included.
        QCOMPARE(CopyCreateTableSql(DbKind(sourceKind), DbKind(kind), table, rowsOf(rows), keys, keyName), sql);
    }

    // The table made on the other side has the source's columns, types that read back as the same
    // kind of value, and the whole key in key order.
    void createLive_data()
    {
        // "made" is the structure read back from the destination after the copy, in the same spec
        // form as the source data.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("sourceTable");
        QTest::addColumn<QString>("destTable");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("keys");
        const QStringList pgKey{"line_no", "Order No"};
        // Read back from SQLite as field types: both the NUMERIC(38,0) column big and the text
        // column note come back as ftMemo, which shows big was declared as TEXT.
        QTest::newRow("PostgreSQL to SQLite")
            << "pg source" << "sqlite" << "order line" << ""
            << QStringList{"item|ftString|30|0", "Order No|ftInteger|10|0", "line_no|ftInteger|10|0",
                           "amount|ftFMTBcd|12|3", "big|ftMemo|10|0", "at|ftDateTime|1|0", "born|ftDate|1|0",
                           "note|ftMemo|10|0", "data|ftBlob|0|0", "flag|ftBoolean|0|0"}
            << pgKey;
        // The source name holds a quote and a semicolon; VARCHAR(10) reads back from PostgreSQL as
        // VARCHAR2 10, and the key stays seq before code.
        QTest::newRow("SQLite to PostgreSQL")
            << "sqlite" << "pg dest" << "memo \"x\"; y" << ""
            << QStringList{"code|TEXT||", "seq|INTEGER||", "MixedCase|VARCHAR2|10|", "amount|NUMERIC|10|2",
                           "plain|NUMERIC||", "born|DATE||", "stamp|TIMESTAMP||", "pic|BYTEA||", "n|DOUBLE PRECISION||"}
            << QStringList{"seq", "code"};
        // A non-empty destination name makes the table under that name, while the key is still
        // read from the source table.
        QTest::newRow("PostgreSQL to PostgreSQL, another database and name")
            << "pg source" << "pg dest" << "order line" << "Order Copy"
            << QStringList{"item|VARCHAR2|30|", "Order No|INTEGER||", "line_no|INTEGER||", "amount|NUMERIC|12|3",
                           "big|NUMERIC|38|0", "at|TIMESTAMP||", "born|DATE||", "note|TEXT||", "data|BYTEA||",
                           "flag|BOOLEAN||"}
            << pgKey;
    }
    void createLive()
    {
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(QString, sourceTable);
        QFETCH(QString, destTable);
        QFETCH(QStringList, made);
        QFETCH(QStringList, keys);
        // Every row uses a PostgreSQL connection on one side, so the skip follows the fetches.
        requirePostgres();
        DbConnection &from = connectionOf(source);
        DbConnection &to = connectionOf(dest);
        // An empty destination name means the table keeps the source's name.
        const QString table = destTable.isEmpty() ? sourceTable : destTable;
        // A table of that name is already there, with other columns and a row: it is made anew.
        to.executeScript(QStringLiteral("DROP TABLE IF EXISTS \"%1\"; CREATE TABLE \"%1\"(old int); INSERT INTO \"%1\" VALUES (1)")
                             .arg(QString(table).replace('"', QLatin1String("\"\""))));

        // The recorder collects report texts while it lives; a copy without failure must leave it
        // empty.
        const ReportRecorder recorder;
        // The rows come from reading the live source, so reading and building are checked
        // together.
        const TCopyTableResult result = CreateCopyTable(from, to, sourceTable, destTable,
                                                        ReadTableStructure(from, sourceTable).Rows);
        QCOMPARE(result.Failure, QString());
        QVERIFY(result.Statement.startsWith(QStringLiteral("CREATE TABLE ")));
        QCOMPARE(specsOf(ReadTableStructure(to, table).Rows), made);
        // The key is checked on both sides, so a difference shows which side has the other order.
        QCOMPARE(ReadTableIndexes(to, table).KeyColumns, keys);
        QCOMPARE(ReadTableIndexes(from, sourceTable).KeyColumns, keys);
        QVERIFY(recorder.texts().isEmpty());
    }

    // A decimal of more digits than SQLite's numbers hold is declared so that it keeps them all.
    void sqliteKeepsLongDecimals()
    {
        requirePostgres();
        // The destination name "digits" differs from the source's, so the table is new in the
        // SQLite file.
        const TCopyTableResult result = CreateCopyTable(m_pgSource, m_sqlite, QStringLiteral("order line"), QStringLiteral("digits"),
                                                        ReadTableStructure(m_pgSource, QStringLiteral("order line")).Rows);
        QCOMPARE(result.Failure, QString());
        // 38 digits, more than SQLite's 8-byte integer or double can hold exactly; reading them
        // back unchanged shows big was declared as text.
        const QString digits = QStringLiteral("12345678901234567890123456789012345678");
        m_sqlite.execute(QStringLiteral("INSERT INTO digits(\"Order No\", line_no, big) VALUES (1, 1, '%1')").arg(digits));
        QCOMPARE(firstColumn(m_sqlite, QStringLiteral("SELECT big FROM digits")), QStringList{digits});
    }

    // Without a structure nothing is built, and the destination table keeps its rows.
    void buildFailureLeavesDestination_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("SQLite, no rows") << "sqlite" << QStringList{};
        QTest::newRow("SQLite, no named row") << "sqlite" << QStringList{"|INTEGER||"};
        QTest::newRow("PostgreSQL, no rows") << "pg dest" << QStringList{};
    }
    void buildFailureLeavesDestination()
    {
        QFETCH(QString, dest);
        QFETCH(QStringList, rows);
        // The SQLite-only rows run without a server.
        if (dest != QLatin1String("sqlite"))
            requirePostgres();
        DbConnection &to = connectionOf(dest);
        // The seeded value 7 in keep must survive the refused build.
        to.executeScript(QStringLiteral("DROP TABLE IF EXISTS keep; CREATE TABLE keep(x int); INSERT INTO keep VALUES (7)"));
        // The rows given are empty or nameless, so CreateCopyTable must refuse before touching the
        // destination.
        const TCopyTableResult result = CreateCopyTable(m_sqlite, to, QStringLiteral("memo \"x\"; y"), QStringLiteral("keep"),
                                                        rowsOf(rows));
        // The failure text equals kNoStructure and no statement is reported.
        QCOMPARE(result.Failure, kNoStructure);
        QCOMPARE(result.Statement, QString());
        QCOMPARE(firstColumn(to, QStringLiteral("SELECT x FROM keep")), QStringList{"7"});
    }

    // A table that something depends on is not dropped: the view keeps it, and nothing is made.
    void dropFailureKeepsTable()
    {
        requirePostgres();
        // A view on held makes PostgreSQL refuse a DROP TABLE without CASCADE.
        m_pgDest.executeScript(QStringLiteral("DROP VIEW IF EXISTS seen; DROP TABLE IF EXISTS held;"
                                              "CREATE TABLE held(x int); INSERT INTO held VALUES (3);"
                                              "CREATE VIEW seen AS SELECT x FROM held"));
        const TCopyTableResult result = CreateCopyTable(m_pgSource, m_pgDest, QStringLiteral("order line"), QStringLiteral("held"),
                                                        ReadTableStructure(m_pgSource, QStringLiteral("order line")).Rows);
        // The failure names the drop step, and Detail carries the server's message.
        QCOMPARE(result.Failure, QStringLiteral("*E:削除失敗"));
        QVERIFY(!result.Detail.isEmpty());
        QCOMPARE(firstColumn(m_pgDest, QStringLiteral("SELECT x FROM held")), QStringList{"3"});
    }

    // A type the destination does not know: the statement is refused after the drop.
    void createFailure()
    {
        requirePostgres();
        // The old feeling table on the destination is dropped by the copy first; the mood type
        // exists only in the source database.
        m_pgDest.executeScript(QStringLiteral("DROP TABLE IF EXISTS feeling; CREATE TABLE feeling(x int)"));
        const TCopyTableResult result = CreateCopyTable(m_pgSource, m_pgDest, QStringLiteral("feeling"), QString(),
                                                        ReadTableStructure(m_pgSource, QStringLiteral("feeling")).Rows);
        QCOMPARE(result.Failure, QStringLiteral("*E:表作成失敗"));
        // The statement is still returned on failure, with the enum type name written as MOOD.
        QCOMPARE(result.Statement, QStringLiteral("CREATE TABLE feeling ( id INTEGER, m MOOD,PRIMARY KEY ( id ) )"));
        QVERIFY(result.Detail.contains(QLatin1String("mood")));
        // No feeling row in pg_class afterwards: the old table was dropped and the new one never
        // made.
        QVERIFY(firstColumn(m_pgDest, QStringLiteral("SELECT relname FROM pg_class WHERE relname = 'feeling'")).isEmpty());
    }

    // Oracle: the key of the source table read with the one index statement on the source, then
    // the catalog look-up, the drop and the statement on the destination, in that order.
    void oracle_data()
    {
        // "failing" names the one statement the script makes fail; "sent" is the whole log
        // expected across both Oracle connections.
        QTest::addColumn<QString>("sourceTable");
        QTest::addColumn<QString>("destTable");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("destExists");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("failure");
        const QStringList emp{"DEPTNO|NUMBER|2|0", "EMPNO|NUMBER|4|0", "ENAME|VARCHAR2|10|", "SAL|NUMBER||", "HIRED|DATE||"};
        // The key query carries the source name, while the catalog look-up and the drop carry the
        // destination name.
        const QString key = oracleKeySql(QStringLiteral("'EMP'"));
        const QString catalog = oracleCatalogSql(QStringLiteral("'EMP_COPY'"));
        // The drop quotes the name while the CREATE statement leaves it bare.
        const QString drop = QStringLiteral("DROP TABLE \"EMP_COPY\"");
        const QString create = QStringLiteral(
            "CREATE TABLE EMP_COPY ( DEPTNO NUMBER (2,0 ), EMPNO NUMBER (4,0 ), ENAME VARCHAR2 (10 ), SAL NUMBER, HIRED DATE"
            ",CONSTRAINT EMP_PK PRIMARY KEY ( EMPNO,DEPTNO ) )");
        // Full path: key read on the source, catalog finds the table, drop, then create with the
        // source's key name EMP_PK and order EMPNO,DEPTNO.
        QTest::newRow("the source's key, another destination name")
            << "EMP" << "EMP_COPY" << emp << true << "" << QStringList{key, catalog, drop, create} << "";
        // The catalog answers with no row, so no drop is sent.
        QTest::newRow("no destination table yet") << "EMP" << "EMP_COPY" << emp << false << ""
                                                  << QStringList{key, catalog, create} << "";
        // With an empty destination name every statement uses EMP.
        QTest::newRow("destination name empty: the source's")
            << "EMP" << "" << emp << true << "" << QStringList{key, oracleCatalogSql("'EMP'"), "DROP TABLE \"EMP\"",
               QString(create).replace(QLatin1String("EMP_COPY"), QLatin1String("EMP"))} << "";
        // A failing key query stops everything after it.
        QTest::newRow("key look-up fails: nothing dropped")
            << "EMP" << "EMP_COPY" << emp << true << key << QStringList{key} << "*E:主ＫＥＹ取出失敗";
        // An empty structure still reads the key first, then stops before the catalog look-up.
        QTest::newRow("no structure: nothing dropped")
            << "EMP" << "EMP_COPY" << QStringList{} << true << "" << QStringList{key} << kNoStructure;
        // A failing catalog look-up is reported as a drop failure, and no drop is sent.
        QTest::newRow("catalog look-up fails") << "EMP" << "EMP_COPY" << emp << true << catalog
                                               << QStringList{key, catalog} << "*E:削除失敗";
        // The create is refused after the drop has already run.
        QTest::newRow("create refused") << "EMP" << "EMP_COPY" << emp << true << create
                                        << QStringList{key, catalog, drop, create} << "*E:表作成失敗";
        // The quote is doubled in the key literal; the empty index answer gives no key, so no
        // constraint clause is built.
        QTest::newRow("quote in the source name")
            << "IT'S" << "EMP_COPY" << QStringList{"A|NUMBER||"} << false << ""
            << QStringList{oracleKeySql("'IT''S'"), catalog, "CREATE TABLE EMP_COPY ( A NUMBER )"} << "";
    }
    void oracle()
    {
        QFETCH(QString, sourceTable);
        QFETCH(QString, destTable);
        QFETCH(QStringList, rows);
        QFETCH(bool, destExists);
        QFETCH(QString, failing);
        QFETCH(QStringList, sent);
        QFETCH(QString, failure);
        // Used in the answer rows to leave CONSTRAINT_TYPE empty for the index that is not the
        // key.
        const QString n; // a database null
        Script &script = *m_oracleScript;
        // Resets the shared script so answers, failures and log entries from an earlier row do not
        // carry over.
        script = Script();
        // An index that is not the key comes first; the key's columns by their place in it.
        script.answers.insert(oracleKeySql(QStringLiteral("'EMP'")),
                              {{"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DESCEND", "CONSTRAINT_TYPE"},
                               {{"EMP_NAME", "ENAME", "1", "ASC", n},
                                {"EMP_PK", "EMPNO", "1", "ASC", "P"},
                                {"EMP_PK", "DEPTNO", "2", "ASC", "P"}}});
        // A header with no rows: the source table has no index.
        script.answers.insert(oracleKeySql(QStringLiteral("'IT''S'")),
                              {{"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DESCEND", "CONSTRAINT_TYPE"}, {}});
        const QString table = destTable.isEmpty() ? sourceTable : destTable;
        // Built by plain concatenation; every row's destination name is free of single quotes.
        const QString literal = QLatin1Char('\'') + table + QLatin1Char('\'');
        script.answers.insert(oracleCatalogSql(literal),
                              {{"TABLE_NAME"}, destExists ? QList<QStringList>{{table}} : QList<QStringList>{}});
        // The failing statement loses its answer and gets the error text instead, so the backend
        // reports an error for exactly that SQL.
        if (!failing.isEmpty()) {
            script.answers.remove(failing);
            script.failures.insert(failing, QStringLiteral("ORA-00955: name is already used by an existing object"));
        }
        const TCopyTableResult result = CreateCopyTable(m_oracleSource, m_oracleDest, sourceTable, destTable, rowsOf(rows));
        QCOMPARE(statements(script), sent);
        QCOMPARE(result.Failure, failure);
        // Detail is checked for the injected error text only for the key and create failures.
        if (failure == QLatin1String("*E:主ＫＥＹ取出失敗") || failure == QLatin1String("*E:表作成失敗"))
            QVERIFY(result.Detail.contains(QLatin1String("ORA-00955")));
    }
};

// Runs on a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestCopyTable)
#include "test_copytable.moc"
