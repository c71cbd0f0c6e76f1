// Reading a table's structure and indexes: live on the real PostgreSQL server and on SQLite files;
// Oracle, SQL Server and other ODBC sources through the scripted stand-in, which checks the exact
// statements sent and how their answers are read.
#include "catalog/tablestructure.h"
#include "tests/dbaccess/dbtest_support.h"
#include "tests/dbaccess/scripted_backend.h"
#include "tests/common/reportrecorder.h"

#include "common/zu_init.h"
#include "common/zu_msg.h"
#include "dbaccess/db_connection.h"

#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Scratch database for the PostgreSQL tests, created in initTestCase and dropped in
// cleanupTestCase.
const QString kDb = QStringLiteral("ledgrin_t_structure");
// These connection strings open the connections that the scripted backends registered in
// initTestCase serve; the kind texts checked later (ORACLE, MSSQL2005, ETC) show how the reader
// classes each one.
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb");
const QString kSqlServer = QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=sales");
const QString kOdbc = QStringLiteral("Provider=MSDASQL.1;DSN=legacy");
// Failure texts the reader stores, compared literally; the first is for a failed table read, the
// second for a failed column-comment read.
const QString kTableFailure = QStringLiteral("表名抽出で原因不明のエラー発生");
const QString kColumnFailure = QStringLiteral("列名抽出で原因不明のエラー発生");

// A row as "No|name|type|size|alignment|index|comment|digits|decimals" (the display width is the
// data-access layer's own and is checked apart).
QString shown(const TStructureRow &row)
{
    QStringList cells;
    for (int c = 0; c < CnsRetuCount; ++c) {
        if (c != CnsDispWidth)
            cells << row[c];
    }
    return cells.join(QLatin1Char('|'));
}

QStringList shownRows(const TTableStructure &structure)
{
    QStringList rows;
    for (const TStructureRow &row : structure.Rows)
        rows << shown(row);
    return rows;
}

// SQL of each call the scripted connection logged, in the order sent, so a test can check exactly
// which statements a read issued.
QStringList statements(const Script &script)
{
    QStringList sql;
    for (const ScriptedCall &call : script.log)
        sql << call.sql;
    return sql;
}

// These builders spell out the exact SQL texts, doubled blanks included, that the reader sends;
// answers are looked up by the whole text, so a change in spacing on either side makes the
// scripted answer go missing.
QString oracleProbe(const QString &dq)
{
    // ROWNUM < 1 returns no rows, so this probe gives only the result's field names.
    return QStringLiteral("SELECT * FROM ") + dq + QStringLiteral("  WHERE ROWNUM < 1");
}
QString oracleColumns(const QString &t)
{
    return QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,DATA_LENGTH,DATA_PRECISION,DATA_SCALE  FROM USER_TAB_COLUMNS WHERE TABLE_NAME = ")
        + t + QStringLiteral(" ORDER BY COLUMN_ID");
}
QString oracleTableComment(const QString &t)
{
    return QStringLiteral("SELECT COMMENTS  FROM USER_TAB_COMMENTS WHERE TABLE_NAME = ") + t;
}
QString oracleColumnComment(const QString &t, const QString &c)
{
    // Both arguments arrive as finished literals from the caller, such as 'IT''S' with its quote
    // already doubled.
    return QStringLiteral("SELECT COMMENTS  FROM USER_COL_COMMENTS WHERE ( TABLE_NAME = ") + t
        + QStringLiteral(" ) AND ( COLUMN_NAME = ") + c + QStringLiteral(" )");
}
QString oracleIndexCount(const QString &t)
{
    return QStringLiteral("SELECT COUNT(*) AS KENSU FROM USER_INDEXES WHERE TABLE_NAME = ") + t;
}
QString oracleIndexColumns(const QString &t)
{
    return QStringLiteral("SELECT A.INDEX_NAME,A.COLUMN_NAME,A.COLUMN_POSITION,A.DESCEND,B.CONSTRAINT_TYPE FROM USER_IND_COLUMNS A "
                          "LEFT JOIN User_Constraints B ON A.INDEX_NAME = B.CONSTRAINT_NAME AND A.TABLE_NAME = B.TABLE_NAME  "
                          "WHERE A.TABLE_NAME = ")
        + t + QStringLiteral(" ORDER BY A.INDEX_NAME,A.COLUMN_POSITION");
}
QString oracleConstraints(const QString &t)
{
    return QStringLiteral("SELECT CONSTRAINT_NAME , CONSTRAINT_TYPE , SEARCH_CONDITION,COLUMN_NAME,TABLE_NAME ,R_CONSTRAINT_NAME "
                          "FROM USER_CONSTRAINTS JOIN USER_CONS_COLUMNS USING ( CONSTRAINT_NAME, TABLE_NAME ) WHERE TABLE_NAME = ")
        + t + QStringLiteral(" ORDER BY CONSTRAINT_TYPE,CONSTRAINT_NAME,COLUMN_NAME");
}

