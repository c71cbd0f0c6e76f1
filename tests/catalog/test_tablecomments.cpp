// Column comments read from DDL scripts (the window's own among them) and conversion-parameter
// files, and put into structure rows.
#include "catalog/tablecomments.h"
#include "catalog/tableddl.h"
#include "tests/common/reportrecorder.h"

#include "common/zu_textlines.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A structure row holding only the name, type, digits and comment cells that these tests read.
TStructureRow row(const QString &name, const QString &type, const QString &digits = {}, const QString &comment = {})
{
    TStructureRow r;
    r[CnsRetuItemName] = name;
    r[CnsRetuKata] = type;
    r[CnsRetuKeta] = digits;
    r[CnsRetuComment] = comment;
    return r;
}

// Flattens the comments into "NAME=Comment" strings so that a whole list, in order and with
// duplicates, compares in one QCOMPARE.
QStringList names(const QList<TColumnComment> &comments)
{
    QStringList list;
    for (const TColumnComment &c : comments)
        list << c.Name + QLatin1Char('=') + c.Comment;
    return list;
}

// A fixed time handed to WriteTableDdl in place of the clock, so the written scripts are the same
// on every run.
const QDateTime kNow(QDate(2026, 4, 1), QTime(9, 5));

} // namespace

class TestTableComments : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the lines to a file in the test's folder and returns its path. The program stops if
    // writing fails, so no test reads a file that was never written.
    QString file(const QString &name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(name);
        if (!WriteTextLines(path, lines))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void conv_data();
    void conv();
    void filedInf_data();
    void filedInf();
    void readsBackItsOwnScript();
    void constraintEndsTheReading();
    void commentLinesWithoutKey();
    void quotedNames();
    void tableCheck_data();
    void tableCheck();
    void withoutCreate();
    void missingFile();
    void firstEqualRowTakesTheComment();
    void conversionParameters();
};

// Each row is one script line and what Conv should give back. Comments lose their half-width
// blanks but keep full-width ones. The type runs only to the first comma, so NUMBER(10,2) gives
// "NUMBER(10". A leading comma is dropped. Quoted names lose their quotes and doubled quotes
// become single. COMMENT ON COLUMN keeps what follows the table part. Only COMMENT ON TABLE
// returns true.
void TestTableComments::conv_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("table");

    QTest::newRow("first column line") << "  CODE                       VARCHAR2(10)   -- 品目 コード" << "CODE"
                                       << "VARCHAR2(10)" << "品目コード" << false;
    QTest::newRow("later column line") << ", PRICE   NUMBER(10,2)  -- 単　価 X" << "PRICE" << "NUMBER(10" << "単　価X"
                                       << false;
    QTest::newRow("quoted name with a blank") << ", \"MY \"\"COL\"\"\"  VARCHAR2(4) --" << "MY \"COL\""
                                              << "VARCHAR2(4)" << "" << false;
    QTest::newRow("comment on column") << "COMMENT ON COLUMN EMP.EMPNO IS  '社員番号';" << "EMPNO" << "" << "社員番号"
                                       << false;
    QTest::newRow("comment on column, quoted, doubled quotes")
        << "COMMENT ON COLUMN \"MY TABLE\".\"A.B\" IS 'IT''S';" << "A.B" << "" << "IT'S" << false;
    QTest::newRow("comment on table") << "COMMENT ON TABLE EMP IS  '社員';" << "EMP" << "" << "社員" << true;
    QTest::newRow("comment on something else") << "COMMENT ON INDEX X IS 'Y';" << "" << "" << "" << false;
    QTest::newRow("closing line") << ");" << "" << "" << "" << false;
    QTest::newRow("comment section line") << "---- コメント設定部 " << "" << "" << "--コメント設定部" << false;
}

