// The DDL script, the COMMENT statements and the clipboard texts made from a table's structure
// rows; on the PostgreSQL test server, a table as the structure reading reads it is made again by them.
#include "catalog/tableddl.h"
#include "dbaccess/db_dataset.h"
#include "tests/common/filefaults.h"
#include "tests/dbaccess/dbtest_support.h"

#include "common/zu_codepage.h"
#include "common/zu_textlines.h"

#include <QTemporaryDir>
#include <QtTest>

// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// they can carry them in data rows.
Q_DECLARE_METATYPE(TStructureRow)
Q_DECLARE_METATYPE(DbKind)

namespace {

// Scratch database that postgresRunBack creates and drops; it differs from the one the structure
// test uses.
const QString kDb = QStringLiteral("ledgrin_t_tableddl");

// A row as the structure reading fills it: name, type, digits, decimals and comment; the other
// cells hold what the grid shows beside them.
TStructureRow row(int no, const QString &name, const QString &type, const QString &digits = {},
                  const QString &decimals = {}, const QString &comment = {})
{
    TStructureRow r;
    // The No cell is right-aligned to two places (1 gives " 1"), and size, alignment and display
    // width get fixed values, so each expected line below can spell those cells out literally.
    r[CnsRetuNo] = QString::asprintf("%2d", no);
    r[CnsRetuItemName] = name;
    r[CnsRetuKata] = type;
    r[CnsRetuSize] = QStringLiteral(" 22 ");
    r[CnsRetuIci] = QStringLiteral("左寄せ");
    r[CnsDispWidth] = QStringLiteral("10");
    r[CnsRetuComment] = comment;
    r[CnsRetuKeta] = digits;
    r[CnsRetuDecimal] = decimals;
    return r;
}

// Padding in the expected lines is written through this, so each count of blanks stays visible and
// can be checked against the widths.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A fixed moment keeps the script's header line predictable; the header shows only hours and
// minutes, so the seconds here never appear in it.
const QDateTime kNow(QDate(2026, 4, 1), QTime(9, 5, 30));

} // namespace

// Checks each text builder of the DDL unit against literal expectations, then runs their output
// against a live server in postgresRunBack. m_conn is used only by that test and by the two
// catalog helpers.
class TestTableDdl : public QObject {
    Q_OBJECT

    DbConnection m_conn;

    // Runs one SELECT on m_conn and renders it as text: cells joined by '|', rows by newlines, and
    // a database null written as <null>, so a missing comment and an empty one compare
    // differently. An empty result gives an empty string.
    QString query(const QString &sql)
    {
        DbDataset q;
        q.setConnection(&m_conn);
        q.setSql(sql);
        q.open();
        QStringList lines;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }

    // What PostgreSQL's catalog says of the table: its columns, key and comments.
    QString pgStructure(const QString &table)
    {
        // The table is found by a subquery on pg_class with its name embedded as a literal, single
        // quotes doubled; pg_table_is_visible keeps only the table the search path resolves, so a
        // same-named table in another schema cannot match.
        const QString oid = QStringLiteral("(SELECT c.oid FROM pg_catalog.pg_class c WHERE c.relname = '%1'"
                                           " AND pg_catalog.pg_table_is_visible(c.oid))")
                                .arg(QString(table).replace(QLatin1Char('\''), QLatin1String("''")));
        // Three sections, each after a marker line: columns in attnum order with formatted type,
        // NOT NULL flag and comment, skipping system columns (attnum ≤ 0) and dropped ones;
        // primary-key columns in key order through WITH ORDINALITY over conkey; and the table
        // comment. Two equal snapshots mean equal types, key order and comments.
        return query(QStringLiteral("SELECT a.attnum, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod),"
                                    " a.attnotnull, pg_catalog.col_description(a.attrelid, a.attnum)"
                                    " FROM pg_catalog.pg_attribute a WHERE a.attrelid = %1 AND a.attnum > 0"
                                    " AND NOT a.attisdropped ORDER BY a.attnum")
                         .arg(oid))
            + QStringLiteral("\n--key\n")
            + query(QStringLiteral("SELECT con.conname, a.attname FROM pg_catalog.pg_constraint con,"
                                   " unnest(con.conkey) WITH ORDINALITY k(attnum, n), pg_catalog.pg_attribute a"
                                   " WHERE con.conrelid = %1 AND con.contype = 'p' AND a.attrelid = con.conrelid"
                                   " AND a.attnum = k.attnum ORDER BY k.n")
                        .arg(oid))
            + QStringLiteral("\n--comment\n") + query(QStringLiteral("SELECT pg_catalog.obj_description(%1, 'pg_class')").arg(oid));
    }

private slots:
    void columnLine_data();
    void columnLine();
    void script_data();
    void script();
    void writeFile();
    void writeFileFails();
    void commentStatements_data();
    void commentStatements();
    void clipCopy_data();
    void clipCopy();
    void gridCopy();
    void selectStatement_data();
    void selectStatement();
    void swap();
    void postgresRunBack();
};

