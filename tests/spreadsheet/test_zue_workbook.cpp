// The workbook writer, checked by reading its files back with openpyxl: sheets, values and their
// types, formulas, widths, borders, alignment, margins, header and footer, and failed saves.
#include "spreadsheet/zu_exceladv2.h"
#include "xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <sys/resource.h>
#include <vector>

namespace {

// One value written by Zue_SetCellsValue and what the reader must find.
struct ValueCase {
    const char *name;
    QVariant value;
    QString type;  // openpyxl's data type
    QJsonValue expected;
};

std::vector<ValueCase> valueCases()
{
    return {
        {"text", QString("abc"), "s", "abc"},
        {"text beginning with =", QString("=1+1"), "s", "=1+1"},
        {"link-like text from the data", QString("=HYPERLINK(\"http://example.com\",\"x\")"), "s",
         "=HYPERLINK(\"http://example.com\",\"x\")"},
        {"japanese text", QString("日本語テキスト"), "s", "日本語テキスト"},
        {"int", 42, "n", 42},
        {"negative int64", qint64(-123456789012), "n", -123456789012.0},
        {"int64 beyond 2^53 as text", qint64(9007199254740993), "s", "9007199254740993"},
        {"double", 3.25, "n", 3.25},
        {"not a number as text", std::numeric_limits<double>::quiet_NaN(), "s", "nan"},
        {"bool", true, "b", true},
        {"date", QDate(2024, 2, 29), "d", "2024-02-29T00:00:00"},
        {"date before March 1900", QDate(1900, 2, 28), "d", "1900-02-28T00:00:00"},
        {"date before 1900 as text", QDate(1850, 1, 1), "s", "1850-01-01"},
        {"date and time", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)), "d", "2025-12-31T23:59:58"},
        {"time", QTime(13, 45, 30), "d", "13:45:30"},
        {"null", QVariant(), "n", QJsonValue::Null},
        {"empty text", QString(""), "n", QJsonValue::Null},
        {"bytes", QByteArray("raw"), "s", "raw"},
    };
}

constexpr int CnsValueFirstRow = 2;
const QString CnsFont = QStringLiteral("&\"ＭＳ ゴシック\"&8");

// Widths are stored with the padding Excel adds to a width in characters.
bool widthIs(const QJsonValue &ArgStored, int ArgChars)
{
    const double stored = ArgStored.toDouble(-1);
    return stored >= ArgChars && stored < ArgChars + 1;
}

} // namespace

class TestZueWorkbook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fileNameAndSheets();
    void values_data();
    void values();
    void formulas();
    void layout();
    void pageSetup();
    void sheetSelection();
    void failedSave_data();
    void failedSave();
    void closeAfterSaveWritesNothing();
    void manyRows();
    void manySheets();
    void textsTheXmlCannotHold_data();
    void textsTheXmlCannotHold();
    void sheetsWrittenAsDone();
    void sheetsWrittenAsDoneDropped();

private:
    QJsonObject cell(int ArgSheet, const QString &ArgName) const;

    QTemporaryDir m_dir;
    QJsonObject m_book;  // the fixture workbook as read back
};