void TestTableComments::conv()
{
    QFETCH(QString, line);
    // Every output starts as "stale", so the rows that expect empty values show that Conv clears
    // each output rather than leaving it alone.
    QString name = QStringLiteral("stale"), type = name, comment = name;
    const bool table = Conv(line, name, type, comment);
    QTEST(name, "name");
    QTEST(type, "type");
    QTEST(comment, "comment");
    QTEST(table, "table");
}

// GetFiledInf splits an FLD line at commas into byte, type, p, d, c, s, name and comment. Blanks
// around items are trimmed. Missing items come back empty or 0, and numeric items that are not
// numbers come back 0.
void TestTableComments::filedInf_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("p");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");

    QTest::newRow("example") << "FLD 10,C,1,0,N,N,CODE,品目コード" << 10 << "1" << 0 << "N" << "N" << "CODE"
                             << "品目コード";
    QTest::newRow("blanks before items") << "FLD 10, C, 1, 3, N, N, NAME, 名前" << 10 << "1" << 3 << "N" << "N"
                                         << "NAME" << "名前";
    QTest::newRow("items missing") << "FLD 5,C" << 5 << "" << 0 << "" << "" << "" << "";
    QTest::newRow("numbers that are not") << "FLD X,C,1,Y,N,N,A,B" << 0 << "1" << 0 << "N" << "N" << "A" << "B";
}

void TestTableComments::filedInf()
{
    QFETCH(QString, line);
    FiledInf_Inf fld;
    // The expected type is empty in every row, whatever the line's second item. Starting it at
    // "stale" shows that it is cleared.
    fld.FldType = QStringLiteral("stale");
    GetFiledInf(line, fld);
    QTEST(fld.FldByte, "byte");
    QCOMPARE(fld.FldType, QString());
    QTEST(fld.FldP, "p");
    QTEST(fld.FldD, "d");
    QTEST(fld.FldC, "c");
    QTEST(fld.FldS, "s");
    QTEST(fld.FldNm, "name");
    QTEST(fld.FldCom, "comment");
}

// This round trip goes through WriteTableDdl for Oracle. Column names and comments come back in
// upper case, and column comments lose their blanks, while the table comment keeps its blank.
// PRICE, with an empty comment, yields no entry.
void TestTableComments::readsBackItsOwnScript()
{
    const QList<TStructureRow> rows = {row("CODE", "VARCHAR2", "10", "品目 コード"), row("name", "VARCHAR2", "20", "abc def"),
                                       row("PRICE", "NUMBER", "", "")};
    const QString path = m_dir.filePath(QStringLiteral("item.sql"));
    QVERIFY(WriteTableDdl(path, QStringLiteral("ITEM"), QStringLiteral("品目表 abc"), rows, {QStringLiteral("CODE")},
                          DbKind::Oracle, kNow));
    const TCommentFile found = ReadDdlComments(path);
    QVERIFY(found.Opened);
    QVERIFY(found.HasCreate);
    QVERIFY(!found.Stopped);
    QCOMPARE(found.TableName, QStringLiteral("ITEM"));
    // The second line's comment, not the date line before it.
    QCOMPARE(found.TableComment, QStringLiteral("品目表 ABC"));
    QCOMPARE(names(found.Comments), (QStringList{"CODE=品目コード", "NAME=ABCDEF"}));

    QList<TStructureRow> shown = {row("code", "VARCHAR2"), row("NAME", "VARCHAR2"), row("PRICE", "NUMBER", "", "元")};
    // Names match without regard to case, so "code" takes CODE's comment. PRICE, with no entry,
    // keeps its own comment "元".
    ApplyColumnComments(shown, found.Comments);
    QCOMPARE(shown[0][CnsRetuComment], QStringLiteral("品目コード"));
    QCOMPARE(shown[1][CnsRetuComment], QStringLiteral("ABCDEF"));
    QCOMPARE(shown[2][CnsRetuComment], QStringLiteral("元"));
}

