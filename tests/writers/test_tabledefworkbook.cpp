// The table-definition workbook read back with openpyxl: sheet names, links, row counts from real
// SQLite and PostgreSQL tables, structure rows, borders, texts beginning with "=", both modes, abort.
#include "writers/tabledefworkbook.h"
#include "common/zu_workenv.h"
#include "dbaccess/db_connection.h"
#include "tests/dbaccess/dbtest_support.h"
#include "tests/spreadsheet/xlsxreader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes table-definition workbooks from a small SQLite database built once in initTestCase, plus
// a PostgreSQL database when a test server is available, and checks them through the JSON that
// ReadWorkbook returns: a "sheets" array whose entries carry a name, a "cells" map keyed by cell
// name, widths, footer and margins. The write helper fills in whatever a test leaves unset in the
// job (the seven-entry list, the SQLite connection, a reader answering from m_infos), so each test
// sets only what it checks. The fixtures force sheet renaming: an over-long name, forbidden
// characters, names differing only in case, and the contents sheet's own name.
const QString CnsLong = QStringLiteral("a_table_name_longer_than_thirty_one_characters");
// Each of [ ] : * ? / and the backslash becomes "_" in the sheet name, giving "x_1__y_z__w_v"; the
// table itself gets no rows, so its count is 0.
const QString CnsForbidden = QStringLiteral("x[1]:y*z?/w\\v");
// Cell A1 of every table sheet when the contents sheet exists: a formula linking back to A1 of the
// contents sheet.
const QString CnsTitleLink = QStringLiteral("=HYPERLINK(\"#'表名一覧'!A1\",\"テーブル情報表示 Ver 0.98SA\")");
// Border styles as the reader reports them for a cell ruled thin on all four sides.
const QJsonArray CnsThin{"thin", "thin", "thin", "thin"};

// Builds one structure row; size, alignment and width get values that must appear nowhere on the
// sheet, and the numbers may come padded (" 7") or not numeric ("x").
TStructureRow row(const QString &ArgNo, const QString &ArgName, const QString &ArgType, const QString &ArgIndex,
                  const QString &ArgComment, const QString &ArgKeta, const QString &ArgDecimal)
{
    TStructureRow r;
    r[CnsRetuNo] = ArgNo;
    r[CnsRetuItemName] = ArgName;
    r[CnsRetuKata] = ArgType;
    r[CnsRetuSize] = QStringLiteral("99");   // not shown on the sheet
    r[CnsRetuIci] = QStringLiteral("左寄せ"); // not shown
    r[CnsRetuIndex] = ArgIndex;
    r[CnsDispWidth] = QStringLiteral("12");  // not shown
    r[CnsRetuComment] = ArgComment;
    r[CnsRetuKeta] = ArgKeta;
    r[CnsRetuDecimal] = ArgDecimal;
    return r;
}

} // namespace

// Each private slot is one test; initTestCase runs first, so the database, m_tables and m_infos
// exist for all of them.
class TestTableDefWorkbook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contentsAndTableSheets();
    void structureRows_data();
    void structureRows();
    void tandoku_data();
    void tandoku();
    void abortKeepsContents();
    void postgresRowCounts();
    void unreadableStructureIsMarked();
    void failedSave();
    void defaultFileInWorkFolder();

private:
    // Writes the workbook of the SQLite file's list and reads it back.
    QJsonObject write(TTableDefWorkbookJob ArgJob, const QString &ArgFile, TTableDefWorkbookResult *ArgResult = nullptr);
    // An index past the last sheet yields an empty object rather than failing.
    QJsonObject sheet(const QJsonObject &ArgBook, int ArgIndex) const { return ArgBook["sheets"][ArgIndex].toObject(); }
    // A cell that was never written reads as an empty object, which the tests use to prove that
    // nothing lies outside a grid.
    QJsonObject cell(const QJsonObject &ArgSheet, const QString &ArgName) const { return ArgSheet["cells"][ArgName].toObject(); }
    QStringList sheetNames(const QJsonObject &ArgBook) const;

    // Holds the SQLite file and every workbook written; QTemporaryDir removes it with the test
    // object.
    QTemporaryDir m_dir;
    // Opened once in initTestCase and shared by every test that calls write.
    DbConnection m_sqlite;
    // The default job list, in the order of the contents rows.
    QList<TTableListEntry> m_tables;
    // Only "emp" has an entry, so every other name gets a default TTableDefInfo from value().
    QMap<QString, TTableDefInfo> m_infos;
};

void TestTableDefWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // FailIfMissing=False lets opening create the database file inside the temporary folder.
    m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + m_dir.filePath("tabledef.db"));
    m_sqlite.open();
    m_sqlite.executeScript(QStringLiteral(
        "CREATE TABLE emp (id INTEGER PRIMARY KEY, name TEXT);"
        "INSERT INTO emp VALUES (1,'a'),(2,'b'),(3,'c');"
        "CREATE TABLE \"%1\" (id INTEGER);"
        "INSERT INTO \"%1\" VALUES (1),(2);"
        "CREATE TABLE \"%2\" (id INTEGER);"
        "CREATE TABLE \"Dept\" (id INTEGER);"
        "INSERT INTO \"Dept\" VALUES (1);"
        "CREATE TABLE \"表名一覧\" (id INTEGER);"
        "INSERT INTO \"表名一覧\" VALUES (1),(2),(3),(4),(5);")
                                 .arg(CnsLong, CnsForbidden));
    // The list as the window's selector holds it: two entries differing only in case (SQLite counts
    // the same table for both), one not in the database, and comments beginning with "=".
    m_tables = {
        {QStringLiteral("emp"), QStringLiteral("=SUM(1,2)"), QString()},
        {CnsLong, QStringLiteral("長い名前"), QString()},
        {CnsForbidden, QString(), QString()},
        {QStringLiteral("Dept"), QStringLiteral("部署"), QString()},
        {QStringLiteral("DEPT"), QString(), QString()},
        {QStringLiteral("表名一覧"), QStringLiteral("目次と同じ名前"), QString()},
        {QStringLiteral("missing"), QStringLiteral("ない表"), QString()},
    };
    TTableDefInfo emp;
    // The padded " 1" and " 7" must come out as the numbers 1 and 7, the empty and the non-numeric
    // decimal as 0, and the comment beginning with "=" as text.
    emp.Structure.Rows = {row(" 1", "id", "INTEGER", "Index", "社員番号", " 7", ""),
                          row(" 2", "name", "TEXT", "", "=cmd|' /C calc'!A0", "20", "x")};
    emp.Indexes.Lines = {QStringLiteral("PRIMARY KEY(emp_pk) id")};
    m_infos.insert(QStringLiteral("emp"), emp);
}

// Sheet names in workbook order, for comparing with an expected list.
QStringList TestTableDefWorkbook::sheetNames(const QJsonObject &ArgBook) const
{
    QStringList names;
    for (const QJsonValue &s : ArgBook["sheets"].toArray())
        names << s["name"].toString();
    return names;
}

// The job arrives by value, so filling in defaults leaves the caller's copy untouched; on a save
// error it warns and returns an empty object, which is why callers check isEmpty() first.
QJsonObject TestTableDefWorkbook::write(TTableDefWorkbookJob ArgJob, const QString &ArgFile, TTableDefWorkbookResult *ArgResult)
{
    ArgJob.File = ArgFile;
    if (ArgJob.Tables.isEmpty())
        ArgJob.Tables = m_tables;
    ArgJob.Connect = &m_sqlite;
    if (!ArgJob.Reader)
        ArgJob.Reader = [this](const TTableListEntry &ArgTable) { return m_infos.value(ArgTable.Name); };
    const TTableDefWorkbookResult result = WriteTableDefWorkbook(ArgJob);
    if (ArgResult)
        *ArgResult = result;
    if (!result.SaveError.isEmpty()) {
        qWarning() << result.SaveError;
        return {};
    }
    return ReadWorkbook(result.File);
}