// The fixture: a table-definition-like workbook with a contents sheet, revisited at the end, and
// sheets whose names need mending.
void TestZueWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Zue_FileName = m_dir.filePath("Ledgrin.xls");
    Zue_DefFontName = "IPAGothic";
    Zue_DefFontSize = 9;
    Zue_Open(nullptr);
    Zue_BookCreate();
    Zue_DefFontName.clear();
    Zue_DefFontSize = 0;
    QVERIFY(Zue_OpenFlg);

    const QStringList tables{"EMP/DEPT:2024", "emp_dept_2024", QString(40, u'表'), "O'Brien \"q\""};
    QVERIFY(Zue_ChangeOrMakeSheet(0, "表名一覧"));
    Zue_SetSetMargin(15, 5, 15, 15);
    Zue_SetCellsValue(0, 0, "Ledgrin");
    Zue_SetCellsValue(0, 2, "表仕様書 ");
    const QStringList heads{"No", "表ＩＤ", "表名コメント", "登録件数"};
    for (int col = 0; col < heads.size(); ++col)
        Zue_SetCellsValue(1, col, heads[col]);
    Zue_SetColumnWidth(0, 6);
    Zue_SetColumnWidth(1, 30);
    Zue_SetColumnWidth(2, 0);
    Zue_SetColumnWidth(3, 200);
    Zue_SetAlignment(1, 0, 1, 2, phCenter);
    Zue_SetLineX(1, 0, 1, 3, lsNormal);
    Zue_SheetHeader(CnsFont, "", "");
    Zue_SheetFooter(CnsFont + Zue_FileName, CnsFont + "P &P/&N", CnsFont + "&A 作成日：26/12/13 01:02:03");

    for (int i = 0; i < tables.size(); ++i) {
        QVERIFY(Zue_ChangeOrMakeSheet(i + 1, tables[i]));
        Zue_SetSetMargin(15, 5, 15, 15);
        QVERIFY(Zue_SetCellsLink(0, 0, "表名一覧", "テーブル情報表示 Ver 0.98SA"));
    }
    QVERIFY(Zue_ChangeSheet("EMP/DEPT:2024"));
    Zue_SheetHeader("&G", "A&&G", "");  // picture codes would make the writing library fail
    const auto cases = valueCases();
    for (int i = 0; i < int(cases.size()); ++i) {
        Zue_SetCellsValue(CnsValueFirstRow + i, 0, cases[size_t(i)].name);
        QVERIFY(Zue_SetCellsValue(CnsValueFirstRow + i, 1, cases[size_t(i)].value));
    }
    Zue_SetCellsValue(CnsValueFirstRow + 1, 1, QVariant());  // a written cell emptied again...
    Zue_SetCellsValue(CnsValueFirstRow + 1, 1, "=1+1");      // ...and written once more

    // Back to the contents sheet: its rows and the formats over them come last.
    QVERIFY(Zue_ChangeSheet("表名一覧"));
    const QStringList linked = tables + QStringList{"MISSING[1]"};
    for (int i = 0; i < linked.size(); ++i) {
        Zue_SetCellsValue(2 + i, 0, i + 1);
        QVERIFY(Zue_SetCellsLink(2 + i, 1, linked[i], linked[i]));
        Zue_SetCellsValue(2 + i, 2, "コメント" + QString::number(i + 1));
        if (i != 2)
            Zue_SetCellsValue(2 + i, 3, 1000 * (i + 1));
    }
    const int last = 1 + int(linked.size());
    QVERIFY(Zue_SetCellsFormula(last + 1, 3, "SUM(D3:D7)"));
    Zue_SetFormat(2, 3, last, 3, "#,##0_ ");
    Zue_SetLineX(last, 3, 1, 0, lsNormal);  // corners in reverse order

    QVERIFY2(Zue_BookSave(), qPrintable(Zue_LastError()));
    QVERIFY(Zue_LastError().isEmpty());
    QVERIFY(!Zue_OpenFlg);
    Zue_Close();

    m_book = ReadWorkbook(m_dir.filePath("Ledgrin.xlsx"));
    QVERIFY(!m_book.isEmpty());
}

void TestZueWorkbook::cleanup()
{
    Zue_Close();
}

QJsonObject TestZueWorkbook::cell(int ArgSheet, const QString &ArgName) const
{
    return m_book["sheets"][ArgSheet]["cells"][ArgName].toObject();
}

// The file takes the .xlsx extension; sheets keep their page order under valid, unique names.
void TestZueWorkbook::fileNameAndSheets()
{
    QCOMPARE(Zue_FileName, m_dir.filePath("Ledgrin.xlsx"));
    QVERIFY(!QFile::exists(m_dir.filePath("Ledgrin.xls")));
    QStringList names;
    for (const QJsonValue &sheet : m_book["sheets"].toArray())
        names.append(sheet["name"].toString());
    QCOMPARE(names, (QStringList{"表名一覧", "EMP_DEPT_2024", "emp_dept_2024 (2)", QString(31, u'表'),
                                 "O'Brien \"q\""}));
    // Nothing but the workbook is left in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Ledgrin.xlsx"});
}

void TestZueWorkbook::values_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonValue>("expected");
    const auto cases = valueCases();
    for (int i = 0; i < int(cases.size()); ++i)
        QTest::newRow(cases[size_t(i)].name) << CnsValueFirstRow + i << cases[size_t(i)].type << cases[size_t(i)].expected;
}

// Values keep their type; a text beginning with "=" stays a text.
void TestZueWorkbook::values()
{
    QFETCH(int, row);
    QFETCH(QString, type);
    QFETCH(QJsonValue, expected);
    const QJsonObject found = cell(1, XlsxCellName(row, 1));
    if (expected.isNull()) {
        QVERIFY(found["value"].isNull() || found["value"].isUndefined());
        return;
    }
    QCOMPARE(found["value"], expected);
    QCOMPARE(found["type"].toString(), type);
}

