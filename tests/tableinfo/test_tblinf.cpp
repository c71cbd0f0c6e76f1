// The table-information window on a real SQLite file and the real PostgreSQL server: opened from
// the main window with its table, read again for another table, a failed reading that leaves no
// rows behind, the search in the grid, the names and comments the main window takes back, and the
// actions on the structure: the DDL script, comments stored and read from files, clipboard texts;
// the table-definition workbook written from the window's list and read back.
#include "tests/dbaccess/dbtest_support.h"
#include "tests/browser/windowtest_support.h"
#include "tests/common/reportrecorder.h"
#include "tests/spreadsheet/xlsxreader.h"

#include "catalog/tablelist.h"
#include "common/zu_com09.h"
#include "common/zu_workenv.h"
#include "controls/editgrid.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "tableinfo/tblinf.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kDb = QStringLiteral("ledgrin_t_tblinf");

// The tables both databases hold: a keyed one with comments (where the database keeps them) and
// one whose name has a blank.
const QString kTables = QStringLiteral(
    "CREATE TABLE item(code varchar(10) PRIMARY KEY, name varchar(40), price numeric(10,2));"
    "CREATE TABLE \"my table\"(a int, b text);"
    "CREATE TABLE lines(order_no int, line_no int, qty int, PRIMARY KEY (order_no, line_no));");

// The grid's data rows, each as the cells of the given columns joined by "|".
QStringList gridRows(const TEditGrid *grid, const QList<int> &columns)
{
    QStringList rows;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << grid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Runs f once the window runs its own modal loop.
void whenModal(QWidget *window, const std::function<void()> &f)
{
    auto *timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        f();
    });
    timer->start(0);
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

int entryOf(const TKComboBox *combo, const QString &name)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->GetText2ARow(i) == name)
            return i;
    }
    return -1;
}

} // namespace

class TestTableInfo : public QObject, private windowtest::Windows {
    Q_OBJECT

    std::unique_ptr<TFormTblInf> info;
    QString sqliteString;

    template <typename T>
    T *in(QWidget *window, const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    TEditGrid *grid() { return in<TEditGrid>(info.get(), "EditGrid1"); }

    QString connectString(const QString &database)
    {
        if (database == QLatin1String("sqlite"))
            return sqliteString;
        return dbtest::havePostgres() ? dbtest::pgAdoString(kDb) : QString();
    }

    void databases()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }

    // The window shows the table as if opened on it: its selector lists the main window's tables
    // with this one chosen, and its structure is read.
    void show(const QString &table)
    {
        auto *own = in<TKComboBox>(info.get(), "KComboBoxTblNames");
        const auto *listed = in<TKComboBox>(main.get(), "KComboBoxTblNames");
        own->clear();
        for (int i = 0; i < listed->count(); ++i) {
            own->addItem(listed->itemText(i));
            own->setItemData(i, listed->itemData(i, CnsTableSchemaRole), CnsTableSchemaRole);
        }
        own->SetItemIndex(entryOf(own, table));
        info->InfoDisplaySet();
    }
    QString cell(int col, int row) { return grid()->Cells(col, row); }

    // Connects the main window to the test's database of that kind.
    bool use(const QString &database)
    {
        const QString connect = connectString(database);
        if (connect.isEmpty())
            return false;
        windowtest::connectTo(*main, connect);
        return true;
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        createWindows();
        info = std::make_unique<TFormTblInf>();
        sqliteString = QStringLiteral("Provider=SQLite;Data Source=") + work.filePath(QStringLiteral("t.db"));
        DbConnection sqlite;
        sqlite.setConnectionString(sqliteString + QStringLiteral(";FailIfMissing=False"));
        sqlite.open();
        sqlite.executeScript(kTables);
        if (!dbtest::havePostgres())
            return;
        dbtest::pgCreateDatabase(kDb);
        DbConnection pg;
        pg.setConnectionString(dbtest::pgAdoString(kDb));
        pg.open();
        pg.executeScript(kTables + QStringLiteral("COMMENT ON TABLE item IS '品目';"
                                                  "COMMENT ON COLUMN item.name IS 'it''s 品名';"));
    }