// Each case hands DataPut one row, its record number and the target kind. The expected layout is:
// two blanks for record 1 and ", " otherwise, the name padded to 26 characters, a blank, the type
// padded to 14, then " -- " and the comment. Example: CODE is 4 characters plus 22 blanks, and
// VARCHAR2(10) is 12 characters plus 2.
void TestTableDdl::columnLine_data()
{
    QTest::addColumn<TStructureRow>("data");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<DbKind>("kind");
    QTest::addColumn<QString>("line");

    QTest::newRow("first row: name to 26, type to 15")
        << row(1, "CODE", "VARCHAR2", "10", "", "品目") << 1 << DbKind::Oracle
        << "  CODE" + blanks(22) + " VARCHAR2(10)" + blanks(2) + " -- 品目";
    QTest::newRow("later row") << row(2, "PRICE", "NUMBER", "10", "2", "単価") << 2 << DbKind::Oracle
                               << ", PRICE" + blanks(21) + " NUMBER(10,2)" + blanks(2) + " -- 単価";
    // Field-type names from a query result map to column types: ftString with 20 digits gives
    // VARCHAR2(20) here, and VARCHAR(20) on PostgreSQL.
    QTest::newRow("ftString is a text") << row(2, "NAME", "ftString", "20") << 2 << DbKind::Oracle
                                        << ", NAME" + blanks(22) + " VARCHAR2(20)" + blanks(2) + " -- ";
    QTest::newRow("ftDateTime is a date") << row(2, "MADE", "ftDateTime", "1", "0") << 2 << DbKind::Oracle
                                          << ", MADE" + blanks(22) + " DATE" + blanks(10) + " -- ";
    // These expectations follow DataPut's mapping as it stands: CHAR with digits 1 and 0 gives
    // NUMBER(1,0), and a CLOB without digits gives a bare NUMBER.
    QTest::newRow("CHAR is a number") << row(2, "FLAG", "CHAR", "1", "0") << 2 << DbKind::Oracle
                                      << ", FLAG" + blanks(22) + " NUMBER(1,0)" + blanks(3) + " -- ";
    QTest::newRow("CLOB without digits") << row(2, "MEMO", "CLOB") << 2 << DbKind::Oracle
                                         << ", MEMO" + blanks(22) + " NUMBER" + blanks(8) + " -- ";
    QTest::newRow("NUMBER without digits") << row(2, "QTY", "NUMBER") << 2 << DbKind::Oracle
                                           << ", QTY" + blanks(23) + " NUMBER" + blanks(8) + " -- ";
    // Names at or past the pad width: 25 characters leave one pad blank, and a 30-character name
    // is not cut; in both cases two blanks stand between the name and the type.
    QTest::newRow("name of 25 characters") << row(2, "ABCDEFGHIJKLMNOPQRSTUVWXY", "NUMBER", "5", "0") << 2
                                           << DbKind::Oracle
                                           << ", ABCDEFGHIJKLMNOPQRSTUVWXY  NUMBER(5,0)" + blanks(3) + " -- ";
    QTest::newRow("name of 30 characters") << row(2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "DATE") << 2 << DbKind::Oracle
                                           << ", ABCDEFGHIJKLMNOPQRSTUVWXYZ1234  DATE" + blanks(10) + " -- ";
    // On Oracle a name that is not all upper case is quoted, and the quotes count toward the 26:
    // "code" is 6 characters plus 20 blanks.
    QTest::newRow("lower-case name on Oracle") << row(2, "code", "VARCHAR2", "4") << 2 << DbKind::Oracle
                                               << ", \"code\"" + blanks(20) + " VARCHAR2(4)" + blanks(3) + " -- ";
    // Embedded double quotes are doubled inside the quoted name: a "b" becomes the 9-character "a
    // ""b""", padded with 17 blanks.
    QTest::newRow("name with a blank and a quote") << row(2, "a \"b\"", "VARCHAR2", "4") << 2 << DbKind::Sqlite
                                                   << ", \"a \"\"b\"\"\"" + blanks(17) + " VARCHAR2(4)" + blanks(3) + " -- ";
    // Each line break in the comment, CRLF or a lone LF, becomes one blank, so the remark stays on
    // the column's line.
    QTest::newRow("line break in the comment") << row(2, "CODE", "NUMBER", "3", "0", "一\r\n二\n三") << 2
                                               << DbKind::Oracle
                                               << ", CODE" + blanks(22) + " NUMBER(3,0)" + blanks(3) + " -- 一 二 三";

    // On PostgreSQL VARCHAR2 is written as VARCHAR, and a lower-case name stays bare.
    QTest::newRow("PostgreSQL varchar") << row(1, "code", "VARCHAR2", "20") << 1 << DbKind::Postgre
                                        << "  code" + blanks(22) + " VARCHAR(20)" + blanks(3) + " -- ";
    QTest::newRow("PostgreSQL numeric") << row(2, "amount", "NUMERIC", "10", "2") << 2 << DbKind::Postgre
                                        << ", amount" + blanks(20) + " NUMERIC(10,2)" + blanks(1) + " -- ";
    QTest::newRow("PostgreSQL numeric without digits") << row(2, "n", "NUMERIC") << 2 << DbKind::Postgre
                                                       << ", n" + blanks(25) + " NUMERIC" + blanks(7) + " -- ";
    QTest::newRow("PostgreSQL timestamp") << row(2, "made", "TIMESTAMP") << 2 << DbKind::Postgre
                                          << ", made" + blanks(22) + " TIMESTAMP" + blanks(5) + " -- ";
    // When the digits cell holds more than a number, the leading number becomes the precision and
    // the rest follows the parentheses. The 22-character result overruns the 14-character type
    // field, so no padding follows it.
    QTest::newRow("PostgreSQL precision before a zone")
        << row(2, "at", "TIME", "3 WITH TIME ZONE") << 2 << DbKind::Postgre
        << ", at" + blanks(24) + " TIME(3) WITH TIME ZONE -- ";
    // In the same way, "10[]" puts the length inside the parentheses and the array brackets after
    // them.
    QTest::newRow("PostgreSQL array") << row(2, "tags", "VARCHAR2", "10[]") << 2 << DbKind::Postgre
                                      << ", tags" + blanks(22) + " VARCHAR(10)[]" + blanks(1) + " -- ";
    // PostgreSQL quotes any name with upper-case letters, since it would fold a bare name to lower
    // case.
    QTest::newRow("PostgreSQL mixed-case name") << row(2, "OrderNo", "INTEGER") << 2 << DbKind::Postgre
                                                << ", \"OrderNo\"" + blanks(17) + " INTEGER" + blanks(7) + " -- ";
    QTest::newRow("PostgreSQL field type of the result") << row(2, "name", "ftString", "20") << 2 << DbKind::Postgre
                                                         << ", name" + blanks(22) + " VARCHAR(20)" + blanks(3) + " -- ";
}