// The CONSTRAINT line ends the reading, so ENAME after it and both COMMENT ON lines are never
// read. The table comment comes from the "-- 社員" line before CREATE, and the name loses its
// "SCOTT." prefix.
void TestTableComments::constraintEndsTheReading()
{
    const TCommentFile found = ReadDdlComments(file(QStringLiteral("key.sql"),
        {"-- 社員", "CREATE TABLE SCOTT.EMP(", "  EMPNO NUMBER(4,0) -- 番号", ",CONSTRAINT EMP_PK PRIMARY KEY ( EMPNO )",
         ", ENAME VARCHAR2(10) -- 名前", ");", "COMMENT ON TABLE EMP IS '別';", "COMMENT ON COLUMN EMP.ENAME IS '名前';"}));
    QCOMPARE(found.TableName, QStringLiteral("EMP"));
    QCOMPARE(found.TableComment, QStringLiteral("社員"));
    QCOMPARE(names(found.Comments), QStringList{"EMPNO=番号"});
}

// Without a key there is no constraint line, so the COMMENT ON lines after ");" are read too. CODE
// then has two entries. The column line's entry has lost its blank, and the COMMENT ON entry has
// kept it. The table's own entry "ITEM=IT'S" sits in the same list.
void TestTableComments::commentLinesWithoutKey()
{
    const QList<TStructureRow> rows = {row("CODE", "VARCHAR2", "10", "a b's"), row("QTY", "NUMBER")};
    const QString path = m_dir.filePath(QStringLiteral("nokey.sql"));
    QVERIFY(WriteTableDdl(path, QStringLiteral("ITEM"), QStringLiteral("it's"), rows, {}, DbKind::Oracle, kNow));
    const TCommentFile found = ReadDdlComments(path);
    // COMMENT ON lines after the closing line are read, their doubled quotes made single again.
    QCOMPARE(found.TableComment, QStringLiteral("IT'S"));
    QCOMPARE(names(found.Comments), (QStringList{"CODE=AB'S", "ITEM=IT'S", "CODE=A B'S"}));
    QList<TStructureRow> shown = {row("CODE", "VARCHAR2"), row("QTY", "NUMBER")};
    // The later CODE entry is the one shown, and QTY, with no entry, stays empty.
    ApplyColumnComments(shown, found.Comments);
    QCOMPARE(shown[0][CnsRetuComment], QStringLiteral("A B'S"));
    QCOMPARE(shown[1][CnsRetuComment], QString());
}

// For PostgreSQL, a blank and mixed case are quoted in the script. They are read back without
// quotes and in upper case, yet they still match the shown rows "e name" and "Mixed". No table
// comment is written here.
void TestTableComments::quotedNames()
{
    const QList<TStructureRow> rows = {row("e name", "VARCHAR2", "10", "名"), row("Mixed", "NUMBER", "", "x")};
    const QString path = m_dir.filePath(QStringLiteral("quoted.sql"));
    QVERIFY(WriteTableDdl(path, QStringLiteral("my table"), {}, rows, {QStringLiteral("e name")}, DbKind::Postgre, kNow));
    const TCommentFile found = ReadDdlComments(path);
    QCOMPARE(found.TableName, QStringLiteral("MY TABLE"));
    QCOMPARE(names(found.Comments), (QStringList{"E NAME=名", "MIXED=X"}));
    QList<TStructureRow> shown = {row("e name", "VARCHAR"), row("Mixed", "NUMERIC")};
    ApplyColumnComments(shown, found.Comments);
    QCOMPARE(shown[0][CnsRetuComment], QStringLiteral("名"));
    QCOMPARE(shown[1][CnsRetuComment], QStringLiteral("X"));
}

// The callback receives the table name and comment once CREATE is found. Returning true lets the
// column comments come. Returning false ends the reading with Stopped set and no column comments.
void TestTableComments::tableCheck_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QStringList>("comments");
    QTest::newRow("ignore: the comments still come") << true << QStringList{"EMPNO=番号"};
    QTest::newRow("yes: the reading ends") << false << QStringList();
}