    void cleanupTestCase()
    {
        info.reset();
        closeWindows();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kDb);
    }

    void controls()
    {
        QCOMPARE(info->windowTitle(), QStringLiteral("テーブル情報表示 V0.9ADB"));
        QStringList headers;
        for (int c = 0; c < grid()->ColCount(); ++c)
            headers << grid()->Cells(c, 0);
        QCOMPARE(headers, (QStringList{"No", "項目名", "型", "サイズ", "文字表示位置", "Index", "表示幅", "コメント", "桁数", "小数"}));
        for (const char *name : {"CheckBoxComment", "CheckBoxTandoku", "CheckBoxShiyou"})
            QVERIFY(in<QCheckBox>(info.get(), name)->isChecked());
        QCOMPARE(in<QPushButton>(info.get(), "ButtonDspFileInfo")->text(), QStringLiteral("表情報(&I)"));
        QCOMPARE(in<QPushButton>(info.get(), "BitBtn1")->toolTip(), QStringLiteral("元の画面へ"));
        QVERIFY(!in<QLabel>(info.get(), "LabelPKey")->isVisible());
        QCOMPARE(in<TStatusBarPanels>(info.get(), "StatusBarGuid")->PanelText(0),
                 QStringLiteral("確認したら「終了」ボタンを押して下さい。"));
    }

    // "表情報(&I)" of the main window: the window takes the main selector's table and shows it; its
    // own "表情報(&I)" reads another; closed, the main window's column grid holds the names and
    // comments of the main selector's table, read from the catalog.
    void openedFromMainWindow_data()
    {
        databases();
    }
    void openedFromMainWindow()
    {
        QFETCH(QString, database);
        if (!use(database))
            QSKIP("LEDGRIN_PG_HOST is not set");
        const bool pg = database == QLatin1String("postgres");
        auto *selector = in<TKComboBox>(main.get(), "KComboBoxTblNames");
        selector->SetItemIndex(entryOf(selector, QStringLiteral("item")));

        QStringList itemRows, otherRows, indexLines;
        QString comment, shownTable, key;
        int entries = -1;
        whenModal(info.get(), [&] {
            auto *own = in<TKComboBox>(info.get(), "KComboBoxTblNames");
            entries = own->count();
            shownTable = own->GetText2A();
            itemRows = gridRows(grid(), {CnsRetuNo, CnsRetuItemName, CnsRetuKata, CnsRetuIndex, CnsRetuComment,
                                         CnsRetuKeta, CnsRetuDecimal});
            comment = in<QLineEdit>(info.get(), "Edit_TableComment")->text();
            for (int i = 0; i < in<QListWidget>(info.get(), "ListBoxIndexInfo")->count(); ++i)
                indexLines << in<QListWidget>(info.get(), "ListBoxIndexInfo")->item(i)->text();
            key = in<QLabel>(info.get(), "LabelPKey")->text();
            own->SetItemIndex(entryOf(own, QStringLiteral("my table")));
            in<QPushButton>(info.get(), "ButtonDspFileInfo")->click();
            otherRows = gridRows(grid(), {CnsRetuItemName});
            in<QPushButton>(info.get(), "BitBtn1")->click();
        });
        in<QPushButton>(main.get(), "InfoDisplay")->click();

        QVERIFY(main->isVisible());
        QVERIFY(!info->isVisible());
        QCOMPARE(entries, selector->count());
        QCOMPARE(shownTable, QStringLiteral("item"));
        if (pg) {
            QCOMPARE(itemRows, (QStringList{" 1|code|VARCHAR2|Index||10|", " 2|name|VARCHAR2||it's 品名|40|",
                                            " 3|price|NUMERIC|||10|2"}));
            QCOMPARE(comment, QStringLiteral("品目"));
        } else {
            QCOMPARE(itemRows, (QStringList{" 1|code|ftString|Index||10|0", " 2|name|ftString|||40|0",
                                            " 3|price|ftFMTBcd|||10|2"}));
            QCOMPARE(comment, QString());
        }
        QVERIFY(indexLines.isEmpty());
        QVERIFY(key.isEmpty());
        QCOMPARE(otherRows, (QStringList{"a", "b"}));

        auto *columns = in<TEditGrid>(main.get(), "EditGrid1");
        QCOMPARE(columns->Cells(1, 0), QStringLiteral("code"));
        QCOMPARE(columns->Cells(2, 0), QStringLiteral("name"));
        QCOMPARE(columns->Cells(3, 0), QStringLiteral("price"));
        QCOMPARE(columns->Cells(2, 5), pg ? QStringLiteral("it's 品名") : QString());
        QVERIFY(columns->isVisible());
        QVERIFY(in<QPushButton>(main.get(), "InfoDisplay")->isVisible());
    }

    // A reading that fails shows its message and leaves only the fixed row; an empty name touches
    // nothing.
    void failedReading_data()
    {
        databases();
    }
    void failedReading()
    {
        QFETCH(QString, database);
        if (!use(database))
            QSKIP("LEDGRIN_PG_HOST is not set");
        const QString kind = database == QLatin1String("postgres") ? QStringLiteral("POSTGRESQL") : QStringLiteral("ETC");
        DbConnection &connect = DMInput->ADOConnection1;
        QCOMPARE(info->GetTableInfo(QStringLiteral("item"), connect, 0), kind);
        QCOMPARE(grid()->RowCount(), 4);
        QCOMPARE(info->GetTableInfo(QString(), connect, 0), QStringLiteral("ERROR"));
        QCOMPARE(grid()->RowCount(), 4);

        QString result;
        const QStringList boxes = dbtest::catchMessageBoxes(
            [&] { result = info->GetTableInfo(QStringLiteral("nowhere\"; DROP TABLE item; --"), connect, 0); });
        QCOMPARE(boxes, QStringList{QStringLiteral("表名抽出で原因不明のエラー発生")});
        QCOMPARE(result, kind);
        QCOMPARE(grid()->RowCount(), grid()->FixedRows());
        QCOMPARE(info->GetTableInfo(QStringLiteral("item"), connect, 0), kind);
        QCOMPARE(grid()->RowCount(), 4);
    }

    // Ctrl+F opens the find dialog; its button and F3 go down the current column without regard to
    // case unless asked; at the end the user is asked whether to start again from the top.
    void searchInGrid()
    {
        if (!use(QStringLiteral("sqlite")))
            QFAIL("no SQLite");
        info->show();
        QVERIFY(QTest::qWaitForWindowActive(info.get()));
        info->GetTableInfo(QStringLiteral("item"), DMInput->ADOConnection1, 0);
        TEditGrid *g = grid();
        g->setFocus();
        g->SetCurrent(CnsRetuItemName, 1);
        auto *dialog = in<TFindDialog>(info.get(), "FindDialog1");
        auto *timer = info->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);

        QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(dialog->isVisible());
        in<QLineEdit>(dialog, "FindText")->setText(QStringLiteral("E"));
        in<QPushButton>(dialog, "ButtonFind")->click();
        QCOMPARE(g->Row(), 1); // code
        QTest::keyClick(g, Qt::Key_F3);
        QCOMPARE(g->Row(), 2); // name
        QTest::keyClick(g, Qt::Key_F3);
        QCOMPARE(g->Row(), 3); // price
        {
            const ReportRecorder yes(mrYes);
            QTest::keyClick(g, Qt::Key_F3);
            QCOMPARE(yes.texts(), QStringList{QStringLiteral("見つかりません(E)\r\n最初から探しますか")});
        }
        QCOMPARE(g->Row(), 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(timer->isActive());
        info->Timer1Timer();
        QVERIFY(!timer->isActive());
        QVERIFY(dialog->isVisible());

        // With the case kept, "E" is in no name; the answer No leaves the search ended.
        in<QCheckBox>(dialog, "MatchCase")->setChecked(true);
        {
            const ReportRecorder no(mrNo);
            in<QPushButton>(dialog, "ButtonFind")->click();
            QCOMPARE(no.texts().size(), 1);
        }
        QVERIFY(!timer->isActive());
        in<QCheckBox>(dialog, "MatchCase")->setChecked(false);
        in<QLineEdit>(dialog, "FindText")->setText(QStringLiteral("pRi"));
        in<QPushButton>(dialog, "ButtonFind")->click();
        QCOMPARE(g->Row(), 3);
        dialog->close();
        info->close();
    }

    // The DDL script names every key column in key order and takes the comments as the grid shows
    // them, edits included.
    void ddlScript_data()
    {
        databases();
    }
    void ddlScript()
    {
        QFETCH(QString, database);
        if (!use(database))
            QSKIP("LEDGRIN_PG_HOST is not set");
        show(QStringLiteral("lines"));
        grid()->SetCells(CnsRetuComment, 3, QStringLiteral("数量 'q'"));
        const QString path = work.filePath(QStringLiteral("lines.sql"));
        QString offered;
        info->SaveFileName = [&](const QString &, const QString &ArgName) {
            offered = ArgName;
            return path;
        };
        in<QPushButton>(info.get(), "BitBtn_MkSQL")->click();
        QCOMPARE(offered, QStringLiteral("lines.sql"));
        QCOMPARE(info->windowTitle(), QStringLiteral("テーブル情報表示 Ver 0.98SA") + path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString script = CodePage932Decode(file.readAll());
        QVERIFY2(script.contains(QStringLiteral("CREATE TABLE lines (")), qPrintable(script));
        QVERIFY2(script.contains(QStringLiteral("-- 数量 'q'")), qPrintable(script));
        // Both kinds read the key: every column in key order.
        QVERIFY2(script.contains(QStringLiteral("PRIMARY KEY ( order_no,line_no )")), qPrintable(script));
    }

    void comments_data()
    {
        databases();
    }
    void comments()
    {
        QFETCH(QString, database);
        if (!use(database))
            QSKIP("LEDGRIN_PG_HOST is not set");
        show(QStringLiteral("item"));
        // 項目名←→コメント: twice gives the names back.
        in<QPushButton>(info.get(), "BitBtn3")->click();
        QCOMPARE(cell(CnsRetuItemName, 1), QString());
        QCOMPARE(cell(CnsRetuComment, 1), QStringLiteral("code"));
        in<QPushButton>(info.get(), "BitBtn3")->click();
        QCOMPARE(cell(CnsRetuItemName, 1), QStringLiteral("code"));

        // Comments from a DDL script whose CREATE TABLE names the table.
        const QString ddl = work.filePath(QStringLiteral("item.sql"));
        writeFile(ddl, QStringLiteral("-- 2012/04/01 10:00\r\n-- 品目表\r\nDROP   TABLE item CASCADE CONSTRAINTS;\r\n"
                                      "CREATE TABLE item (\r\n  code                      VARCHAR2(10)    -- コード\r\n"
                                      ", price                     NUMBER(10,2)    -- 単価\r\n);\r\n"));
        info->OpenFileName = [&](const QString &) { return ddl; };
        info->findChild<QAction *>(QStringLiteral("Open2"))->trigger();
        QCOMPARE(in<QLineEdit>(info.get(), "Edit_TableComment")->text(), QStringLiteral("品目表"));
        QCOMPARE(cell(CnsRetuComment, 1), QStringLiteral("コード"));
        QCOMPARE(cell(CnsRetuComment, 3), QStringLiteral("単価"));

        // A script of another table: Ignore still applies its comments, Yes stops at its CREATE.
        const QString other = work.filePath(QStringLiteral("other.sql"));
        writeFile(other, QStringLiteral("CREATE TABLE nowhere (\r\n  code  VARCHAR2(10)  -- 別\r\n);\r\n"));
        info->OpenFileName = [&](const QString &) { return other; };
        {
            const ReportRecorder yes(mrYes);
            info->findChild<QAction *>(QStringLiteral("Open2"))->trigger();
            QCOMPARE(yes.texts(), QStringList{QStringLiteral("*E:指定されたファイル(NOWHERE)に対応するテーブルが存在しません。\r\n"
                                                             "　　予めテーブルを作成してから実行して下さい。")});
        }
        QCOMPARE(cell(CnsRetuComment, 1), QStringLiteral("コード"));
        {
            const ReportRecorder ignore(mrIgnore);
            info->findChild<QAction *>(QStringLiteral("Open2"))->trigger();
        }
        QCOMPARE(cell(CnsRetuComment, 1), QStringLiteral("別"));

        // A conversion-parameter file.
        const QString prm = work.filePath(QStringLiteral("item.prm"));
        writeFile(prm, QStringLiteral("TITLE 品目 マスタ\r\nFLD 10,C,1,0,N,N,NAME,品名\r\n"));
        info->OpenFileName = [&](const QString &) { return prm; };
        info->findChild<QAction *>(QStringLiteral("N3"))->trigger();
        QCOMPARE(in<QLineEdit>(info.get(), "Edit_TableComment")->text(), QStringLiteral("品目マスタ"));
        QCOMPARE(cell(CnsRetuComment, 2), QStringLiteral("品名"));

        // SELECT文作成 names every column of the grid.
        in<QPushButton>(info.get(), "BitBtn4")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("SELECT code,name,price FROM item"));
    }

    // コメント設定 stores the grid's comments, quotes and all, as the database's comments.
    void commentsStored()
    {
        if (!use(QStringLiteral("postgres")))
            QSKIP("LEDGRIN_PG_HOST is not set");
        show(QStringLiteral("item"));
        in<QLineEdit>(info.get(), "Edit_TableComment")->setText(QStringLiteral("品目's 表"));
        grid()->SetCells(CnsRetuComment, 3, QStringLiteral("単価 'yen'"));
        in<QPushButton>(info.get(), "BitBtn_Comment")->click();
        QCOMPARE(readBack(QStringLiteral("SELECT obj_description('item'::regclass, 'pg_class')")), QStringLiteral("品目's 表"));
        QCOMPARE(readBack(QStringLiteral("SELECT col_description('item'::regclass, 3)")), QStringLiteral("単価 'yen'"));
        info->findChild<QAction *>(QStringLiteral("N2"))->trigger(); // the menu item does the same again
        QCOMPARE(readBack(QStringLiteral("SELECT col_description('item'::regclass, 2)")), QStringLiteral("it's 品名"));
    }

    // "ORACLE仕様書作成" writes the workbook into the work folder: "単独" the chosen table on one sheet
    // (its column comments as "コメント取出" reads them), otherwise the contents sheet and a sheet per
    // entry. While it runs only the abort button takes input; afterwards the buttons and the user's
    // table are back.
    void tableDefWorkbook_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("tandoku");
        QTest::addColumn<bool>("comments");
        for (const char *database : {"sqlite", "postgres"}) {
            QTest::addRow("%s 単独", database) << database << true << true;
            QTest::addRow("%s 単独 コメントなし", database) << database << true << false;
            QTest::addRow("%s 全表", database) << database << false << true;
        }
    }
    void tableDefWorkbook()
    {
        QFETCH(QString, database);
        QFETCH(bool, tandoku);
        QFETCH(bool, comments);
        if (!use(database))
            QSKIP("LEDGRIN_PG_HOST is not set");
        const bool pg = database == QLatin1String("postgres");
        show(QStringLiteral("item"));
        auto *selector = in<TKComboBox>(info.get(), "KComboBoxTblNames");
        const int chosen = selector->currentIndex();
        QStringList tables;
        for (int i = 0; i < selector->count(); ++i)
            tables << selector->GetText2ARow(i);
        QVERIFY(tables.contains(QStringLiteral("my table")));
        windowtest::setChecked(in<QCheckBox>(info.get(), "CheckBoxTandoku"), tandoku);
        windowtest::setChecked(in<QCheckBox>(info.get(), "CheckBoxComment"), comments);
        auto *start = in<QPushButton>(info.get(), "SpeedButtonMkOraShiyou");
        auto *abort = in<QPushButton>(info.get(), "SpeedButtonAbort");
        QCOMPARE(start->text(), QStringLiteral("ORACLE仕様書作成"));
        QCOMPARE(abort->text(), QStringLiteral("仕様書作成中断"));
        QVERIFY(abort->isHidden());
        const QString file = work.filePath(QStringLiteral("test_tblinf.xlsx"));
        QFile::remove(file);

        start->click();

        QCOMPARE(in<TStatusBarPanels>(info.get(), "StatusBarGuid")->PanelText(0), QStringLiteral("エクセルファイルを生成完了"));
        QVERIFY(abort->isHidden());
        QVERIFY(!start->isHidden());
        QCOMPARE(selector->currentIndex(), chosen);
        QCOMPARE(gridRows(grid(), {CnsRetuItemName}), (QStringList{"code", "name", "price"}));
        const QJsonObject book = ReadWorkbook(file);
        QVERIFY(!book.isEmpty());
        QStringList sheets;
        for (const QJsonValue &sheet : book["sheets"].toArray())
            sheets << sheet["name"].toString();
        if (tandoku) {
            QCOMPARE(sheets, QStringList{"item"});
            // The structure starts on row 8 (no index lines): code, then name with its comment.
            const QJsonObject cells = book["sheets"][0]["cells"].toObject();
            QCOMPARE(cells["B3"]["value"].toString(), QStringLiteral("item"));
            QCOMPARE(cells["B10"]["value"].toString(), QStringLiteral("name"));
            QCOMPARE(cells["E10"]["value"].toString(), pg && comments ? QStringLiteral("it's 品名") : QString());
        } else {
            QCOMPARE(sheets, QStringList{"表名一覧"} + tables);
            const QJsonObject cells = book["sheets"][0]["cells"].toObject();
            for (int i = 0; i < tables.size(); ++i)
                QCOMPARE(cells[QStringLiteral("D%1").arg(i + 3)]["value"], QJsonValue(0)); // the tables are empty
        }
    }

    // The abort button ends the run after the sheet under way; the contents sheet still lists every
    // entry. Other input to the window is held back meanwhile.
    void tableDefWorkbookAborted()
    {
        use(QStringLiteral("sqlite"));
        show(QStringLiteral("my table"));
        auto *selector = in<TKComboBox>(info.get(), "KComboBoxTblNames");
        const int chosen = selector->currentIndex();
        auto *tandoku = in<QCheckBox>(info.get(), "CheckBoxTandoku");
        windowtest::setChecked(tandoku, false);
        auto *start = in<QPushButton>(info.get(), "SpeedButtonMkOraShiyou");
        auto *abort = in<QPushButton>(info.get(), "SpeedButtonAbort");
        bool startHidden = false;
        auto *timer = new QTimer(info.get());
        connect(timer, &QTimer::timeout, info.get(), [&] {
            if (abort->isHidden())
                return;
            timer->stop();
            timer->deleteLater();
            startHidden = start->isHidden();
            windowtest::click(tandoku);
            windowtest::click(abort);
        });
        timer->start(0);

        windowtest::click(start);

        QVERIFY(startHidden);
        QVERIFY(!tandoku->isChecked());
        QVERIFY(abort->isHidden());
        QCOMPARE(selector->currentIndex(), chosen);
        const QJsonObject book = ReadWorkbook(work.filePath(QStringLiteral("test_tblinf.xlsx")));
        const QJsonArray sheets = book["sheets"].toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[1]["name"].toString(), selector->GetText2ARow(0));
        const QJsonObject cells = sheets[0]["cells"].toObject();
        for (int i = 0; i < selector->count(); ++i)
            QVERIFY(cells[QStringLiteral("B%1").arg(i + 3)]["value"].toString().contains(selector->GetText2ARow(i)));
    }

    // A workbook that cannot be saved (its work folder is gone) is reported in a box; the buttons
    // and the user's table come back all the same.
    void tableDefWorkbookNotSaved()
    {
        use(QStringLiteral("sqlite"));
        show(QStringLiteral("lines"));
        auto *selector = in<TKComboBox>(info.get(), "KComboBoxTblNames");
        const int chosen = selector->currentIndex();
        const QString folder = GComWrkPATH;
        GComWrkPATH = work.filePath(QStringLiteral("no/such/folder"));
        const ReportRecorder ok;
        in<QPushButton>(info.get(), "SpeedButtonMkOraShiyou")->click();
        GComWrkPATH = folder;
        QCOMPARE(ok.reports.size(), 1);
        QVERIFY(!ok.reports[0].Text.isEmpty());
        QVERIFY(in<QPushButton>(info.get(), "SpeedButtonAbort")->isHidden());
        QVERIFY(!in<QPushButton>(info.get(), "SpeedButtonMkOraShiyou")->isHidden());
        QCOMPARE(selector->currentIndex(), chosen);
        QCOMPARE(gridRows(grid(), {CnsRetuItemName}), (QStringList{"order_no", "line_no", "qty"}));
    }

    // An output file marked read-only (the workbook, a DDL script) is replaced only when the user
    // says so in the box, and keeps its mark.
    void readOnlyOutputAskedFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        for (const int answer : {int(mrNo), int(mrYes)}) {
            const char *said = answer == mrYes ? "yes" : "no";
            QTest::addRow("workbook, %s", said) << "SpeedButtonMkOraShiyou" << "test_tblinf.xlsx" << answer;
            QTest::addRow("DDL script, %s", said) << "BitBtn_MkSQL" << "lines.sql" << answer;
        }
    }
    void readOnlyOutputAskedFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(int, answer);
        use(QStringLiteral("sqlite"));
        show(QStringLiteral("lines"));
        const QString path = work.filePath(file);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("old") == 3);
        old.close();
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        info->SaveFileName = [&](const QString &, const QString &) { return path; };
        {
            const ReportRecorder boxes{std::uint16_t(answer)};
            in<QPushButton>(info.get(), button.toUtf8().constData())->click();
            QCOMPARE(boxes.reports.size(), 1);
            QVERIFY2(boxes.reports[0].Text.contains(path), qPrintable(boxes.reports[0].Text));
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll() == "old", answer == mrNo);
        old.close();
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), readOnly);
        QVERIFY(!in<QPushButton>(info.get(), "SpeedButtonMkOraShiyou")->isHidden());
        QVERIFY(QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner));
    }
};

QTEST_MAIN(TestTableInfo)
#include "test_tblinf.moc"
