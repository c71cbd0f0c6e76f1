// The main window as a user walks it: connect, list tables, open in table and query mode, edit and
// write a row, delete, search, the recent-table buttons, on a SQLite file and on PostgreSQL.
#include "../dbaccess/dbtest_support.h"
#include "windowtest_support.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "grid/dbnavigator.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

class TestMainWindowBrowse : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    // The PostgreSQL database that postgresCatalogAndMixedCaseTable creates and cleanupTestCase
    // drops; abortCancelsTheWaitingStatement connects to it without creating it, so it depends on
    // QtTest running the slots in declaration order.
    const QString pgDatabase = QStringLiteral("ledgrin_mainwindow");

    // Chooses a connection string and connects as the connect button does.
    void connectTo(const QString &conn)
    {
        windowtest::connectTo(*main, conn);
    }

    QStringList tableNames() const
    {
        QStringList names;
        auto *selector = widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"));
        // Each entry's columns are joined with "|", so a table with a comment reads "name|comment"
        // and a comment holding a comma stays one piece.
        for (int i = 0; i < selector->count(); ++i)
            names << selector->RowColumns(i).join(QLatin1Char('|'));
        return names;
    }

    void openTable(const QString &name)
    {
        windowtest::openTable(*main, name);
    }

    QPushButton *recentButton(int n) const
    {
        // The recent-table buttons are found by object name, numbered from 1 ("ButtonMemo1",
        // "ButtonMemo2", ...).
        return widget<QPushButton>(QStringLiteral("ButtonMemo%1").arg(n));
    }

    // The navigator's cancel: the row being edited goes back to what the database has.
    void cancelRow()
    {
        windowtest::click(widget<TDBNavigator>(QStringLiteral("DBNavigator1"))->button(TDBNavigator::nbCancel));
    }