void TestTableComments::tableCheck()
{
    QFETCH(bool, goOn);
    QFETCH(QStringList, comments);
    // The table name comes back in upper case from the lower-case "create table emp". The comment
    // is taken from the second line, not the date line above it.
    const QString path = file(QStringLiteral("check.sql"),
                              {"-- 2026/04/01 09:05", "-- 社員表", "DROP   TABLE EMP CASCADE CONSTRAINTS;",
                               "create table emp (", "  EMPNO NUMBER(4,0) -- 番号", ");"});
    QStringList asked;
    const TCommentFile found = ReadDdlComments(path, [&](const QString &table, const QString &comment) {
        asked << table << comment;
        return goOn;
    });
    QCOMPARE(asked, (QStringList{"EMP", "社員表"}));
    QVERIFY(found.HasCreate);
    QCOMPARE(found.Stopped, !goOn);
    QCOMPARE(found.TableComment, QStringLiteral("社員表"));
    QCOMPARE(names(found.Comments), comments);
}

// A file that opens but has no CREATE is still Opened, and it yields no comments.
void TestTableComments::withoutCreate()
{
    const TCommentFile found = ReadDdlComments(file(QStringLiteral("select.sql"), {"SELECT * FROM EMP;"}));
    QVERIFY(found.Opened);
    QVERIFY(!found.HasCreate);
    QVERIFY(found.Comments.isEmpty());
}

// A missing file gives a report from each reader, two in all, and leaves Opened false. The
// recorder captures the reports so their texts can be checked.
void TestTableComments::missingFile()
{
    ReportRecorder recorder;
    const TCommentFile ddl = ReadDdlComments(m_dir.filePath(QStringLiteral("none.sql")));
    QVERIFY(!ddl.Opened);
    QVERIFY(!ddl.HasCreate);
    const TCommentFile prm = ReadCnvPrmComments(m_dir.filePath(QStringLiteral("none.prm")));
    QVERIFY(!prm.Opened);
    QCOMPARE(recorder.reports.size(), 2);
    QVERIFY(recorder.texts().first().startsWith(QStringLiteral("*E:ファイルが存在しません。")));
}

// Only the first row whose name matches without regard to case takes the comment, so the later
// CODE row keeps "old". Row A, with no entry, keeps its empty comment, and the entry NONE, with no
// row, changes nothing.
void TestTableComments::firstEqualRowTakesTheComment()
{
    QList<TStructureRow> rows = {row("A", "X"), row("code", "X", "", "old"), row("CODE", "X", "", "old")};
    ApplyColumnComments(rows, {{QStringLiteral("CODE"), QStringLiteral("new")}, {QStringLiteral("NONE"), QStringLiteral("z")}});
    QCOMPARE(rows[0][CnsRetuComment], QString());
    QCOMPARE(rows[1][CnsRetuComment], QStringLiteral("new"));
    QCOMPARE(rows[2][CnsRetuComment], QStringLiteral("old"));
}

// The title line gives the table comment without blanks. FLD is recognised in either case and the
// name is upper-cased. Blank lines and REM lines give no entry.
void TestTableComments::conversionParameters()
{
    const TCommentFile found = ReadCnvPrmComments(file(QStringLiteral("item.prm"),
        {"title 品目 マスタ", "FLD 10,C,1,0,N,N,CODE,品目コード", "", "REM FLD 1,C,1,0,N,N,X,Y",
         "fld 20,C,1,0,N,N,name,名称"}));
    QVERIFY(found.Opened);
    QCOMPARE(found.TableComment, QStringLiteral("品目マスタ"));
    QCOMPARE(names(found.Comments), (QStringList{"CODE=品目コード", "NAME=名称"}));
}

QTEST_MAIN(TestTableComments)
#include "test_tablecomments.moc"