// Links between sheets are formulas that name the sheets as the file carries them.
void TestZueWorkbook::formulas()
{
    QCOMPARE(cell(1, "A1")["type"].toString(), "f");
    QCOMPARE(cell(1, "A1")["value"].toString(), "=HYPERLINK(\"#'表名一覧'!A1\",\"テーブル情報表示 Ver 0.98SA\")");
    QCOMPARE(cell(4, "A1")["value"].toString(), cell(1, "A1")["value"].toString());

    const QStringList expected{
        "=HYPERLINK(\"#'EMP_DEPT_2024'!A1\",\"EMP/DEPT:2024\")",
        "=HYPERLINK(\"#'emp_dept_2024 (2)'!A1\",\"emp_dept_2024\")",
        "=HYPERLINK(\"#'" + QString(31, u'表') + "'!A1\",\"" + QString(40, u'表') + "\")",
        "=HYPERLINK(\"#'O''Brien \"\"q\"\"'!A1\",\"O'Brien \"\"q\"\"\")",
        "=HYPERLINK(\"#'MISSING_1_'!A1\",\"MISSING[1]\")",
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject link = cell(0, XlsxCellName(2 + i, 1));
        QCOMPARE(link["type"].toString(), "f");
        QCOMPARE(link["value"].toString(), expected[i]);
    }
    QCOMPARE(cell(0, "D8")["value"].toString(), "=SUM(D3:D7)");
}

// Widths clamped to 1..50, borders and centring where they were set, the number format, the font.
void TestZueWorkbook::layout()
{
    const QJsonObject widths = m_book["sheets"][0]["widths"].toObject();
    QVERIFY(widthIs(widths["A"], 6));
    QVERIFY(widthIs(widths["B"], 30));
    QVERIFY(widthIs(widths["C"], 1));
    QVERIFY(widthIs(widths["D"], 50));

    const QJsonArray thin{"thin", "thin", "thin", "thin"};
    const QJsonArray none{QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null};
    QCOMPARE(cell(0, "A2")["border"].toArray(), thin);
    QCOMPARE(cell(0, "D7")["border"].toArray(), thin);
    QCOMPARE(cell(0, "D5")["border"].toArray(), thin);  // a bordered cell without a value
    QVERIFY(cell(0, "D5")["value"].isNull());
    QCOMPARE(cell(0, "A1")["border"].toArray(), none);

    QCOMPARE(cell(0, "C2")["align"].toString(), "center");
    QVERIFY(cell(0, "D2")["align"].isNull());
    QCOMPARE(cell(0, "D3")["format"].toString(), "#,##0_ ");
    QCOMPARE(cell(0, "C3")["format"].toString(), "General");
    QCOMPARE(cell(1, XlsxCellName(CnsValueFirstRow + 10, 1))["format"].toString(), "yyyy/mm/dd");

    QCOMPARE(cell(0, "A1")["font"].toString(), "IPAGothic");
    QCOMPARE(cell(0, "D3")["fontSize"].toDouble(), 9.0);
}

// Margins in millimetres, header and footer with their codes.
void TestZueWorkbook::pageSetup()
{
    const QJsonObject sheet = m_book["sheets"][0].toObject();
    const auto inches = [&](const char *side) { return sheet["margins"][QLatin1String(side)].toDouble(); };
    QVERIFY(qAbs(inches("left") - 15 / 25.4) < 1e-5);
    QVERIFY(qAbs(inches("right") - 5 / 25.4) < 1e-5);
    QVERIFY(qAbs(inches("top") - 15 / 25.4) < 1e-5);
    QVERIFY(qAbs(inches("bottom") - 15 / 25.4) < 1e-5);

    QCOMPARE(sheet["rawHeader"].toString(), "&L" + CnsFont);
    const QJsonObject footer = sheet["footer"].toObject();
    QCOMPARE(footer["center"]["font"].toString(), "ＭＳ ゴシック");
    QCOMPARE(footer["center"]["size"].toInt(), 8);
    QCOMPARE(footer["center"]["text"].toString(), "P &P/&N");
    QCOMPARE(footer["right"]["text"].toString(), "&A 作成日：26/12/13 01:02:03");
    QCOMPARE(footer["left"]["text"].toString(), m_dir.filePath("Ledgrin.xlsx"));
    QCOMPARE(m_book["sheets"][1]["rawHeader"].toString(), QStringLiteral("&CA&&\u200BG"));
    QVERIFY(m_book["sheets"][1]["rawFooter"].isNull());
}