// The Oracle table EMP, whose catalog lists REMARK where the probe has NOTE (a catalog order that
// differs from the result's), and a column whose name holds a quote.
const QString kEmpDQ = QStringLiteral("\"EMP\"");
const QString kEmpT = QStringLiteral("'EMP'");

void scriptOracleEmp(Script &script)
{
    const QString n; // a database null
    // The probe answers with field names and no rows; rows follow these six fields, NOTE included.
    script.answers.insert(oracleProbe(kEmpDQ), {{"EMPNO", "ENAME", "SAL", "HIRED", "IT'S", "NOTE"}, {}});
    // Catalog rows carry length, precision and scale, with nulls where Oracle has no precision;
    // REMARK matches no probe field and so never becomes a row.
    script.answers.insert(oracleColumns(kEmpT), {{"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE"},
                                                 {{"EMPNO", "NUMBER", "22", "4", "0"},
                                                  {"ENAME", "VARCHAR2", "10", n, n},
                                                  {"SAL", "NUMBER", "22", n, n},
                                                  {"HIRED", "DATE", "7", n, n},
                                                  {"IT'S", "CHAR", "1", n, n},
                                                  {"REMARK", "VARCHAR2", "200", n, n}}});
    script.answers.insert(oracleTableComment(kEmpT), {{"COMMENTS"}, {{"社員's \"master\""}}});
    // Comment answers are keyed by the column literal, so IT'S is looked up as 'IT''S'; NOTE has
    // an answer even though the catalog lacks it, and SAL's comment is a null.
    const QList<QPair<QString, QString>> comments = {{"'EMPNO'", "社員番号"}, {"'ENAME'", "氏名"}, {"'SAL'", n},
                                                     {"'HIRED'", "入社日"}, {"'IT''S'", "it's"}, {"'NOTE'", "備考"}};
    for (const auto &[literal, comment] : comments)
        script.answers.insert(oracleColumnComment(kEmpT, literal), {{"COMMENTS"}, {{comment}}});
}

} // namespace