void TestTableDdl::columnLine()
{
    QFETCH(TStructureRow, data);
    QFETCH(int, recNo);
    QFETCH(DbKind, kind);
    QFETCH(QString, line);
    QCOMPARE(DataPut(data, recNo, kind), line);
}

// Expected whole scripts from TableDdlLines: a time header and a table-comment header, a DROP, the
// CREATE with one DataPut line per row and the key constraint, then the COMMENT section.
void TestTableDdl::script_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QList<TStructureRow>>("rows");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<DbKind>("kind");
    QTest::addColumn<QStringList>("lines");

    const QList<TStructureRow> emp = {
        row(1, "DEPTNO", "NUMBER", "2", "0", "部署"),
        row(2, "EMPNO", "NUMBER", "4", "0", "社員's"),
        row(3, "ENAME", "VARCHAR2", "10"),
    };
    // The constraint lists keys in the order given (EMPNO before DEPTNO), not in row order. Single
    // quotes are doubled inside COMMENT literals but kept as they are in the -- remarks of the
    // column lines, and ENAME, having no comment, gets no COMMENT statement.
    QTest::newRow("composite key in key order, quotes doubled")
        << "EMP" << "社員 'a'" << emp << QStringList{"EMPNO", "DEPTNO"} << DbKind::Oracle
        << QStringList{"-- 2026/04/01 09:05",
                       "-- 社員 'a'",
                       "DROP   TABLE EMP CASCADE CONSTRAINTS;",
                       "CREATE TABLE EMP (",
                       "  DEPTNO" + blanks(20) + " NUMBER(2,0)" + blanks(3) + " -- 部署",
                       ", EMPNO" + blanks(21) + " NUMBER(4,0)" + blanks(3) + " -- 社員's",
                       ", ENAME" + blanks(21) + " VARCHAR2(10)" + blanks(2) + " -- ",
                       ",CONSTRAINT EMP_PRIMARY_KEY PRIMARY KEY ( EMPNO,DEPTNO )",
                       ");",
                       "---- コメント設定部 ",
                       "COMMENT ON TABLE EMP IS  '社員 ''a''';",
                       "COMMENT ON COLUMN EMP.DEPTNO IS  '部署';",
                       "COMMENT ON COLUMN EMP.EMPNO IS  '社員''s';"};

    // Rows are taken only up to the first one with an empty name, so column C and the comments x
    // and y never appear; with no keys there is no constraint line, and with nothing to comment
    // only the section heading is written.
    QTest::newRow("no key, no comments, rows up to the first without a name")
        << "T1" << "" << QList<TStructureRow>{row(1, "A", "ftInteger", "9", "0"), row(2, "", "DATE", "", "", "x"),
                                              row(3, "C", "DATE", "", "", "y")}
        << QStringList() << DbKind::Oracle
        << QStringList{"-- 2026/04/01 09:05",
                       "-- ",
                       "DROP   TABLE T1 CASCADE CONSTRAINTS;",
                       "CREATE TABLE T1 (",
                       "  A" + blanks(25) + " NUMBER(9,0)" + blanks(3) + " -- ",
                       ");",
                       "---- コメント設定部 "};

    // On PostgreSQL the DROP uses IF EXISTS, and the constraint takes the table's name plus _pkey,
    // quoted with it because the blank and the upper-case letter force quoting.
    QTest::newRow("PostgreSQL, hostile names")
        << "Order Lines" << "受注"
        << QList<TStructureRow>{row(1, "OrderNo", "INTEGER", "", "", "番号"), row(2, "line_no", "SMALLINT")}
        << QStringList{"line_no", "OrderNo"} << DbKind::Postgre
        << QStringList{"-- 2026/04/01 09:05",
                       "-- 受注",
                       "DROP TABLE IF EXISTS \"Order Lines\" CASCADE;",
                       "CREATE TABLE \"Order Lines\" (",
                       "  \"OrderNo\"" + blanks(17) + " INTEGER" + blanks(7) + " -- 番号",
                       ", line_no" + blanks(19) + " SMALLINT" + blanks(6) + " -- ",
                       ",CONSTRAINT \"Order Lines_pkey\" PRIMARY KEY ( line_no,\"OrderNo\" )",
                       ");",
                       "---- コメント設定部 ",
                       "COMMENT ON TABLE \"Order Lines\" IS  '受注';",
                       "COMMENT ON COLUMN \"Order Lines\".\"OrderNo\" IS  '番号';"};
}