// Mode off: the contents sheet and a sheet per entry under valid, unique names, each linked both ways.
void TestTableDefWorkbook::contentsAndTableSheets()
{
    // A folder name holding "&" checks that the footer escapes the path.
    QDir(m_dir.path()).mkdir("a&b");
    QStringList progress;
    TTableDefWorkbookJob job;
    job.Progress = [&](const QString &ArgText) { progress << ArgText; };
    TTableDefWorkbookResult result;
    // Asked for .xls; the next check shows the writer saves under .xlsx instead.
    const QJsonObject book = write(job, m_dir.filePath("a&b/tabledef.xls"), &result);
    QVERIFY(!book.isEmpty());
    QCOMPARE(result.File, m_dir.filePath("a&b/tabledef.xlsx"));
    // Every entry gets a sheet, the one missing from the database included: 7.
    QCOMPARE(result.TableSheets, 7);
    QCOMPARE(progress.first(), "エクセルファイルを生成中");
    // After the start message comes one message per table, numbered n/7, so progress[1] to
    // progress[7] are the seven tables.
    QCOMPARE(progress[1], "エクセルファイルを生成中(1/7)");
    QCOMPARE(progress[7], "エクセルファイルを生成中(7/7)");
    QCOMPARE(progress.last(), "エクセルファイルを生成完了");

    // Sheet names are cut to 31 characters.
    const QString longSheet = CnsLong.left(31);
    // Clashes are found regardless of case: "DEPT" after "Dept" becomes "DEPT (2)", and the table
    // named like the contents sheet becomes "表名一覧 (2)".
    QCOMPARE(sheetNames(book), (QStringList{"表名一覧", "emp", longSheet, "x_1__y_z__w_v", "Dept", "DEPT (2)",
                                            "表名一覧 (2)", "missing"}));

    const QJsonObject contents = sheet(book, 0);
    QCOMPARE(cell(contents, "A1")["value"].toString(), "Ledgrin");
    QCOMPARE(cell(contents, "C1")["value"].toString(), "表仕様書 ");
    // The header row under the title; only the count column's header is not centred.
    const QStringList heads{"No", "表ＩＤ", "表名コメント", "登録件数"};
    for (int col = 0; col < 4; ++col) {
        QCOMPARE(cell(contents, XlsxCellName(1, col))["value"].toString(), heads[col]);
        QCOMPARE(cell(contents, XlsxCellName(1, col))["align"].toString(), col < 3 ? "center" : QString());
    }
    // Each entry links to the sheet it was given, even where its name had to change.
    const QStringList targets{"emp", longSheet, "x_1__y_z__w_v", "Dept", "DEPT (2)", "表名一覧 (2)", "missing"};
    // Expected counts in list order; Dept and DEPT both count the same SQLite table, and the
    // missing table has no value at all.
    const QList<QJsonValue> counts{3, 2, 0, 1, 1, 5, QJsonValue::Null};
    // XlsxCellName takes a zero-based row and column, so entry i sits on sheet row 3 + i: emp's
    // comment is C3 and its count D3.
    for (int i = 0; i < int(m_tables.size()); ++i) {
        const int r = 2 + i;
        QCOMPARE(cell(contents, XlsxCellName(r, 0))["value"].toInt(), i + 1);
        const QJsonObject link = cell(contents, XlsxCellName(r, 1));
        QCOMPARE(link["type"].toString(), "f");
        // The shown text keeps the list's name while the link target uses the sheet's actual name.
        QCOMPARE(link["value"].toString(),
                 QStringLiteral("=HYPERLINK(\"#'%1'!A1\",\"%2\")").arg(targets[i], m_tables[i].Name));
        QCOMPARE(cell(contents, XlsxCellName(r, 3))["value"], counts[i]);
        QCOMPARE(cell(contents, XlsxCellName(r, 3))["format"].toString(), "#,##0_ ");
        for (int col = 0; col < 4; ++col)
            QCOMPARE(cell(contents, XlsxCellName(r, col))["border"].toArray(), CnsThin);
    }
    // The entry that is not in the database has no count: it is marked beside its row and reported.
    for (int i = 0; i < int(m_tables.size()); ++i)
        QCOMPARE(cell(contents, XlsxCellName(2 + i, 4))["value"].toString(),
                 m_tables[i].Name == "missing" ? QStringLiteral("*E:件数を取得できません") : QString());
    QCOMPARE(result.Failures, QStringList{"missing: 件数を取得できません"});
    // A comment beginning with "=" stays the text it is.
    QCOMPARE(cell(contents, "C3")["type"].toString(), "s");
    QCOMPARE(cell(contents, "C3")["value"].toString(), "=SUM(1,2)");
    // Nothing is written below the last entry.
    QVERIFY(cell(contents, XlsxCellName(2 + int(m_tables.size()), 0)).isEmpty());
    const QJsonObject widths = contents["widths"].toObject();
    // Column B is set to about 30 characters; the range allows a fractional part.
    QVERIFY(widths["B"].toDouble() >= 30 && widths["B"].toDouble() < 31);

    // Sheets 1 to 7 hold the tables in list order; B3 carries the list's name even where the sheet
    // was renamed.
    for (int s = 1; s < 8; ++s) {
        const QJsonObject table = sheet(book, s);
        QCOMPARE(cell(table, "A1")["value"].toString(), CnsTitleLink);
        QCOMPARE(cell(table, "B3")["value"].toString(), m_tables[s - 1].Name);
    }
    // Footer: the path with its "&" doubled, so that it prints as it is; margins in millimetres.
    const QJsonObject footer = contents["footer"].toObject();
    // &L opens the left section and &C the centre; a single "&" in the path would start a header
    // code, hence the doubled one.
    QVERIFY(contents["rawFooter"].toString().startsWith(
        "&L&\"ＭＳ ゴシック\"&8" + QString(result.File).replace("&", "&&") + "&C"));
    QCOMPARE(footer["center"]["text"].toString(), "P &P/&N");
    // &A prints the sheet name; the date and time change with every run, so only their shape is
    // checked.
    QVERIFY(QRegularExpression("^&A 作成日：\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(footer["right"]["text"].toString()).hasMatch());
    // Table sheets carry the same footer as the contents sheet.
    QCOMPARE(sheet(book, 3)["rawFooter"], contents["rawFooter"]);
    // Margins are stored in inches: 15 mm is 15 / 25.4, about 0.59.
    QCOMPARE(contents["margins"]["left"].toDouble(), 15 / 25.4);
    QCOMPARE(contents["margins"]["right"].toDouble(), 5 / 25.4);
}

void TestTableDefWorkbook::structureRows_data()
{
    // One, three and no index lines move the structure header to zero-based rows 8, 10 and 7.
    QTest::addColumn<QStringList>("indexLines");
    QTest::newRow("one index line") << QStringList{"PRIMARY KEY(emp_pk) id"};
    QTest::newRow("three index lines") << QStringList{"Indexファイル数 = 2", "Index1情報:EMP_PK ID ASC", "Index2情報:EMP_X NAME ASC"};
    QTest::newRow("no index line") << QStringList{};
}

// The index lines from row 5, the structure's header row 7 + n below them, the seven columns with
// numbers as numbers, borders over exactly the grid.
void TestTableDefWorkbook::structureRows()
{
    QFETCH(QStringList, indexLines);
    TTableDefInfo info = m_infos.value("emp");
    info.Indexes.Lines = indexLines;
    TTableDefWorkbookJob job;
    job.Tables = {m_tables.first()};
    // Every entry gets the edited info, whatever table it names.
    job.Reader = [&](const TTableListEntry &) { return info; };
    const QJsonObject book = write(job, m_dir.filePath("rows.xlsx"));
    QVERIFY(!book.isEmpty());
    const QJsonObject table = sheet(book, 1);
    QCOMPARE(cell(table, "A3")["value"].toString(), "表名：");
    // The table sheet repeats the entry's comment, again as text.
    QCOMPARE(cell(table, "C3")["value"].toString(), "=SUM(1,2)");
    QCOMPARE(cell(table, "C3")["type"].toString(), "s");
    QCOMPARE(cell(table, "A5")["value"].toString(), "インデックス情報");
    // Index lines go in column B from zero-based row 5, one line per row.
    for (int i = 0; i < indexLines.size(); ++i)
        QCOMPARE(cell(table, XlsxCellName(5 + i, 1))["value"].toString(), indexLines[i]);

    // Three lines fill rows 5 to 7 and put the header on row 10, two rows below the last line.
    const int head = 7 + int(indexLines.size());
    const QStringList heads{"No", "項目名", "型", "Index", "コメント", "桁数", "小数"};
    // Expected values per column: padded numbers read back as numbers, both decimals as 0, an
    // empty index as no value.
    const QList<QList<QJsonValue>> rows{
        {1, "id", "INTEGER", "Index", "社員番号", 7, 0},
        {2, "name", "TEXT", QJsonValue::Null, "=cmd|' /C calc'!A0", 20, 0},
    };
    for (int col = 0; col < 7; ++col) {
        const QJsonObject h = cell(table, XlsxCellName(head, col));
        QCOMPARE(h["value"].toString(), heads[col]);
        QCOMPARE(h["align"].toString(), "center");
        QCOMPARE(h["border"].toArray(), CnsThin);
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonObject c = cell(table, XlsxCellName(head + 1 + r, col));
            QCOMPARE(c["value"], rows[r][col]);
            QCOMPARE(c["border"].toArray(), CnsThin);
            if (c["value"].isString())
                QCOMPARE(c["type"].toString(), "s");
        }
        // No row after the last structure row and none directly above the header.
        QVERIFY(cell(table, XlsxCellName(head + 1 + int(rows.size()), col)).isEmpty());
        QVERIFY(cell(table, XlsxCellName(head - 1, col)).isEmpty());
    }
    // The grid is exactly seven columns wide.
    QVERIFY(cell(table, XlsxCellName(head, 7)).isEmpty());
    const QJsonObject widths = table["widths"].toObject();
    // Expected widths of columns A to G, each checked within one unit.
    const QList<int> expected{5, 20, 10, 6, 24, 6, 6};
    for (int col = 0; col < 7; ++col) {
        const double width = widths[QString(QChar(u'A' + col))].toDouble();
        QVERIFY2(width >= expected[col] && width < expected[col] + 1, qPrintable(QString::number(col)));
    }
}

void TestTableDefWorkbook::tandoku_data()
{
    // chosen indexes m_tables; -1 means no entry is chosen.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("chosen entry") << 3 << QStringList{"Dept"};
    // With nothing chosen the book keeps only its default sheet, empty, and the reader is never
    // asked.
    QTest::newRow("none chosen") << -1 << QStringList{"Sheet1"};
}

// "単独": the chosen entry alone on one sheet, its title a plain text, no contents sheet.
void TestTableDefWorkbook::tandoku()
{
    QFETCH(int, chosen);
    QFETCH(QStringList, sheets);
    QStringList read;
    TTableDefWorkbookJob job;
    job.Tandoku = true;
    job.Chosen = chosen;
    job.Reader = [&](const TTableListEntry &ArgTable) {
        read << ArgTable.Name;
        // An empty info: no index lines and no structure rows.
        return TTableDefInfo{};
    };
    TTableDefWorkbookResult result;
    const QJsonObject book = write(job, m_dir.filePath("tandoku.xlsx"), &result);
    QVERIFY(!book.isEmpty());
    QCOMPARE(sheetNames(book), sheets);
    // Only the chosen entry is read.
    QCOMPARE(read, chosen < 0 ? QStringList{} : QStringList{m_tables[chosen].Name});
    const QJsonObject table = sheet(book, 0);
    if (chosen < 0) {
        QVERIFY(table["cells"].toObject().isEmpty());
        return;
    }
    QCOMPARE(cell(table, "A1")["type"].toString(), "s");
    QCOMPARE(cell(table, "A1")["value"].toString(), "テーブル情報表示 Ver 0.98SA");
    // An empty structure still has its bordered header row, right below the blank row.
    QCOMPARE(cell(table, "A8")["value"].toString(), "No");
    QCOMPARE(cell(table, "G8")["border"].toArray(), CnsThin);
}

// Aborted after the first table sheet: no further sheet, and the contents sheet lists every table
// with its row count.
void TestTableDefWorkbook::abortKeepsContents()
{
    int asked = 0;
    TTableDefWorkbookJob job;
    // Answers abort on the first question, which the writer asks after the first table sheet.
    job.Aborted = [&] { return ++asked >= 1; };
    TTableDefWorkbookResult result;
    const QJsonObject book = write(job, m_dir.filePath("abort.xlsx"), &result);
    QVERIFY(!book.isEmpty());
    QVERIFY(result.Aborted);
    QCOMPARE(asked, 1);
    QCOMPARE(sheetNames(book), (QStringList{"表名一覧", "emp"}));
    const QJsonObject contents = sheet(book, 0);
    for (int i = 0; i < int(m_tables.size()); ++i)
        QCOMPARE(cell(contents, XlsxCellName(2 + i, 1))["value"].toString().contains(m_tables[i].Name), true);
    QCOMPARE(cell(contents, "D3")["value"].toInt(), 3);
    // D8 holds 表名一覧's count, the sixth entry: counts were gathered for every row despite the
    // abort.
    QCOMPARE(cell(contents, "D8")["value"].toInt(), 5);
    // The last entry's row is still bordered.
    QCOMPARE(cell(contents, XlsxCellName(1 + int(m_tables.size()), 3))["border"].toArray(), CnsThin);
}

// Row counts of PostgreSQL tables whose names need quoting, listed as the catalog lists them (a
// table that the search path does not find with its schema); a listed table that is gone leaves its
// cell empty and the others counted.
void TestTableDefWorkbook::postgresRowCounts()
{
    // Runs only against a configured PostgreSQL test server.
    if (!dbtest::havePostgres())
        QSKIP("no PostgreSQL test server");
    const QString database = QStringLiteral("ledgrin_tabledefworkbook");
    dbtest::pgCreateDatabase(database);
    DbConnection pg;
    pg.setConnectionString(dbtest::pgAdoString(database));
    pg.open();
    // Names needing quotes: mixed case, a blank, a semicolon with an embedded double quote; emp
    // exists both in public and in schema other.
    pg.executeScript(QStringLiteral(
        "CREATE TABLE \"MixedCase\" (id int); INSERT INTO \"MixedCase\" SELECT generate_series(1, 4);"
        "CREATE TABLE \"with blank\" (id int); INSERT INTO \"with blank\" VALUES (1);"
        "CREATE TABLE \"semi;colon\"\"q\" (id int); INSERT INTO \"semi;colon\"\"q\" VALUES (1), (2);"
        "CREATE TABLE emp (id int);"
        "CREATE SCHEMA other; CREATE TABLE other.emp (id int); INSERT INTO other.emp VALUES (1), (2), (3);"
        "COMMENT ON TABLE \"MixedCase\" IS '=1+1';"));
    const TTableList list = ReadTableList(pg, false);
    QVERIFY(list.Failure.isEmpty());
    // other.emp keeps its schema because the bare name reaches public's empty emp; a wrong count
    // here would mean the wrong table was counted.
    QMap<QString, qint64> expected{{"MixedCase", 4}, {"emp", 0}, {"other.emp", 3}, {"semi;colon\"q", 2}, {"with blank", 1}};
    QStringList names;
    for (const TTableListEntry &table : list.Entries)
        names << table.Name;
    QStringList sorted = names;
    sorted.sort();
    // Only the set of names is compared; names keeps the catalog order, so names[i] lines up with
    // contents row i.
    QCOMPARE(sorted, QStringList(expected.keys()));

    TTableDefWorkbookJob job;
    job.File = m_dir.filePath("pg.xlsx");
    job.Tables = list.Entries;
    // A name that is not in the database, last in the list.
    job.Tables.append({QStringLiteral("gone"), QString(), QString()});
    job.Connect = &pg;
    // Empty info for every table: only counts and comments matter here.
    job.Reader = [](const TTableListEntry &) { return TTableDefInfo{}; };
    const TTableDefWorkbookResult result = WriteTableDefWorkbook(job);
    QVERIFY2(result.SaveError.isEmpty(), qPrintable(result.SaveError));
    const QJsonObject contents = sheet(ReadWorkbook(result.File), 0);
    for (int i = 0; i < int(names.size()); ++i) {
        QCOMPARE(cell(contents, XlsxCellName(2 + i, 3))["value"].toInteger(), expected[names[i]]);
        QCOMPARE(cell(contents, XlsxCellName(2 + i, 2))["value"].toString(), list.Entries[i].Second);
    }
    // The gone table's count cell has no value.
    QVERIFY(cell(contents, XlsxCellName(2 + int(names.size()), 3))["value"].isNull());
    // The catalog comment beginning with "=" reads back as its text.
    QCOMPARE(cell(contents, "C3")["value"].toString(), "=1+1");
    pg.close();
    dbtest::pgDropDatabase(database);
}

// A structure that could not be read is reported and marked on its sheet and beside its contents row;
// what was read still shows.
void TestTableDefWorkbook::unreadableStructureIsMarked()
{
    TTableDefWorkbookJob job;
    // The first four entries: emp, the long name, the forbidden-character name and Dept.
    job.Tables = m_tables.mid(0, 4);
    job.Reader = [this](const TTableListEntry &ArgTable) {
        TTableDefInfo info = m_infos.value(ArgTable.Name);
        if (ArgTable.Name == QLatin1String("Dept"))
            info.Structure.Failure = QStringLiteral("表名抽出で原因不明のエラー発生");
        return info;
    };
    TTableDefWorkbookResult result;
    const QJsonObject book = write(job, m_dir.filePath("marked.xlsx"), &result);
    QVERIFY(!book.isEmpty());
    QCOMPARE(result.Failures, QStringList{"Dept: 表名抽出で原因不明のエラー発生"});
    const QJsonObject contents = sheet(book, 0);
    for (int i = 0; i < 4; ++i) {
        const bool failed = job.Tables[i].Name == QLatin1String("Dept");
        QCOMPARE(cell(contents, XlsxCellName(2 + i, 4))["value"].toString(),
                 failed ? QStringLiteral("*E:表名抽出で原因不明のエラー発生") : QString());
        // A2 of a table sheet carries the failure mark; it is empty on the others.
        QCOMPARE(cell(sheet(book, 1 + i), "A2")["value"].toString(),
                 failed ? QStringLiteral("*E:表名抽出で原因不明のエラー発生") : QString());
        QCOMPARE(cell(sheet(book, 1 + i), "B3")["value"].toString(), job.Tables[i].Name);
    }
    // D6 is Dept's count, still 1 despite the failed structure.
    QCOMPARE(cell(contents, "D6")["value"].toInt(), 1);
}

// A workbook that cannot be written says why and leaves no file.
void TestTableDefWorkbook::failedSave()
{
    TTableDefWorkbookJob job;
    TTableDefWorkbookResult result;
    // The folder does not exist, so saving fails and write returns an empty object.
    QVERIFY(write(job, m_dir.filePath("no/such/folder/tabledef.xlsx"), &result).isEmpty());
    QVERIFY(result.SaveError.startsWith("*E:"));
    QVERIFY(!QFile::exists(result.File));
}

// Without a chosen file the workbook goes into the work folder under the program's name.
void TestTableDefWorkbook::defaultFileInWorkFolder()
{
    // Sets the global work folder that the writer falls back to when the job names no file.
    GComWrkPATH = m_dir.filePath("work");
    QVERIFY(QDir().mkpath(GComWrkPATH));
    TTableDefWorkbookJob job;
    job.Tables = m_tables;
    job.Reader = [](const TTableListEntry &) { return TTableDefInfo{}; };
    const TTableDefWorkbookResult result = WriteTableDefWorkbook(job);
    QVERIFY2(result.SaveError.isEmpty(), qPrintable(result.SaveError));
    // test_tabledefworkbook is the name of the running test executable.
    QCOMPARE(result.File, m_dir.filePath("work/test_tabledefworkbook.xlsx"));
    QVERIFY(QFile::exists(result.File));
}

QTEST_MAIN(TestTableDefWorkbook)
#include "test_tabledefworkbook.moc"