// Each backend gets one connection held for the whole run. Each scripted connection shares a
// Script with its backend through shared_ptr, so tests seed answers and failures and read its log
// through these members.
class TestTableStructure : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DbConnection m_pg;
    DbConnection m_sqlite;
    std::shared_ptr<Script> m_oracleScript = std::make_shared<Script>();
    std::shared_ptr<Script> m_sqlServerScript = std::make_shared<Script>();
    std::shared_ptr<Script> m_odbcScript = std::make_shared<Script>();
    DbConnection m_oracle;
    DbConnection m_sqlServer;
    DbConnection m_odbc;

    void requirePostgres()
    {
        if (!m_pg.connected())
            QSKIP("LEDGRIN_PG_HOST is not set");
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        // The backends are registered and the Oracle script is seeded before the connections that
        // use them are opened.
        registerScriptedBackend(QStringLiteral("oracle"), m_oracleScript);
        registerScriptedBackend(QStringLiteral("sqlserver"), m_sqlServerScript);
        registerScriptedBackend(QStringLiteral("odbc"), m_odbcScript);
        scriptOracleEmp(*m_oracleScript);
        m_oracle.setConnectionString(kOracle);
        m_oracle.open();
        m_sqlServer.setConnectionString(kSqlServer);
        m_sqlServer.open();
        m_odbc.setConnectionString(kOdbc);
        m_odbc.open();

        // FailIfMissing=False lets SQLite create the file in the temporary directory.
        m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                                     + m_dir.filePath(QStringLiteral("s.db")));
        m_sqlite.open();
        // The three tables cover declared sizes and types, a name holding quotes, a blank and a
        // semicolon, and a composite key listed in a different order from its columns.
        m_sqlite.executeScript(QStringLiteral(
            "CREATE TABLE person(id INTEGER PRIMARY KEY, name VARCHAR(20), born DATE, amount NUMERIC(10,2));"
            "CREATE TABLE \"memo \"\"x\"\"; y\"(line TEXT, n REAL);"
            "CREATE TABLE \"line \"\"item\"\"\"(item VARCHAR, no INTEGER, PRIMARY KEY (no, item));"));

        // Without a server the PostgreSQL setup is left out and m_pg stays unconnected, which both
        // requirePostgres and cleanupTestCase check.
        if (!dbtest::havePostgres())
            return;
        dbtest::pgCreateDatabase(kDb);
        m_pg.setConnectionString(dbtest::pgAdoString(kDb));
        m_pg.open();
        m_pg.executeScript(QStringLiteral(
            // A dropped column between live ones, a key column also in a second index, quotes in the
            // comments, emptied by TRUNCATE (which gives the table new storage).
            "CREATE TABLE emp(empno int PRIMARY KEY, gone int, ename varchar(20), sal numeric(10,2), hired timestamp);"
            "CREATE INDEX emp_name ON emp(ename, empno);"
            "ALTER TABLE emp DROP COLUMN gone;"
            "COMMENT ON TABLE emp IS 'Employee''s \"table\"';"
            "COMMENT ON COLUMN emp.empno IS '社員番号';"
            "COMMENT ON COLUMN emp.ename IS 'it''s \"the\" name';"
            "INSERT INTO emp VALUES (1, 'a', 1.5, '2012-04-01');"
            "TRUNCATE emp;"
            // The same name in a schema off the search path.
            "CREATE SCHEMA other;"
            "CREATE TABLE other.emp(x int PRIMARY KEY, ename text, extra date);"
            "COMMENT ON TABLE other.emp IS 'other';"
            "COMMENT ON COLUMN other.emp.ename IS 'not this one';"
            // A composite key whose order is not the names' order, in a name with a blank; an index
            // made before the key.
            "CREATE TABLE \"order line\"(order_no int, line_no int, item varchar(30));"
            "CREATE INDEX order_item ON \"order line\"(item);"
            "ALTER TABLE \"order line\" ADD PRIMARY KEY (order_no, line_no);"
            "CREATE TABLE \"MixedCase\"(\"Id\" bigint PRIMARY KEY, \"Val\" char(3));"
            "COMMENT ON COLUMN \"MixedCase\".\"Val\" IS 'v';"
            "CREATE TABLE hashed(code text);"
            "CREATE INDEX hashed_code ON hashed USING hash (code);"
            "CREATE TABLE plain(a int);"));
    }

    void cleanupTestCase()
    {
        if (!m_pg.connected())
            return;
        m_pg.close();
        dbtest::pgDropDatabase(kDb);
    }

    // Only Oracle, PostgreSQL and SQL Server have texts of their own; Access, SQLite and any other
    // kind share ETC.
    void kindTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("Oracle") << int(DbKind::Oracle) << "ORACLE";
        QTest::newRow("PostgreSQL") << int(DbKind::Postgre) << "POSTGRESQL";
        QTest::newRow("SQL Server") << int(DbKind::SqlServer) << "MSSQL2005";
        QTest::newRow("Access") << int(DbKind::Access) << "ETC";
        QTest::newRow("SQLite") << int(DbKind::Sqlite) << "ETC";
        QTest::newRow("other") << int(DbKind::Other) << "ETC";
    }
    void kindTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(StructureKindText(DbKind(kind)), text);
    }

    // An empty name must give the ERROR kind text with neither rows nor failure text, and no
    // statement may reach the database, which the empty Oracle log shows.
    void emptyNameReadsNothing()
    {
        m_oracleScript->log.clear();
        const TTableStructure structure = ReadTableStructure(m_oracle, QString());
        QCOMPARE(structure.KindText, QStringLiteral("ERROR"));
        QVERIFY(structure.Rows.isEmpty());
        QVERIFY(structure.Failure.isEmpty());
        QVERIFY(m_oracleScript->log.isEmpty());
    }

    void postgresStructure_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("rows");
        // Rows come from the catalog: varchar shows as VARCHAR2 with its length as digits,
        // numeric(10,2) as 10 and 2, key columns carry the Index mark, and the size cell stays
        // empty. Numbering runs 1 to 4 with no gap for the dropped column, and no comment from
        // other.emp may appear.
        QTest::newRow("dropped column, second index, quotes, truncated")
            << "emp" << "Employee's \"table\""
            << QStringList{" 1|empno|INTEGER||右寄せ|Index|社員番号||", " 2|ename|VARCHAR2||左寄せ||it's \"the\" name|20|",
                           " 3|sal|NUMERIC||右寄せ|||10|2", " 4|hired|TIMESTAMP||左寄せ||||"};
        QTest::newRow("composite key, blank in the name")
            << "order line" << ""
            << QStringList{" 1|order_no|INTEGER||右寄せ|Index|||", " 2|line_no|INTEGER||右寄せ|Index|||",
                           " 3|item|VARCHAR2||左寄せ|||30|"};
        // char(3) shows as CHARACTER with 3 digits, and the mixed-case names come back without
        // quotes.
        QTest::newRow("mixed case") << "MixedCase" << ""
                                    << QStringList{" 1|Id|BIGINT||右寄せ|Index|||", " 2|Val|CHARACTER||左寄せ||v|3|"};
    }
    void postgresStructure()
    {
        requirePostgres();
        QFETCH(QString, table);
        QFETCH(QString, comment);
        QFETCH(QStringList, rows);
        // Collects any messages the read shows; a clean read must show none.
        const ReportRecorder recorder;
        const TTableStructure structure = ReadTableStructure(m_pg, table);
        QCOMPARE(structure.Failure, QString());
        QCOMPARE(structure.KindText, QStringLiteral("POSTGRESQL"));
        QCOMPARE(structure.TableComment, comment);
        QCOMPARE(shownRows(structure), rows);
        for (const TStructureRow &row : structure.Rows)
            QVERIFY(row[CnsDispWidth].toInt() > 0);
        QVERIFY(recorder.texts().isEmpty());
    }

    // Without the catalog's types and comments the rows keep what the result's fields tell; the
    // table's comment is still read.
    void postgresWithoutComments()
    {
        requirePostgres();
        // With op 0 and the comments flag false, types fall back to the result's field-type names;
        // the timestamp's 1 digit is what the result reports.
        const TTableStructure structure = ReadTableStructure(m_pg, QStringLiteral("emp"), 0, false);
        QCOMPARE(structure.Failure, QString());
        QCOMPARE(structure.TableComment, QStringLiteral("Employee's \"table\""));
        QCOMPARE(structure.Rows.size(), 4);
        QCOMPARE(structure.Rows[0][CnsRetuKata], QStringLiteral("ftInteger"));
        QCOMPARE(structure.Rows[1][CnsRetuKata], QStringLiteral("ftString"));
        QCOMPARE(structure.Rows[1][CnsRetuKeta], QStringLiteral("20"));
        QCOMPARE(structure.Rows[3][CnsRetuKata], QStringLiteral("ftDateTime"));
        QCOMPARE(structure.Rows[3][CnsRetuKeta], QStringLiteral("1"));
        for (const TStructureRow &row : structure.Rows)
            QVERIFY(row[CnsRetuComment].isEmpty());
    }

    void postgresMissingTable()
    {
        requirePostgres();
        // A name shaped like an injected statement must be read as a name and fail with the table
        // failure text; the fresh read of emp's four rows shows that the embedded DROP never ran.
        const TTableStructure structure = ReadTableStructure(m_pg, QStringLiteral("nowhere\"; DROP TABLE emp; --"));
        QCOMPARE(structure.KindText, QStringLiteral("POSTGRESQL"));
        QCOMPARE(structure.Failure, kTableFailure);
        QVERIFY(structure.Rows.isEmpty());
        QCOMPARE(ReadTableStructure(m_pg, QStringLiteral("emp")).Rows.size(), 4);
    }

    void postgresIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("key also in a second index") << "emp" << "empno" << QStringList{"empno"};
        // Result joins the key columns with ", " in key order, not name order, quoting them where
        // needed as in "Id"; a hash index and a table without an index both give nothing.
        QTest::newRow("composite key made after an index") << "order line" << "order_no, line_no"
                                                           << QStringList{"order_no", "line_no"};
        QTest::newRow("mixed case") << "MixedCase" << "\"Id\"" << QStringList{"Id"};
        QTest::newRow("an index that is no btree") << "hashed" << "" << QStringList();
        QTest::newRow("no index") << "plain" << "" << QStringList();
    }
    void postgresIndexes()
    {
        requirePostgres();
        QFETCH(QString, table);
        QFETCH(QString, result);
        QFETCH(QStringList, keys);
        const TTableIndexes indexes = ReadTableIndexes(m_pg, table);
        QCOMPARE(indexes.Result, result);
        QCOMPARE(indexes.KeyColumns, keys);
        // PostgreSQL fills neither the index lines nor PKey.
        QVERIFY(indexes.Lines.isEmpty());
        QVERIFY(indexes.PKey.isEmpty());
    }

    void sqliteStructure_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        // SQLite rows use field-type names and always fill digits and decimals: VARCHAR(20) gives
        // 20 and 0, NUMERIC(10,2) gives ftFMTBcd with 10 and 2, and a VARCHAR with no size gives
        // 255.
        QTest::newRow("with key") << "person"
                                  << QStringList{" 1|id|ftInteger||右寄せ|Index||10|0", " 2|name|ftString||左寄せ|||20|0",
                                                 " 3|born|ftDate||左寄せ|||1|0", " 4|amount|ftFMTBcd||右寄せ|||10|2"}
                                  << QStringList{"id"};
        QTest::newRow("without key, hostile name")
            << "memo \"x\"; y" << QStringList{" 1|line|ftMemo||左寄せ|||10|0", " 2|n|ftFloat||右寄せ|||16|0"}
            << QStringList{};
        // Rows keep column order (item, no) while KeyColumns keep key order (no, item), and both
        // key columns get the Index mark.
        QTest::newRow("composite key out of column order")
            << "line \"item\"" << QStringList{" 1|item|ftString||左寄せ|Index||255|0", " 2|no|ftInteger||右寄せ|Index||10|0"}
            << QStringList{"no", "item"};
    }
    void sqliteStructure()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        const TTableStructure structure = ReadTableStructure(m_sqlite, table);
        QCOMPARE(structure.KindText, QStringLiteral("ETC"));
        QCOMPARE(structure.Failure, QString());
        QCOMPARE(structure.TableComment, QString());
        QCOMPARE(shownRows(structure), rows);
        // SQLite gives its key's columns in key order, and no index list.
        const TTableIndexes indexes = ReadTableIndexes(m_sqlite, table);
        QVERIFY(indexes.Lines.isEmpty());
        QVERIFY(indexes.Result.isEmpty());
        QCOMPARE(indexes.KeyColumns, keys);
    }

    void oracleStructure_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("tableComment");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("failure");
        // Every cell of the EMP table is built from here, and each case picks a prefix of these
        // statement lists. A failing statement stops the read at that point.
        const QStringList allComments{oracleColumnComment(kEmpT, "'EMPNO'"), oracleColumnComment(kEmpT, "'ENAME'"),
                                      oracleColumnComment(kEmpT, "'SAL'"), oracleColumnComment(kEmpT, "'HIRED'"),
                                      oracleColumnComment(kEmpT, "'IT''S'"), oracleColumnComment(kEmpT, "'NOTE'")};
        const QStringList head{oracleProbe(kEmpDQ), oracleColumns(kEmpT), oracleTableComment(kEmpT)};
        // ENAME's digits come from DATA_LENGTH and EMPNO's from precision and scale, while the
        // null precisions of SAL, HIRED and IT'S leave digits empty. NOTE, absent from the
        // catalog, keeps the probe's ftString with 0 and 0.
        const QStringList catalogRows{" 1|EMPNO|NUMBER|22|左寄せ||社員番号|4|0", " 2|ENAME|VARCHAR2|10|左寄せ||氏名|10|",
                                      " 3|SAL|NUMBER|22|左寄せ||||", " 4|HIRED|DATE|7|左寄せ||入社日||",
                                      " 5|IT'S|CHAR|1|左寄せ||it's||", " 6|NOTE|ftString||左寄せ||備考|0|0"};
        QStringList withoutComments = catalogRows;
        // Empties the comment cell, the seventh, and keeps every other cell; for EMPNO,
        // "...||社員番号|4|0" becomes "...|||4|0".
        for (QString &row : withoutComments)
            row = row.section(QLatin1Char('|'), 0, 5) + QLatin1String("||") + row.section(QLatin1Char('|'), 7);
        const QString empComment = QStringLiteral("社員's \"master\"");
        QTest::newRow("comments, one statement per column") << 0 << true << "" << head + allComments << empComment
                                                            << catalogRows << "";
        QTest::newRow("op 1 leaves out column comments") << 1 << true << "" << head << empComment << withoutComments << "";
        QStringList probeOnly;
        // Rows as the probe alone gives them: numbered right-aligned to two places, ftString type,
        // digits and decimals 0, for example " 1|EMPNO|ftString||左寄せ|||0|0".
        for (int i = 0; i < 6; ++i)
            probeOnly << QStringLiteral("%1|%2|ftString||左寄せ|||0|0").arg(i + 1, 2).arg(catalogRows[i].section('|', 1, 1));
        // With the comments flag off, the catalog query is still sent but its answer is not
        // applied, and the table comment is never asked for.
        QTest::newRow("コメント取出 off") << 0 << false << "" << head.mid(0, 2) << "" << probeOnly << "";
        // A failed probe sends nothing further and leaves no rows.
        QTest::newRow("probe fails") << 0 << true << oracleProbe(kEmpDQ) << head.mid(0, 1) << "" << QStringList()
                                     << kTableFailure;
        // A failed catalog query keeps the probe's rows and skips the table comment.
        QTest::newRow("catalog fails") << 0 << true << oracleColumns(kEmpT) << head.mid(0, 2) << "" << probeOnly
                                       << kTableFailure;
        QStringList partial = catalogRows;
        // The column-comment queries stop at ENAME's failing one: EMPNO keeps its comment, ENAME
        // keeps its catalog data without a comment, the remaining rows have none, and the table
        // comment, read earlier, remains.
        partial[1] = " 2|ENAME|VARCHAR2|10|左寄せ|||10|";
        for (int i = 2; i < 6; ++i)
            partial[i] = withoutComments[i];
        QTest::newRow("a column comment fails") << 0 << true << allComments[1] << head + allComments.mid(0, 2)
                                                << empComment << partial << kColumnFailure;
    }
    void oracleStructure()
    {
        QFETCH(int, op);
        QFETCH(bool, comments);
        QFETCH(QString, failing);
        QFETCH(QStringList, sent);
        QFETCH(QString, tableComment);
        QFETCH(QStringList, rows);
        QFETCH(QString, failure);
        m_oracleScript->log.clear();
        m_oracleScript->failures.clear();
        // The failure is set for this one text only and is cleared right after the read, so later
        // cases and tests find a working script.
        if (!failing.isEmpty())
            m_oracleScript->failures.insert(failing, QStringLiteral("ORA-00942: table or view does not exist"));
        const TTableStructure structure = ReadTableStructure(m_oracle, QStringLiteral("EMP"), op, comments);
        m_oracleScript->failures.clear();
        QCOMPARE(statements(*m_oracleScript), sent);
        QCOMPARE(structure.KindText, QStringLiteral("ORACLE"));
        QCOMPARE(structure.TableComment, tableComment);
        QCOMPARE(shownRows(structure), rows);
        QCOMPARE(structure.Failure, failure);
    }

    void oracleIndexes()
    {
        Script &script = *m_oracleScript;
        const QString n;
        // The table name's quote is doubled inside the literal that each index query embeds.
        const QString t = QStringLiteral("'O''BRIEN'");
        // The count query says 2, which becomes the first of the index lines.
        script.answers.insert(oracleIndexCount(t), {{"KENSU"}, {{"2"}}});
        script.answers.insert(oracleIndexColumns(t), {{"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DESCEND", "CONSTRAINT_TYPE"},
                                                      {{"EMP_NAME_IX", "ENAME", "1", "ASC", n},
                                                       {"EMP_NAME_IX", "EMPNO", "2", "DESC", n},
                                                       {"EMP_PK", "EMPNO", "1", "ASC", "P"},
                                                       {"EMP_PK", "DEPTNO", "2", "ASC", "P"}}});
        // The check constraint (type C) is not used; the P rows come sorted by column name, DEPTNO
        // before EMPNO.
        script.answers.insert(oracleConstraints(t), {{"CONSTRAINT_NAME", "CONSTRAINT_TYPE", "SEARCH_CONDITION", "COLUMN_NAME", "TABLE_NAME", "R_CONSTRAINT_NAME"},
                                                     {{"SYS_C001", "C", "SAL > 0", "SAL", "O'BRIEN", n},
                                                      {"EMP_PK", "P", n, "DEPTNO", "O'BRIEN", n},
                                                      {"EMP_PK", "P", n, "EMPNO", "O'BRIEN", n}}});
        script.log.clear();
        const TTableIndexes indexes = ReadTableIndexes(m_oracle, QStringLiteral("O'BRIEN"));
        QCOMPARE(statements(script), (QStringList{oracleIndexCount(t), oracleIndexColumns(t), oracleConstraints(t)}));
        // One line per index lists each column with its direction, joined by commas in
        // COLUMN_POSITION order; the PRIMARY KEY line follows the constraint query's name order
        // instead.
        QCOMPARE(indexes.Lines, (QStringList{"Indexファイル数 = 2", "Index1情報:EMP_NAME_IX ENAME ASC,EMPNO DESC",
                                             "Index2情報:EMP_PK EMPNO ASC,DEPTNO ASC", "PRIMARY KEY(EMP_PK) DEPTNO,EMPNO"}));
        // PKey is the first of those constraint columns and Result all of them joined.
        QCOMPARE(indexes.PKey, QStringLiteral("DEPTNO"));
        QCOMPARE(indexes.Result, QStringLiteral("DEPTNO,EMPNO"));
        // KeyColumns follow EMP_PK's column positions, EMPNO before DEPTNO, unlike PKey and
        // Result.
        QCOMPARE(indexes.KeyColumns, (QStringList{"EMPNO", "DEPTNO"}));
    }

    // SQL Server: its own probe, nothing more; its indexes are asked for in Oracle's catalog, which
    // it does not have.
    void sqlServer()
    {
        Script &script = *m_sqlServerScript;
        script.log.clear();
        // SQL Server's probe is TOP 1 with the name quoted and its embedded quotes doubled.
        const QString probe = QStringLiteral("SELECT TOP 1 * FROM \"Order \"\"Lines\"\"\"");
        script.answers.insert(probe, {{"ID", "ITEM"}, {{"1", "pen"}}});
        const TTableStructure structure = ReadTableStructure(m_sqlServer, QStringLiteral("Order \"Lines\""));
        QCOMPARE(statements(script), QStringList{probe});
        QCOMPARE(structure.KindText, QStringLiteral("MSSQL2005"));
        // Rows come from the probe's fields alone, all ftString; the digits here, 1 and 3, are
        // what the returned fields report.
        QCOMPARE(shownRows(structure), (QStringList{" 1|ID|ftString||左寄せ|||1|0", " 2|ITEM|ftString||左寄せ|||3|0"}));
        QCOMPARE(structure.Failure, QString());

        script.log.clear();
        const TTableIndexes indexes = ReadTableIndexes(m_sqlServer, QStringLiteral("Order \"Lines\""));
        // The name goes into single quotes with its double quotes left as they are; with no answer
        // for that text the read ends after this one query.
        QCOMPARE(statements(script), QStringList{oracleIndexCount(QStringLiteral("'Order \"Lines\"'"))});
        QVERIFY(indexes.Lines.isEmpty());
        QVERIFY(indexes.PKey.isEmpty());
        QVERIFY(indexes.Result.isEmpty());
    }

    // Other sources: the name in double quotes first, quietly; bare only where that cannot change
    // the statement, with the database's message in debug mode.
    void otherSourceProbe_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("reports");
        QTest::newRow("plain word") << "CUSTOMER"
                                    << QStringList{"SELECT * FROM \"CUSTOMER\"", "SELECT * FROM CUSTOMER"} << 1 << 0;
        QTest::newRow("name that would change the statement")
            << "X; DROP TABLE CUSTOMER" << QStringList{"SELECT * FROM \"X; DROP TABLE CUSTOMER\""} << 0 << 0;
        QTest::newRow("unknown plain word") << "NOWHERE"
                                            << QStringList{"SELECT * FROM \"NOWHERE\"", "SELECT * FROM NOWHERE"} << 0 << 1;
    }
    void otherSourceProbe()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, sent);
        QFETCH(int, rows);
        QFETCH(int, reports);
        Script &script = *m_odbcScript;
        // Only the bare CUSTOMER text has an answer, so the quoted attempt fails and the bare
        // retry must supply the row.
        script.answers.insert(QStringLiteral("SELECT * FROM CUSTOMER"), {{"CODE"}, {{"A1"}}});
        script.log.clear();
        // Debug mode is raised to 1 for this test and restored when the scope ends; the last check
        // shows the read itself leaves it unchanged.
        const QScopedValueRollback<std::uint16_t> debug(GVemraComWrk_Debug_Mode, 1);
        const ReportRecorder recorder;
        const TTableStructure structure = ReadTableStructure(m_odbc, table);
        QCOMPARE(statements(script), sent);
        QCOMPARE(structure.KindText, QStringLiteral("ETC"));
        QCOMPARE(structure.Rows.size(), rows);
        // The failure text is set exactly when no row was read.
        QCOMPARE(structure.Failure, rows ? QString() : kTableFailure);
        QCOMPARE(recorder.texts().size(), reports);
        QCOMPARE(GVemraComWrk_Debug_Mode, std::uint16_t(1));
    }
};

QTEST_MAIN(TestTableStructure)
#include "test_tablestructure.moc"