// Pages beyond the sheet count add one sheet; unknown names and negative pages change nothing.
void TestZueWorkbook::sheetSelection()
{
    Zue_Open(nullptr);
    QVERIFY(!Zue_ChangeOrMakeSheet(0, "none yet"));  // no book open
    Zue_FileName = m_dir.filePath("pages.xlsx");
    Zue_BookCreate();
    QVERIFY(Zue_ChangeOrMakeSheet(0, "first"));
    QCOMPARE(Zue_WorkBook->sheetCount(), 1);
    QVERIFY(Zue_ChangeOrMakeSheet(1, "second"));
    QVERIFY(Zue_ChangeOrMakeSheet(5, "third"));
    QCOMPARE(Zue_WorkBook->sheetCount(), 3);
    QCOMPARE(Zue_WorkBook->current().name, "third");
    QVERIFY(!Zue_ChangeOrMakeSheet(-1, "negative"));
    QVERIFY(!Zue_ChangeSheet("fourth"));
    QCOMPARE(Zue_WorkBook->current().name, "third");
    QVERIFY(Zue_ChangeSheet("first"));
    QCOMPARE(Zue_WorkBook->current().name, "first");
    // A name asked for wins over the same name that another sheet was given in mending its own.
    QVERIFY(Zue_MakeSheet("x/y"));
    QVERIFY(Zue_MakeSheet("x_y"));
    QVERIFY(Zue_ChangeSheet("first"));
    QVERIFY(Zue_ChangeSheet("x_y"));
    QCOMPARE(Zue_WorkBook->current().name, "x_y (2)");
    QCOMPARE(Zue_SheetName(), "x_y (2)");
    QVERIFY(Zue_ChangeSheet("x/y"));
    QCOMPARE(Zue_WorkBook->current().name, "x_y");
    QVERIFY(!Zue_SetCellsValue(-1, 0, 1));
    QVERIFY(!Zue_SetCellsValue(CnsZueMaxRows, 0, 1));
    QVERIFY(!Zue_SetCellsValue(0, CnsZueMaxCols, 1));
    QVERIFY(Zue_SetCellsValue(CnsZueMaxRows - 1, CnsZueMaxCols - 1, 1));
}

void TestZueWorkbook::failedSave_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("create");
    QTest::newRow("parent is a regular file") << "plain.txt/book.xlsx" << true;
    QTest::newRow("target is a folder") << "folder.xlsx" << true;
    QTest::newRow("no book open") << "never.xlsx" << false;
}

// A failed save reports false with a message, leaves nothing behind and closes the book.
void TestZueWorkbook::failedSave()
{
    QFETCH(QString, target);
    QFETCH(bool, create);
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(dir.path()).mkdir("folder.xlsx"));

    Zue_FileName = dir.filePath(target);
    Zue_Open(nullptr);
    if (create) {
        Zue_BookCreate();
        Zue_SetCellsValue(0, 0, "data");
    }
    QVERIFY(!Zue_BookSave());
    QVERIFY(Zue_LastError().startsWith("*E:"));
    QVERIFY(!Zue_OpenFlg);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"folder.xlsx", "plain.txt"}));
    QVERIFY(QDir(dir.filePath("folder.xlsx")).isEmpty());
}