private slots:
    void initTestCase()
    {
        createWindows();
        // An opening button acts only while it can be seen.
        main->show();
        // Waits until the window is actually on screen so that the clicks made by later slots
        // reach their buttons.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void sqliteListsAndOpensJapaneseTables()
    {
        const QString path = work.filePath(QStringLiteral("demo.db"));
        // This connection to the demo file stays open for the SQLite slots that follow, none of
        // which connects again.
        QVERIFY(CreateDemoDatabase(path));
        connectTo(DemoConnectString(path));
        QVERIFY(DMInput->ADOConnection1.connected());
        QCOMPARE(GComWrkDBType, QStringLiteral("SQLITE"));
        // The connect button stays down while connected; the refused connect in test_connect shows
        // it left up.
        QVERIFY(widget<TSpBtn2>(QStringLiteral("SpBtn2Active"))->Down());
        QVERIFY(tableNames().contains(QStringLiteral("社員")));

        openTable(QStringLiteral("社員"));
        QVERIFY(tableShown());
        QCOMPARE(grid()->rowCount(), 5);
        QCOMPARE(recentButton(1)->text(), QStringLiteral("社員"));
        // The column settings grid is filled after the open.
        QCOMPARE(widget<TEditGrid>(QStringLiteral("EditGrid1"))->Cells(1, TFormMain::CnsGyoFID), QStringLiteral("社員番号"));
        // Button8 is the button that writes the edited row; it is enabled in table mode, while
        // queryModeWithColumnWidths expects it disabled in query mode.
        QVERIFY(widget<QPushButton>(QStringLiteral("Button8"))->isEnabled());
    }

    // The table has 12 rows, so each limit shows as a distinct count: "2" gives 2, text that is
    // not a number gives 10, and "0" gives all 12.
    void rowLimit_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("rows");
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("not a number means ten") << "abc" << 10;
        QTest::newRow("zero means all") << "0" << 12;
    }
    void rowLimit()
    {
        QFETCH(QString, limit);
        QFETCH(int, rows);
        // More rows than any limit of the table, so every limit shows.
        DMInput->ADOConnection1.executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS 十二行(n INTEGER);"
            "INSERT INTO 十二行 WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 12) "
            "SELECT n FROM c WHERE NOT EXISTS (SELECT 1 FROM 十二行)"));
        // The script runs once for each data row, but it creates the table only if it is missing
        // and inserts only into an empty table, so the table always holds rows 1 to 12 exactly
        // once.
        auto *limited = widget<QCheckBox>(QStringLiteral("CheckBoxKensu"));
        windowtest::setChecked(limited, true);
        windowtest::retype(widget<QLineEdit>(QStringLiteral("EditKensu")), limit);
        openTable(QStringLiteral("十二行"));
        // The limit is applied when the table is opened, so unchecking it afterwards leaves the
        // fetched count as it is and keeps later opens unlimited.
        windowtest::setChecked(limited, false);
        QCOMPARE(grid()->rowCount(), rows);
    }

    void editAndWriteRow()
    {
        openTable(QStringLiteral("社員"));
        // Column 1 of row 0 is the 氏名 of employee 1001, as the read-back below shows.
        const QModelIndex name = grid()->index(0, 1);
        QVERIFY(grid()->setData(name, QStringLiteral("山田 次郎")));
        clickOn(QStringLiteral("Button8"));
        QCOMPARE(readBack(QStringLiteral("SELECT 氏名 FROM 社員 WHERE 社員番号 = 1001")), QStringLiteral("山田 次郎"));
        // Once the post succeeds the status label is back to "Browse".
        QCOMPARE(widget<QLabel>(QStringLiteral("Label_Status"))->text(), QStringLiteral("Browse"));
    }

    void failingPostKeepsTheRowInEdit()
    {
        openTable(QStringLiteral("社員"));
        // The key of the first row given to the second: the database refuses the duplicate.
        QVERIFY(grid()->setData(grid()->index(1, 0), QStringLiteral("1001")));
        // catchMessageBoxes returns the text of each box shown while the lambda runs; the refused
        // write produces exactly one.
        const QStringList boxes = dbtest::catchMessageBoxes([&] { clickOn(QStringLiteral("Button8")); });
        QCOMPARE(boxes.size(), 1);
        // The dataset stays in edit, so the typed value is kept for the user to correct rather
        // than being dropped.
        QCOMPARE(grid()->state(), DbDataset::dsEdit);
        QVERIFY(widget<QLabel>(QStringLiteral("Label_OnDataChange"))->text().startsWith(QStringLiteral("Error Time ")));
        // The database still holds a single row with key 1002, so the refused update changed
        // nothing.
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM 社員 WHERE 社員番号 = 1002")), QStringLiteral("1"));
        // Cancelling the edit leaves no pending row for the next slot's open.
        cancelRow();
    }

    void deleteRow()
    {
        openTable(QStringLiteral("受注"));
        QCOMPARE(grid()->rowCount(), 4);
        // Selects the last of the four rows; Button9 deletes the current row, so the count goes
        // from 4 to 3.
        widget<TDBGrid>(QStringLiteral("DBGrid1"))->setCurrentIndex(grid()->index(3, 0));
        clickOn(QStringLiteral("Button9"));
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM 受注")), QStringLiteral("3"));
    }

    void queryModeWithColumnWidths()
    {
        // The part in braces does not restrict the result, since all 5 rows still come back; the
        // //COLW line supplies the field widths.
        openQuery(QStringLiteral("select 社員番号, 氏名, 入社日\n{\nwhere 1=0\n}\nfrom 社員;\n//COLW=5,30,8"));
        QVERIFY(queryShown());
        QCOMPARE(grid()->rowCount(), 5);
        QCOMPARE(shownDataset()->field(0).displayWidth(), 5);
        // The first and third widths come out as written (5 and 8), while the second field shows
        // 15 for the 30 given.
        QCOMPARE(shownDataset()->field(1).displayWidth(), 15);
        QCOMPARE(shownDataset()->field(2).displayWidth(), 8);
        QVERIFY(!widget<QPushButton>(QStringLiteral("Button8"))->isEnabled());
        // Closing the query writes the widths in use back into the memo, replacing the old //COLW
        // line instead of adding a second one.
        clickOn(QStringLiteral("ButtonClose"));
        QVERIFY(!shownDataset());
        const QStringList lines = memo->RichEdit1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.filter(QStringLiteral("//COLW=")).size(), 1);
        QCOMPARE(lines.last(), QStringLiteral("//COLW=5,15,8"));
    }

    void badStatementReportsAndLeavesTheGridEmpty()
    {
        const QStringList boxes = dbtest::catchMessageBoxes([&] { openQuery(QStringLiteral("select * from nothing_here")); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!shownDataset());
        QCOMPARE(grid()->rowCount(), 0);
        // The window was shown in initTestCase; the check accepts either the open button being
        // visible or the whole window being hidden.
        QVERIFY(widget<QPushButton>(QStringLiteral("ButtonOpen"))->isVisible() || !main->isVisible());
    }

    void recentTables()
    {
        // Resets every caption to the "ButtonMemo(&n)" placeholder so that tables opened by
        // earlier slots do not count.
        for (int n = 1; n <= 8; ++n)
            recentButton(n)->setText(QStringLiteral("ButtonMemo(&%1)").arg(n));
        // Trace: after 部署 the first button reads 部署; after 商品 it reads 商品 and the second reads 部署;
        // reopening 部署 moves it back to the first place rather than adding a duplicate, so the
        // third button keeps its placeholder.
        for (const char *name : {"部署", "商品", "部署"})
            openTable(QString::fromUtf8(name));
        QCOMPARE(recentButton(1)->text(), QStringLiteral("部署"));
        QCOMPARE(recentButton(2)->text(), QStringLiteral("商品"));
        QCOMPARE(recentButton(3)->text(), QStringLiteral("ButtonMemo(&3)"));
        // Clicking a recent button selects that table in the table list.
        windowtest::click(recentButton(2));
        QCOMPARE(widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"))->GetText2A(), QStringLiteral("商品"));
    }

    void searchFindsNextRows()
    {
        openTable(QStringLiteral("作業メモ"));
        widget<QLineEdit>(QStringLiteral("FindText"))->setText(QStringLiteral("棚卸"));
        widget<TDBGrid>(QStringLiteral("DBGrid1"))->setCurrentIndex(grid()->index(0, 1));
        auto *view = widget<TDBGrid>(QStringLiteral("DBGrid1"));
        // At the beginning the search starts with the first row; after a hit it goes on below it.
        for (int row : {0, 1}) {
            // A hit shows no box and moves the current row to the next match.
            QVERIFY(dbtest::catchMessageBoxes([&] { QTest::keyClick(view, Qt::Key_F3); }).isEmpty());
            QCOMPARE(widget<TDBGrid>(QStringLiteral("DBGrid1"))->currentIndex().row(), row);
        }
        // No row below row 1 matches, so the third F3 shows a single box that quotes the search
        // text.
        QCOMPARE(dbtest::catchMessageBoxes([&] { QTest::keyClick(view, Qt::Key_F3); }),
                 QStringList{QStringLiteral("見つかりません(棚卸)")});
    }

    void postgresCatalogAndMixedCaseTable()
    {
        // Skipped rather than failed when no PostgreSQL test server is available.
        if (!dbtest::havePostgres())
            QSKIP("no PostgreSQL test server");
        dbtest::pgCreateDatabase(pgDatabase);
        connectTo(dbtest::pgAdoString(pgDatabase));
        QVERIFY(DMInput->ADOConnection1.connected());
        QCOMPARE(GComWrkDBType, QStringLiteral("POSTGRE"));
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE plain (id int primary key, name text)"));
        // The quoted name keeps its mixed case; opening it below must quote it again or the server
        // would not find it.
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE \"OrderLines\" (id int primary key, qty int)"));
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE 顧客 (id int primary key, 名前 text)"));
        DMInput->ADOConnection1.execute(QStringLiteral("COMMENT ON TABLE 顧客 IS '顧客マスタ, 全社'"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO \"OrderLines\" VALUES (1, 3), (2, 4)"));
        // Reads the table names again so that the three tables just created are listed.
        clickOn(QStringLiteral("ButtonGetTblNM"));
        // Tables without a comment are listed; a comment with a comma stays whole.
        QCOMPARE(tableNames(), QStringList({"OrderLines", "plain", "顧客|顧客マスタ, 全社"}));

        const QStringList boxes = dbtest::catchMessageBoxes([&] { openTable(QStringLiteral("OrderLines")); });
        QCOMPARE(boxes, QStringList());
        QVERIFY(tableShown());
        QCOMPARE(grid()->rowCount(), 2);
        QVERIFY(grid()->setData(grid()->index(0, 1), QStringLiteral("30")));
        clickOn(QStringLiteral("Button8"));
        QCOMPARE(readBack(QStringLiteral("SELECT qty FROM \"OrderLines\" WHERE id = 1")), QStringLiteral("30"));

        // Entry 2 of the list is the commented table 顧客; opening it puts 顧客 first among the recent
        // buttons, possibly followed by more text.
        windowtest::chooseFromList(widget<TKComboBox>(QStringLiteral("KComboBoxTblNames")), 2);
        QVERIFY(tableShown());
        QVERIFY(recentButton(1)->text().startsWith(QStringLiteral("顧客")));
    }

    // While a statement waits on the server the window shows its abort button; pressing it cancels
    // the statement there at once, and the window reports the open as failed.
    void abortCancelsTheWaitingStatement()
    {
        if (!dbtest::havePostgres())
            QSKIP("no PostgreSQL test server");
        // Relies on the database created by the previous slot.
        connectTo(dbtest::pgAdoString(pgDatabase));
        QTimer press;
        auto *abort = widget<TSpBtn2>(QStringLiteral("SpeedButtonAbort"));
        // Polls every 10 ms until the abort button appears, then stops before clicking so the
        // button is pressed only once.
        connect(&press, &QTimer::timeout, this, [&] {
            if (abort->isVisible()) {
                press.stop();
                QTest::mouseClick(abort, Qt::LeftButton);
            }
        });
        press.start(10);
        QElapsedTimer clock;
        clock.start();
        const QStringList boxes = dbtest::catchMessageBoxes([&] { openQuery(QStringLiteral("SELECT pg_sleep(30)")); });
        // pg_sleep(30) would keep the server busy for 30 seconds, so finishing in under one second
        // shows the statement was cancelled on the server rather than waited out.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.constFirst().contains(QStringLiteral("cancel")), qPrintable(boxes.constFirst()));
        QVERIFY(!shownDataset());
        // The connection is still usable after the cancel.
        QCOMPARE(readBack(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    void cleanupTestCase()
    {
        closeWindows();
        // The database is dropped only when a server was there to create it.
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(pgDatabase);
    }
};

QTEST_MAIN(TestMainWindowBrowse)
#include "test_browse.moc"