void TestTableDdl::script()
{
    QFETCH(QString, table);
    QFETCH(QString, comment);
    QFETCH(QList<TStructureRow>, rows);
    QFETCH(QStringList, keys);
    QFETCH(DbKind, kind);
    QFETCH(QStringList, lines);
    QCOMPARE(TableDdlLines(table, comment, rows, keys, kind, kNow), lines);
}

// The file already holds a longer text, so any leftover tail would show in the byte comparison.
// The new file must hold exactly the TableDdlLines text, each line ended by CRLF, including the
// last, encoded in code page 932.
void TestTableDdl::writeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("emp.sql"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and longer script that the new one replaces whole\r\n");
    old.close();

    const QList<TStructureRow> rows = {row(1, "CODE", "VARCHAR2", "10", "", "品目")};
    QVERIFY(WriteTableDdl(path, QStringLiteral("ITEM"), QStringLiteral("品目表"), rows, {QStringLiteral("CODE")},
                          DbKind::Oracle, kNow));
    const QStringList lines = TableDdlLines(QStringLiteral("ITEM"), QStringLiteral("品目表"), rows,
                                            {QStringLiteral("CODE")}, DbKind::Oracle, kNow);
    QCOMPARE(FileBytes(path), CodePage932Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void TestTableDdl::writeFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/emp.sql"));
    // The parent directory does not exist, so the write must return false and leave no file
    // behind.
    QVERIFY(!WriteTableDdl(path, QStringLiteral("EMP"), {}, {row(1, "A", "DATE")}, {}, DbKind::Oracle, kNow));
    QVERIFY(!QFile::exists(path));
}

// Comment statements are lower case, use one blank after "is", double single quotes and quote
// names by the kind's rule; an empty table comment together with empty column comments gives an
// empty list.
void TestTableDdl::commentStatements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QList<TStructureRow>>("rows");
    QTest::addColumn<DbKind>("kind");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("nothing to store") << "EMP" << "" << QList<TStructureRow>{row(1, "EMPNO", "NUMBER")}
                                      << DbKind::Oracle << QStringList();
    // Unlike the script, this builder does not stop at a nameless row: HIRED, after row 3, still
    // gets its statement, while ENAME and row 3, having no comment, get none.
    QTest::newRow("table and columns, every row")
        << "EMP" << "社員"
        << QList<TStructureRow>{row(1, "EMPNO", "NUMBER", "", "", "社員番号"), row(2, "ENAME", "VARCHAR2"),
                                row(3, "", "DATE"), row(4, "HIRED", "DATE", "", "", "入社日")}
        << DbKind::Oracle
        << QStringList{"comment on table EMP is '社員'", "comment on column EMP.EMPNO is '社員番号'",
                       "comment on column EMP.HIRED is '入社日'"};
    QTest::newRow("quotes doubled, names quoted")
        << "my table" << "it's" << QList<TStructureRow>{row(1, "Code", "INTEGER", "", "", "'x'")}
        << DbKind::Postgre
        << QStringList{"comment on table \"my table\" is 'it''s'",
                       "comment on column \"my table\".\"Code\" is '''x'''"};
}