// Closing after a save neither writes nor closes the book again; closing an open book discards it.
void TestZueWorkbook::closeAfterSaveWritesNothing()
{
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("once.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    QVERIFY(Zue_BookSave());
    QVERIFY(QFile::remove(Zue_FileName));
    Zue_Close();
    QVERIFY(!QFile::exists(Zue_FileName));

    Zue_FileName = dir.filePath("dropped.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    Zue_SetCellsValue(0, 0, "never saved");
    Zue_Close();
    QVERIFY(!Zue_OpenFlg);
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A sheet of many rows is written whole, and a sheet left early is revisited after it.
void TestZueWorkbook::manyRows()
{
    constexpr int CnsRows = 50000;
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("rows.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    QVERIFY(Zue_ChangeOrMakeSheet(0, "head"));
    QVERIFY(Zue_ChangeOrMakeSheet(1, "rows"));
    for (int row = 0; row < CnsRows; ++row) {
        Zue_SetCellsValue(row, 0, row + 1);
        Zue_SetCellsValue(row, 1, "text " + QString::number(row + 1));
        Zue_SetCellsValue(row, 2, QDate(2000, 1, 1).addDays(row));
    }
    Zue_SetLineX(0, 0, CnsRows - 1, 3, lsNormal);
    QVERIFY(Zue_ChangeSheet("head"));
    Zue_SetCellsValue(0, 0, CnsRows);
    QVERIFY2(Zue_BookSave(), qPrintable(Zue_LastError()));

    const QJsonObject book = ReadWorkbookSummary(Zue_FileName);
    QCOMPARE(book["sheets"][0]["lastRow"].toArray(), QJsonArray{CnsRows});
    QCOMPARE(book["sheets"][1]["rows"].toInt(), CnsRows);
    QCOMPARE(book["sheets"][1]["lastRow"].toArray(),
             (QJsonArray{CnsRows, "text 50000", QDate(2000, 1, 1).addDays(CnsRows - 1).toString(Qt::ISODate) + "T00:00:00",
                         QJsonValue::Null}));
}

// A book of many sheets (a whole database's table definitions) saves under a low limit of open
// files, and each sheet keeps its values.
void TestZueWorkbook::manySheets()
{
    constexpr int CnsSheets = 300;
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("sheets.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    for (int i = 0; i < CnsSheets; ++i) {
        QVERIFY(Zue_ChangeOrMakeSheet(i, "t" + QString::number(i)));
        Zue_SetCellsValue(0, 0, i);
        Zue_SetCellsValue(0, 1, "=1+1");
        Zue_SetCellsValue(0, 2, QDate(2024, 2, 29));
    }
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 128;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    const bool saved = Zue_BookSave();
    setrlimit(RLIMIT_NOFILE, &before);
    QVERIFY2(saved, qPrintable(Zue_LastError()));

    const QJsonArray sheets = ReadWorkbookSummary(Zue_FileName)["sheets"].toArray();
    QCOMPARE(sheets.size(), CnsSheets);
    QCOMPARE(sheets.last()["lastRow"].toArray(), (QJsonArray{CnsSheets - 1, "=1+1", "2024-02-29T00:00:00"}));
}

void TestZueWorkbook::textsTheXmlCannotHold_data()
{
    QTest::addColumn<int>("sheets");
    QTest::newRow("inline texts") << 1;
    QTest::newRow("shared texts of a many-sheet book") << 40;
}

// Characters that XML 1.0 cannot hold, in a cell, a sheet name, a link's caption and a footer, give
// a workbook that a reader opens: each is written as the file format's escape, the other control
// characters as before.
void TestZueWorkbook::textsTheXmlCannotHold()
{
    QFETCH(int, sheets);
    QString bad = QStringLiteral("a\uFFFEb\uFFFFc");
    bad += QChar(0xD800);
    bad += QStringLiteral("d");
    bad += QChar(0xDC00);
    bad += QStringLiteral("e");
    bad += QChar(u'\0');
    bad += QStringLiteral("f\x01g\x1Fh\tI\nJ\U0001F511");
    const QString escaped = QStringLiteral("a_xFFFE_b_xFFFF_c_xD800_d_xDC00_e_x0000_f_x0001_g_x001F_h\tI\nJ\U0001F511");
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("xml.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    QVERIFY(Zue_ChangeOrMakeSheet(0, "first"));
    QVERIFY(Zue_ChangeOrMakeSheet(1, "x" + bad));
    for (int i = 2; i < sheets; ++i)
        QVERIFY(Zue_ChangeOrMakeSheet(i, "t" + QString::number(i)));
    QVERIFY(Zue_ChangeSheet("x" + bad));
    Zue_SheetFooter(bad, "", "");
    QVERIFY(Zue_SetCellsValue(0, 0, bad));
    QVERIFY(Zue_SetCellsLink(1, 0, "x" + bad, bad.left(5)));
    QVERIFY2(Zue_BookSave(), qPrintable(Zue_LastError()));

    const QJsonObject book = ReadWorkbook(Zue_FileName);
    QVERIFY(!book.isEmpty());
    const QJsonObject sheet = book["sheets"][1].toObject();
    const QString name = QStringLiteral("xa_b_c_d_e_f_g_h_I_J\U0001F511");
    QCOMPARE(sheet["name"].toString(), name);
    QCOMPARE(sheet["cells"]["A1"]["value"].toString(), escaped);
    QCOMPARE(sheet["rawFooter"].toString(), "&L" + escaped);
    QCOMPARE(sheet["cells"]["A2"]["value"].toString(), QStringLiteral("=HYPERLINK(\"#'%1'!A1\",\"a_xFFFE_b_xFFFF_c\")").arg(name));
}

// A book whose sheets go to the file as they are finished: the finished ones take no more changes,
// the contents sheet before them keeps its name but is still filled at the end, and the file reads
// as if it had been written at once.
void TestZueWorkbook::sheetsWrittenAsDone()
{
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("done.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    Zue_WriteSheetsAsDone();
    QVERIFY(Zue_ChangeOrMakeSheet(0, "表名一覧"));
    Zue_SetCellsValue(0, 0, "Ledgrin");
    const QStringList tables{"EMP/DEPT", "O'Brien \"q\"", "emp/dept"};
    for (int i = 0; i < tables.size(); ++i) {
        QVERIFY(Zue_ChangeOrMakeSheet(i + 1, tables[i]));
        QVERIFY(Zue_SetCellsLink(0, 0, "表名一覧", "back"));
        Zue_SetCellsValue(1, 0, i);
        Zue_SetCellsValue(1, 1, QDate(2024, 2, 29));
        Zue_SetColumnWidth(1, 12);
        Zue_SetLineX(1, 0, 1, 1, lsNormal);
        Zue_SheetFooter(CnsFont + "left", "", "");
        QVERIFY(Zue_SheetDone());
        QVERIFY(!Zue_SetCellsValue(2, 0, "after done"));
    }
    QVERIFY(!Zue_ChangeOrMakeSheet(0, "renamed"));
    QVERIFY(Zue_ChangeSheet("EMP/DEPT"));
    QVERIFY(!Zue_SetCellsValue(2, 0, "after done"));
    QVERIFY(Zue_ChangeSheet("表名一覧"));
    for (int i = 0; i < tables.size(); ++i)
        QVERIFY(Zue_SetCellsLink(1 + i, 1, tables[i], tables[i]));
    Zue_SetLineX(1, 0, tables.size(), 1, lsNormal);
    QVERIFY2(Zue_BookSave(), qPrintable(Zue_LastError()));
    Zue_Close();

    const QJsonObject book = ReadWorkbook(Zue_FileName);
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 4);
    QCOMPARE(sheets[0]["name"], "表名一覧");
    QCOMPARE(sheets[0]["cells"]["A1"]["value"], "Ledgrin");
    QCOMPARE(sheets[0]["cells"]["B2"]["value"], "=HYPERLINK(\"#'EMP_DEPT'!A1\",\"EMP/DEPT\")");
    QCOMPARE(sheets[0]["cells"]["B4"]["value"], "=HYPERLINK(\"#'emp_dept (2)'!A1\",\"emp/dept\")");
    const QJsonArray thin{"thin", "thin", "thin", "thin"};
    QCOMPARE(sheets[0]["cells"]["A2"]["border"].toArray(), thin);
    for (int i = 0; i < tables.size(); ++i) {
        const QJsonValue sheet = sheets[i + 1];
        QCOMPARE(sheet["cells"]["A1"]["value"], "=HYPERLINK(\"#'表名一覧'!A1\",\"back\")");
        QCOMPARE(sheet["cells"]["A2"]["value"], i);
        QCOMPARE(sheet["cells"]["B2"]["value"], "2024-02-29T00:00:00");
        QCOMPARE(sheet["cells"]["B2"]["border"].toArray(), thin);
        QVERIFY(!sheet["cells"].toObject().contains("A3"));
        QVERIFY(widthIs(sheet["widths"]["B"], 12));
        QCOMPARE(sheet["footer"]["left"]["text"], "left");
    }
    QCOMPARE(sheets[3]["name"], "emp_dept (2)");
}

// A book dropped after some of its sheets went out leaves no file behind.
void TestZueWorkbook::sheetsWrittenAsDoneDropped()
{
    QTemporaryDir dir;
    Zue_FileName = dir.filePath("dropped.xlsx");
    Zue_Open(nullptr);
    Zue_BookCreate();
    Zue_WriteSheetsAsDone();
    Zue_SetCellsValue(0, 0, "first");
    QVERIFY(Zue_SheetDone());
    QVERIFY(Zue_MakeSheet("second"));
    Zue_Close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestZueWorkbook)
#include "test_zue_workbook.moc"
