// The statement page's rules and the quoting of table names for table mode.
#include "browser/statementpage.h"
#include "browser/tablename.h"

#include <QtTest>

// Tests the statement-page and table-name functions directly, with no window or database.
// BuildStatement turns a page's lines into the SQL to run and an optional column-width array.
// ReplaceColumnWidthLine rewrites the width line, and ExecStatement filters the page for
// execution. QuoteTableName, TypedTableName, FindListedTable and TableSqlName turn names into SQL
// text or list rows for each DbKind. Each _data slot supplies full inputs and the exact expected
// results that its matching slot checks with QFETCH and QTEST.
class TestStatementPage : public QObject {
    Q_OBJECT

private slots:
    void statement_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("sql");
        // Each kept line gets a leading space and no newline, hence the blank at the start of
        // every expected statement.
        QTest::newRow("lines joined by blanks") << QStringList{"select *", "from emp"} << " select * from emp";
        // Lines from a lone "{" to a lone "}" are dropped, the braces included.
        QTest::newRow("block left out") << QStringList{"select *", "{", "where 1=0", "}", "from emp"}
                                        << " select * from emp";
        // Only a line that is exactly "}" ends a block, so "} x" stays as text.
        QTest::newRow("closing brace alone is a line") << QStringList{"select '}'", "} x"} << " select '}' } x";
        // Lines starting with // are dropped, both notes and the width line.
        QTest::newRow("comments left out") << QStringList{"// note", "select 1", "//COLW=5"} << " select 1";
        // Only one trailing semicolon is removed, so "select 1;;" keeps one.
        QTest::newRow("one final semicolon removed") << QStringList{"select 1;;"} << " select 1;";
        // After a line holding a -- comment the next line starts on a new line, so the comment
        // does not swallow "from t".
        QTest::newRow("dash comment keeps the rest") << QStringList{"select a -- the key", "from t"}
                                                     << " select a -- the key\n from t";
        // When nothing remains the result is a null QString, not a blank.
        QTest::newRow("only comments") << QStringList{"// a", "{", "select 1", "}"} << QString();
        QTest::newRow("blank page") << QStringList{"", "  "} << QString();
    }
    void statement()
    {
        QFETCH(QStringList, lines);
        QTEST(BuildStatement(lines, true).Sql, "sql");
    }

    void columnWidths()
    {
        // The width line is matched without regard to case. Values that are not numbers or are
        // negative become 0, and unlisted slots are 0, so 5,30,x,-2,8 gives 5,30,0,0,8,0.
        const TStatementPage page = BuildStatement({"select * from emp;", "//colw=5,30,x,-2,8"}, true);
        QVERIFY(page.ColWidths.has_value());
        const auto &w = *page.ColWidths;
        QCOMPARE(QList<int>({w[0], w[1], w[2], w[3], w[4], w[5]}), QList<int>({5, 30, 0, 0, 8, 0}));
        // With the second argument false no width array is produced, even when the width line is
        // present.
        QVERIFY(!BuildStatement({"select 1", "//COLW=5"}, false).ColWidths.has_value());
        // A width line inside a skipped block still counts.
        QVERIFY(BuildStatement({"{", "//COLW=7", "}", "select 1"}, true).ColWidths.has_value());
        // More values than the array holds are cut off, never written past it.
        QStringList many;
        // 2000 values, far more than any column count, and building must still succeed and report
        // widths.
        for (int i = 0; i < 2000; ++i)
            many << QStringLiteral("1");
        QVERIFY(BuildStatement({"//COLW=" + many.join(',')}, true).ColWidths.has_value());
    }

    void widthLineReplaced()
    {
        // Every width line is removed whatever its case, and one upper-case line with the new
        // widths is appended at the end.
        const QStringList lines = ReplaceColumnWidthLine({"//COLW=1,2", "select *", "//colw=3", "from emp"}, {5, 15, 8});
        QCOMPARE(lines, QStringList({"select *", "from emp", "//COLW=5,15,8"}));
    }

    void execLeavesOutSlashLines()
    {
        // Unlike BuildStatement, braces and the ; are kept and lines are joined by newlines, and
        // only // lines are dropped.
        QCOMPARE(ExecStatement({"update t set a = 1;", "//COLW=3", "{", "}"}), QStringLiteral("update t set a = 1;\n{\n}"));
    }

    void tableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checkKanji");
        QTest::addColumn<DbKind>("dbType");
        QTest::addColumn<QString>("opened");
        // With checkKanji true a name holding Japanese is quoted; with it false, as in the SQLite
        // row, it stays bare.
        QTest::newRow("japanese") << "社員" << true << DbKind::Oracle << "\"社員\"";
        // A plain schema prefix stays bare and only the part that needs quotes is quoted.
        QTest::newRow("schema and japanese") << "TANAKA.社員" << true << DbKind::Oracle << "TANAKA.\"社員\"";
        QTest::newRow("plain upper on oracle") << "EMP" << true << DbKind::Oracle << "EMP";
        QTest::newRow("kanji check off") << "社員" << false << DbKind::Sqlite << "社員";
        // Quoting follows each database's case folding: PostgreSQL quotes upper-case letters,
        // Oracle quotes lower-case ones, and SQLite leaves any case bare.
        QTest::newRow("mixed case on postgres") << "OrderLines" << true << DbKind::Postgre << "\"OrderLines\"";
        QTest::newRow("schema mixed case on postgres") << "sales.OrderLines" << false << DbKind::Postgre
                                                       << "sales.\"OrderLines\"";
        QTest::newRow("lower case on postgres") << "emp" << true << DbKind::Postgre << "emp";
        QTest::newRow("lower case on oracle") << "emp" << true << DbKind::Oracle << "\"emp\"";
        QTest::newRow("any case on sqlite") << "Emp" << true << DbKind::Sqlite << "Emp";
        // An embedded double quote is doubled inside the quotes.
        QTest::newRow("quote inside doubled") << "表\"x" << true << DbKind::Sqlite << "\"表\"\"x\"";
        // Semicolons and comment marks force quotes, so the whole string stays one identifier.
        QTest::newRow("statement in a name") << "x;drop/**/table/**/payroll;--" << true << DbKind::Postgre
                                             << "\"x;drop/**/table/**/payroll;--\"";
        // Reserved words are quoted, as are names with blanks.
        QTest::newRow("reserved word") << "order" << true << DbKind::Postgre << "\"order\"";
        QTest::newRow("blank") << "my table" << true << DbKind::Sqlite << "\"my table\"";
        // Parts already in quotes pass through unchanged, and a dot inside quotes does not split
        // the name.
        QTest::newRow("typed quoted parts") << "\"Sales Dept\".\"Orders\"" << true << DbKind::Postgre
                                            << "\"Sales Dept\".\"Orders\"";
        QTest::newRow("dot inside quotes") << "\"a.b\"" << true << DbKind::Postgre << "\"a.b\"";
        // "Sales" needs quotes on PostgreSQL and "orders" does not, giving "Sales".orders.
        QTest::newRow("schema needing quotes") << "Sales.orders" << true << DbKind::Postgre << "\"Sales\".orders";
        // After Japanese text, a leading dot or a stray quote, the dot does not split the name and
        // the whole string is quoted as one.
        QTest::newRow("dot after japanese stays in the name") << "表.名" << true << DbKind::Oracle << "\"表.名\"";
        QTest::newRow("leading dot is one name") << ".emp" << true << DbKind::Postgre << "\".emp\"";
        QTest::newRow("stray quote is one name") << "ab\"c.d" << true << DbKind::Sqlite << "\"ab\"\"c.d\"";
        // Empty input gives empty output, not a pair of quotes.
        QTest::newRow("empty") << "" << true << DbKind::Postgre << "";
    }
    void tableName()
    {
        QFETCH(QString, name);
        QFETCH(bool, checkKanji);
        QFETCH(DbKind, dbType);
        QTEST(QuoteTableName(name, checkKanji, dbType), "opened");
    }

    void typedName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "emp" << "emp";
        // Text after the first unquoted comma is a comment and is dropped, while blanks inside the
        // name are kept.
        QTest::newRow("entry with its comment") << "emp,社員マスタ" << "emp";
        QTest::newRow("blanks kept") << "my table" << "my table";
        // A quoted entry loses its quotes and its doubled quotes collapse, and a comma inside
        // quotes belongs to the name.
        QTest::newRow("quoted entry") << "\"my table\",comment" << "my table";
        QTest::newRow("quoted entry with a comma") << "\"a,b\",comment" << "a,b";
        QTest::newRow("doubled quotes") << "\"it's \"\"q\"\"\"" << "it's \"q\"";
        QTest::newRow("typed quoted parts left whole") << "\"Sales\".\"Orders\"" << "\"Sales\".\"Orders\"";
    }
    void typedName()
    {
        QFETCH(QString, text);
        QTEST(TypedTableName(text), "name");
    }

    void listedTable_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DbKind>("dbType");
        QTest::addColumn<int>("row");
        // The list rows are 0 Dup, 1 dup, 2 MixedCase, 3 sales.orders, 4 ab and 5 AB.
        const QStringList pg = {"Dup", "dup", "MixedCase", "sales.orders", "ab", "AB"};
        // An exact match comes first, then the name as the database folds it (DUP to dup, Emp to
        // EMP), then a match without regard to case.
        QTest::newRow("exact") << pg << "Dup" << DbKind::Postgre << 0;
        QTest::newRow("folded as PostgreSQL reads it") << pg << "DUP" << DbKind::Postgre << 1;
        QTest::newRow("without regard to case") << pg << "mixedcase" << DbKind::Postgre << 2;
        QTest::newRow("with its schema") << pg << "SALES.ORDERS" << DbKind::Postgre << 3;
        // "Ab" matches both "ab" and "AB" without regard to case, and that tie gives -1.
        QTest::newRow("two differing only in case") << pg << "Ab" << DbKind::Sqlite << -1;
        // A name without its schema does not match an entry that has one.
        QTest::newRow("not listed") << pg << "orders" << DbKind::Postgre << -1;
        QTest::newRow("folded as Oracle reads it") << QStringList{"emp", "EMP"} << "Emp" << DbKind::Oracle << 1;
    }
    void listedTable()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, name);
        QFETCH(DbKind, dbType);
        QTEST(FindListedTable(listed, name, dbType), "row");
    }

    void catalogTable_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DbKind>("dbType");
        QTest::addColumn<QString>("sql");
        // With an empty schema there is no prefix, and the dot is quoted as part of the name.
        QTest::newRow("dot is part of the name") << "" << "a.b" << DbKind::Postgre << "\"a.b\"";
        QTest::newRow("schema and name") << "Sales Dept" << "Orders" << DbKind::Postgre << "\"Sales Dept\".\"Orders\"";
        QTest::newRow("plain schema") << "sales" << "orders" << DbKind::Postgre << "sales.orders";
        QTest::newRow("japanese quoted") << "" << "顧客" << DbKind::Postgre << "\"顧客\"";
    }
    void catalogTable()
    {
        QFETCH(QString, schema);
        QFETCH(QString, name);
        QFETCH(DbKind, dbType);
        QTEST(TableSqlName(schema, name, true, dbType), "sql");
    }
};

QTEST_MAIN(TestStatementPage)
#include "test_statementpage.moc"