void TestTableDdl::commentStatements()
{
    QFETCH(QString, table);
    QFETCH(QString, comment);
    QFETCH(QList<TStructureRow>, rows);
    QFETCH(DbKind, kind);
    QFETCH(QStringList, statements);
    QCOMPARE(CommentStatements(table, comment, rows, kind), statements);
}

void TestTableDdl::clipCopy_data()
{
    QTest::addColumn<bool>("shiyou");
    QTest::addColumn<QString>("text");

    // Both texts share this head: the title, the table line with name and comment split by tabs,
    // and the index lines, each block followed by an empty line, with CRLF line ends throughout.
    const QString head = "テーブル情報表示 V0.9ADB\r\n\r\n表名：\tEMP\t社員\r\n\r\nインデックス名：\r\n"
                         "Index1情報:EMP_PK EMPNO ASC\r\nPRIMARY KEY(EMP_PK) EMPNO\r\n\r\n";
    // With shiyou false every grid cell is copied in header order, each one followed by a tab, so
    // every line ends in a tab before the CRLF.
    QTest::newRow("every cell")
        << false
        << head + "No\t項目名\t型\tサイズ\t文字表示位置\tIndex\t表示幅\tコメント\t桁数\t小数\t\r\n"
               " 1\tEMPNO\tNUMBER\t 22 \t左寄せ\t\t10\t社員番号\t4\t0\t\r\n"
               " 2\tENAME\tVARCHAR2\t 22 \t左寄せ\t\t10\t\t10\t\t\r\n"
               " 3\tHIRED\tDATE\t 22 \t左寄せ\t\t10\t\t\t\t\r\n";
    // With shiyou true only some columns are kept, the number loses its padding blank, and each
    // row ends with two empty cells and the column's DDL type, for example NUMBER(4,0) from digits
    // 4 and decimals 0.
    QTest::newRow("for a table definition")
        << true
        << head + "No\t項目名\t型\tIndex\tコメント\t桁数\t小数\t\r\n"
               "1\tEMPNO\tNUMBER\t\t社員番号\t4\t0\t\t\tNUMBER(4,0)\r\n"
               "2\tENAME\tVARCHAR2\t\t\t10\t\t\t\tVARCHAR2(10)\r\n"
               "3\tHIRED\tDATE\t\t\t\t\t\t\tDATE\r\n";
}

