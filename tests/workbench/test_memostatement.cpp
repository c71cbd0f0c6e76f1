// The statement page as statements: which lines make them, where one ends, and their kinds.
#include "dbaccess/db_sqltext.h"
#include "workbench/memostatement.h"

#include <QtTest>

class TestMemoStatement : public QObject {
    Q_OBJECT

private slots:
    // The rows show how a page splits into statements. A "--" comment line stays inside its
    // statement, "//" lines and { } blocks are dropped, and a ";" ends a statement unless it sits
    // inside a literal, a quoted name, a comment, a dollar-quoted body or a trigger's BEGIN...END.
    // The final ";" is never part of the statement.
    void statementsOfPage_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("-- comment keeps its line to itself")
            << QStringList{"select *", "-- the columns", "from t"} << QStringList{"select *\n-- the columns\nfrom t"};
        QTest::newRow("// lines and { } blocks left out")
            << QStringList{"//note", "select 1", "{", "where 1 = 0", "}", "from t;"} << QStringList{"select 1\nfrom t"};
        // A page holding nothing but comments and blocks gives an empty list.
        QTest::newRow("only comments and blocks") << QStringList{"//a", "{", "select 1", "}"} << QStringList{};
        QTest::newRow("closing quote kept when paired")
            << QStringList{"update t set a = 'a';"} << QStringList{"update t set a = 'a'"};
        // A lone closing quote before the ";" is dropped, while the quote of a paired literal is
        // kept.
        QTest::newRow("unpaired final quote from program source")
            << QStringList{"select * from t';"} << QStringList{"select * from t"};
        QTest::newRow("doubled quote inside a literal")
            << QStringList{"select 'it''s'"} << QStringList{"select 'it''s'"};
        QTest::newRow("two statements")
            << QStringList{"insert into t values ('a;b');", "update t set a = 1;"}
            << QStringList{"insert into t values ('a;b')", "update t set a = 1"};
        QTest::newRow("; in a quoted name and a comment")
            << QStringList{"select \"a;b\" from t -- one; two", ";"} << QStringList{"select \"a;b\" from t -- one; two"};
        // In E'...' a backslash escapes the quote, so the ";" inside the literal does not end the
        // statement. On the next line 'x' is an ordinary literal ended by ";". Two lines therefore
        // give three statements.
        QTest::newRow("escape string with a backslashed quote and ;")
            << QStringList{"insert into t values (E'it\\'s; ok');", "else'x'; select 2"}
            << QStringList{"insert into t values (E'it\\'s; ok')", "else'x'", "select 2"};
        // A comment after the last ";" does not make a statement of its own.
        QTest::newRow("comment after the last statement")
            << QStringList{"select 1; -- done; really"} << QStringList{"select 1"};
        QTest::newRow("dollar-quoted body")
            << QStringList{"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql;", "SELECT f();"}
            << QStringList{"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql", "SELECT f()"};
        // The ";" inside the trigger's BEGIN...END is kept. The statement ends only at "END;".
        QTest::newRow("trigger body")
            << QStringList{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN", "  UPDATE t SET a = CASE WHEN a > 1 THEN 1 END;",
                           "END;", "select 2"}
            << QStringList{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  UPDATE t SET a = CASE WHEN a > 1 THEN 1 END;\nEND",
                           "select 2"};
        // BEGIN followed directly by ";" ends there as a transaction statement, not as a trigger
        // body.
        QTest::newRow("BEGIN transaction is a statement of its own")
            << QStringList{"BEGIN;", "update t set a = 1;", "COMMIT;"}
            << QStringList{"BEGIN", "update t set a = 1", "COMMIT"};
    }
    void statementsOfPage()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, statements);
        QCOMPARE(ExecStatements(lines), statements);
    }

    // Code groups by the rows: 0 for SELECT-like and unknown statements, 1 to 3 for INSERT, UPDATE
    // and DELETE, 10 to 12 for DROP, 20 to 22 for CREATE, 30 for ALTER and 40 for GRANT. Result is
    // true only for SELECT-like statements. Keywords inside literals do not affect the kind.
    void kindFromLeadingKeyword_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("done");
        QTest::addColumn<bool>("result");
        const QString none;
        QTest::newRow("SELECT with UPDATED_AT") << "SELECT UPDATED_AT, deleted FROM t" << 0 << "SELECT" << none << true;
        QTest::newRow("lower-case select") << "select * from t" << 0 << "SELECT" << none << true;
        QTest::newRow("WITH") << "with x as (select 1) select * from x" << 0 << "SELECT" << none << true;
        QTest::newRow("VALUES") << "VALUES (1), (2)" << 0 << "SELECT" << none << true;
        QTest::newRow("EXPLAIN") << "explain select 1" << 0 << "SELECT" << none << true;
        QTest::newRow("SHOW") << "SHOW search_path" << 0 << "SELECT" << none << true;
        // Comments and an opening bracket are skipped before the keyword is read, so the "insert"
        // and "update" inside them do not count.
        QTest::newRow("comments and bracket first") << "-- insert\n/* update */ (select 1)" << 0 << "SELECT" << none << true;
        QTest::newRow("INSERT") << "insert into t select * from u" << 1 << "INSERT" << "挿入しました" << false;
        QTest::newRow("UPDATE") << "UPDATE t SET a = 'DELETE'" << 2 << "UPDATE" << "更新しました" << false;
        QTest::newRow("DELETE") << "delete from t where name = 'INSERT'" << 3 << "DELETE" << "削除しました" << false;
        QTest::newRow("DROP TABLE") << "DROP TABLE t" << 11 << "DROP TABLE" << "表削除しました" << false;
        QTest::newRow("DROP USER") << "drop user u" << 12 << "DROP USER" << "ユーザー削除しました" << false;
        // A DROP that is neither TABLE nor USER gets code 10, the label "DROP" and no done text.
        QTest::newRow("DROP INDEX") << "DROP INDEX table_idx" << 10 << "DROP" << none << false;
        QTest::newRow("CREATE TABLE") << "create table t (a int)" << 21 << "CREATE TABLE" << "表作成しました" << false;
        QTest::newRow("CREATE TEMP TABLE") << "CREATE TEMP TABLE t (a int)" << 21 << "CREATE TABLE" << "表作成しました" << false;
        QTest::newRow("CREATE USER") << "CREATE USER u" << 22 << "CREATE" << "ユーザー作成しました" << false;
        // "user_table" does not make this CREATE USER. Only the word straight after CREATE decides
        // the kind.
        QTest::newRow("CREATE VIEW of a table") << "CREATE VIEW v AS SELECT * FROM user_table" << 20 << "CREATE" << none << false;
        QTest::newRow("ALTER") << "ALTER TABLE t ADD b int" << 30 << none << none << false;
        QTest::newRow("GRANT") << "GRANT SELECT ON t TO u" << 40 << none << none << false;
        // An unknown keyword keeps it as the label, with code 0, but Result is false.
        QTest::newRow("other statement") << "truncate t" << 0 << "TRUNCATE" << none << false;
    }
    void kindFromLeadingKeyword()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, label);
        QFETCH(QString, done);
        QFETCH(bool, result);
        const TStatementKind kind = StatementKind(sql);
        QCOMPARE(kind.Code, code);
        QCOMPARE(kind.Label, label);
        QCOMPARE(kind.DoneText, done);
        QCOMPARE(kind.Result, result);
    }

    // The line is the label, "文実行しました", then the count with "件" when rows is 0 or more, then the
    // done text. For example, UPDATE with 3 rows gives "UPDATE文実行しました3件更新しました", while -1 leaves
    // the count out.
    void memoLines_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("line");
        QTest::newRow("UPDATE of 3 rows") << "UPDATE t SET a = 1" << qint64(3) << "UPDATE文実行しました3件更新しました";
        QTest::newRow("CREATE USER") << "CREATE USER u" << qint64(-1) << "CREATE文実行しましたユーザー作成しました";
        QTest::newRow("DROP TABLE") << "DROP TABLE t" << qint64(-1) << "DROP TABLE文実行しました表削除しました";
        QTest::newRow("other") << "COMMENT ON TABLE t IS 'x'" << qint64(-1) << "COMMENT文実行しました";
    }
    void memoLines()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, rows);
        QFETCH(QString, line);
        QCOMPARE(ExecDoneLine(StatementKind(sql), rows), line);
    }

    void leadingKeywordPastComments()
    {
        // Blanks, block comments, line comments and opening brackets are skipped, and the keyword
        // comes back upper-cased. A text that starts with a quote has no keyword.
        QCOMPARE(DbLeadingKeyword(QStringLiteral("  /* a */ -- b\n ((select 1))")), QStringLiteral("SELECT"));
        QCOMPARE(DbLeadingKeyword(QStringLiteral("'select'")), QString());
    }
};

QTEST_MAIN(TestMemoStatement)
#include "test_memostatement.moc"