void TestTableDdl::clipCopy()
{
    QFETCH(bool, shiyou);
    QFETCH(QString, text);
    const QList<TStructureRow> rows = {row(1, "EMPNO", "NUMBER", "4", "0", "社員番号"), row(2, "ENAME", "VARCHAR2", "10"),
                                       row(3, "HIRED", "DATE")};
    QCOMPARE(ClipCopyText(QStringLiteral("テーブル情報表示 V0.9ADB"), QStringLiteral("EMP"), QStringLiteral("社員"),
                          {QStringLiteral("Index1情報:EMP_PK EMPNO ASC"), QStringLiteral("PRIMARY KEY(EMP_PK) EMPNO")},
                          StructureGridHeaders(), rows, shiyou),
             text);
}

void TestTableDdl::gridCopy()
{
    // Expected: the title, an empty line, the header and row lines as in the full clip copy, then
    // an empty line and the extra lines handed in, each ended by CRLF.
    QCOMPARE(GridCopyText(QStringLiteral("テーブル情報表示"), StructureGridHeaders(),
                          {row(1, "EMPNO", "NUMBER", "4", "0", "社員番号")}, {QStringLiteral("Indexファイル数 = 1")}),
             QStringLiteral("テーブル情報表示\r\n\r\n"
                            "No\t項目名\t型\tサイズ\t文字表示位置\tIndex\t表示幅\tコメント\t桁数\t小数\t\r\n"
                            " 1\tEMPNO\tNUMBER\t 22 \t左寄せ\t\t10\t社員番号\t4\t0\t\r\n"
                            "\r\n"
                            "Indexファイル数 = 1\r\n"));
}

// A name stays bare only where the kind would read it unchanged: on Oracle the upper-case EMPNO
// stays bare while "e name", "Mixed" and the double-byte table name are quoted; on PostgreSQL
// EMPNO is quoted too, since a bare one would fold to lower case.
void TestTableDdl::selectStatement_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<DbKind>("kind");
    QTest::addColumn<QString>("sql");
    QTest::newRow("plain") << "EMP" << DbKind::Oracle << "SELECT EMPNO,\"e name\",\"Mixed\" FROM EMP";
    QTest::newRow("double-byte table name") << "社員" << DbKind::Oracle << "SELECT EMPNO,\"e name\",\"Mixed\" FROM \"社員\"";
    QTest::newRow("PostgreSQL, mixed case")
        << "Emp" << DbKind::Postgre << "SELECT \"EMPNO\",\"e name\",\"Mixed\" FROM \"Emp\"";
}

void TestTableDdl::selectStatement()
{
    QFETCH(QString, table);
    QFETCH(DbKind, kind);
    QFETCH(QString, sql);
    QCOMPARE(SelectStatementText(table, {row(1, "EMPNO", "NUMBER"), row(2, "e name", "DATE"), row(3, "Mixed", "DATE")},
                                 kind),
             sql);
}

void TestTableDdl::swap()
{
    QList<TStructureRow> rows = {row(1, "EMPNO", "NUMBER", "4", "0", "社員番号"), row(2, "ENAME", "VARCHAR2")};
    // Name and comment trade places in each row; a row without a comment is left with an empty
    // name, and the other cells, such as the type, stay as they were.
    SwapNamesAndComments(rows);
    QCOMPARE(rows[0][CnsRetuItemName], QStringLiteral("社員番号"));
    QCOMPARE(rows[0][CnsRetuComment], QStringLiteral("EMPNO"));
    QCOMPARE(rows[1][CnsRetuItemName], QString());
    QCOMPARE(rows[1][CnsRetuComment], QStringLiteral("ENAME"));
    QCOMPARE(rows[1][CnsRetuKata], QStringLiteral("VARCHAR2"));
}

void TestTableDdl::postgresRunBack()
{
    // Skipped when no PostgreSQL server is configured, like the rest of the server-side tests.
    if (!dbtest::havePostgres())
        QSKIP("LEDGRIN_PG_HOST is not set");
    dbtest::pgCreateDatabase(kDb);
    m_conn.setConnectionString(dbtest::pgAdoString(kDb));
    m_conn.open();
    const QString table = QStringLiteral("Order Lines");
    // The table mixes quoted and bare names, a composite key out of column order, typmods, an
    // unsized numeric, an array and a zoned timestamp. The note comment holds a semicolon and a
    // double dash inside its literal, so the snapshots match only if both the written script and
    // executeScript keep them inside the string.
    m_conn.executeScript(QStringLiteral(
        "CREATE TABLE \"Order Lines\"(\"OrderNo\" integer, line_no smallint, \"item name\" varchar(40),"
        " amount numeric(10,2), plain_num numeric, made timestamp, at timestamp(3) with time zone,"
        " tags varchar(10)[], note text, PRIMARY KEY (line_no, \"OrderNo\"));"
        "COMMENT ON TABLE \"Order Lines\" IS '受注明細 ''lines''';"
        "COMMENT ON COLUMN \"Order Lines\".\"OrderNo\" IS '受注番号';"
        "COMMENT ON COLUMN \"Order Lines\".\"item name\" IS 'it''s \"名前\"';"
        "COMMENT ON COLUMN \"Order Lines\".note IS '備考; -- not a comment';"));
    // The catalog snapshot is taken from the table as created by hand; every later state is
    // compared with it.
    const QString before = pgStructure(table);

    // The structure as the table-information window reads it.
    const TTableStructure structure = ReadTableStructure(m_conn, table);
    QCOMPARE(structure.Failure, QString());
    // One structure row per column, nine in all.
    QCOMPARE(structure.Rows.size(), 9);
    const QList<TStructureRow> &rows = structure.Rows;
    const QString &tableComment = structure.TableComment;
    const QStringList keys = ReadTableIndexes(m_conn, table).KeyColumns;
    // Keys come back in key order, line_no before OrderNo, which is the reverse of column order.
    QCOMPARE(keys, (QStringList{QStringLiteral("line_no"), QStringLiteral("OrderNo")}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.sql"));
    // The current time is used here because the header lines are plain SQL comments and have no
    // effect on the snapshot.
    QVERIFY(WriteTableDdl(path, table, tableComment, rows, keys, DbKind::Postgre, QDateTime::currentDateTime()));
    // With the table gone, the first run's DROP ... IF EXISTS finds nothing; the second run below
    // meets the table this run made.
    m_conn.executeScript(QStringLiteral("DROP TABLE \"Order Lines\""));
    QStringList script;
    QVERIFY(ReadTextLines(path, script));
    // The script is read back from the file and run as one text, so the file encoding and the
    // statement splitting are both part of the round trip.
    m_conn.executeScript(script.join(QLatin1Char('\n')));
    QCOMPARE(pgStructure(table), before);
    // A second run drops the table it made and makes it again.
    m_conn.executeScript(script.join(QLatin1Char('\n')));
    QCOMPARE(pgStructure(table), before);

    // The comments stored one statement at a time.
    m_conn.executeScript(QStringLiteral("COMMENT ON TABLE \"Order Lines\" IS NULL;"
                                        "COMMENT ON COLUMN \"Order Lines\".\"OrderNo\" IS NULL;"
                                        "COMMENT ON COLUMN \"Order Lines\".\"item name\" IS NULL;"
                                        "COMMENT ON COLUMN \"Order Lines\".note IS NULL;"));
    // Shows that the snapshot notices comments at all; without this the next comparison would
    // prove nothing.
    QVERIFY(pgStructure(table) != before);
    // Each statement is run on its own through execute, not as a script.
    for (const QString &statement : CommentStatements(table, tableComment, rows, DbKind::Postgre))
        m_conn.execute(statement);
    QCOMPARE(pgStructure(table), before);

    m_conn.close();
    dbtest::pgDropDatabase(kDb);
}

QTEST_MAIN(TestTableDdl)
#include "test_tableddl.moc"
