// "EXEC実行(F5)" as a user meets it, on SQLite files and on PostgreSQL: the memo's line for each kind
// of statement, the result grid, several statements on a page, failures with the database's message,
// the abort button, the hand-back to the main window and "Table To Clip".
#include "../dbaccess/dbtest_support.h"
#include "../browser/windowtest_support.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "tests/common/reportrecorder.h"
#include "tests/dbaccess/scripted_backend.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // The widget is watched through an event filter installed at construction; the count starts at
    // zero.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on, so counting changes nothing the widget shows.
        return false;
    }
};

} // namespace

// Every test runs once for each row of initTestCase_data, first on SQLite and then on PostgreSQL.
// All tests share the single workbench window that initTestCase shows and cleanupTestCase closes.
class TestMemoExec : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    // This PostgreSQL database is created in initTestCase when a server is available, and dropped
    // in cleanupTestCase.
    const QString pgDatabase = QStringLiteral("ledgrin_memoexec");

    // Connects to the backend of the data row: a fresh SQLite file or the PostgreSQL test database.
    bool connectBackend()
    {
        // The backend comes from the global data row, which is "sqlite" or "postgres".
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgres")) {
            // A false return makes init skip the test, so without a server only the SQLite rows
            // run.
            if (!dbtest::havePostgres())
                return false;
            windowtest::connectTo(*main, dbtest::pgAdoString(pgDatabase));
        } else {
            // The SQLite file is created once in initTestCase and reused by every test. init drops
            // memo_t so that no test sees another test's table.
            windowtest::connectTo(*main, DemoConnectString(work.filePath(QStringLiteral("exec.db"))));
        }
        // The result is whether the shared connection is open after the attempt.
        return DMInput->ADOConnection1.connected();
    }

    // Runs the page with "EXEC実行(F5)" and gives the lines it added to the result memo.
    QStringList run(const QString &page)
    {
        // The memo's lines are counted before the run so that only the new ones are returned.
        const QStringList all = memo->MemoRet->toPlainText().split(QLatin1Char('\n'));
        // An empty memo still splits into one empty string, so its count is set to 0 rather than
        // 1. For example, a memo holding "a\nb" counts 2, and mid(2) then returns only what the
        // run added.
        const qsizetype before = memo->MemoRet->toPlainText().isEmpty() ? 0 : all.size();
        memo->RichEdit1->setPlainText(page);
        // The memo is read straight after the click, so the run is expected to be complete by the
        // time click returns.
        memo->findChild<QPushButton *>(QStringLiteral("BitBtnExec"))->click();
        const QString text = memo->MemoRet->toPlainText();
        // The empty line before a query's line is left out: an empty memo shows none.
        QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')).mid(before);
        // This drops every empty line, not only the one before a query's line.
        lines.removeAll(QString());
        return lines;
    }

    // The grid counts as shown when it is the current page of the window's stacked widget.
    bool gridShown() const { return memo->findChild<QStackedWidget *>()->currentWidget() == memo->DBGrid1; }

private slots:
    void initTestCase()
    {
        createWindows();
        // The demo database file is created once and serves all SQLite rows.
        QVERIFY(CreateDemoDatabase(work.filePath(QStringLiteral("exec.db"))));
        if (dbtest::havePostgres())
            dbtest::pgCreateDatabase(pgDatabase);
        // The window is shown and exposed before any test, so paint counts and key clicks reach a
        // real window.
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
    }

    void initTestCase_data()
    {
        // Tests that need only one pass skip the "postgres" row themselves.
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }

    void init()
    {
        // init runs before each test function and each data row. Failing to connect skips only
        // that run.
        if (!connectBackend())
            QSKIP("no PostgreSQL test server");
        // Clearing the memo lets run() report only the current run's lines. Dropping memo_t gives
        // each test a fresh table.
        memo->MemoRet->clear();
        DMInput->ADOConnection1.execute(QStringLiteral("DROP TABLE IF EXISTS memo_t"));
    }

    // Several statements run in turn, each with its line and the rows it affected; a SELECT with a
    // column UPDATED_AT opens a result.
    void eachKindHasItsLine()
    {
        // ReportRecorder collects the message boxes that appear. Checking that it is empty at the
        // end shows that a successful run raises none.
        ReportRecorder boxes;
        // Four statements on one page each get a line numbered "N文目", with the affected row count
        // or the done text. The ";" inside the literal 'UPDATE;' does not end the statement, as
        // the readBack below confirms.
        QCOMPARE(run(QStringLiteral("CREATE TABLE memo_t (id int primary key, updated_at varchar(20), name varchar(20));\n"
                                    "insert into memo_t values (1, 'x', 'a'), (2, 'y', 'b'), (3, 'z', 'c');\n"
                                    "UPDATE memo_t SET name = 'UPDATE;';\n"
                                    "DELETE FROM memo_t WHERE id = 3;")),
                 (QStringList{QStringLiteral("1文目 CREATE TABLE文実行しました表作成しました"),
                              QStringLiteral("2文目 INSERT文実行しました3件挿入しました"),
                              QStringLiteral("3文目 UPDATE文実行しました3件更新しました"),
                              QStringLiteral("4文目 DELETE文実行しました1件削除しました")}));
        QCOMPARE(readBack(QStringLiteral("SELECT name FROM memo_t WHERE id = 1")), QStringLiteral("UPDATE;"));

        // A page with a single statement gets a line without a number prefix.
        QCOMPARE(run(QStringLiteral("SELECT UPDATED_AT, name FROM memo_t ORDER BY id")),
                 (QStringList{QStringLiteral("SELECT文実行しました2件抽出されました")}));
        QVERIFY(gridShown());
        QCOMPARE(memo->SpBtn2Grid->text(), QStringLiteral("Grid非表示"));
        QCOMPARE(memo->DataSource1->rowCount(), 2);
        // Row 1, column 0 is UPDATED_AT of id 2, which is "y". This shows the column came back as
        // data and was not read as the keyword UPDATE.
        QCOMPARE(memo->DataSource1->index(1, 0).data().toString(), QStringLiteral("y"));

        // DROP TABLE gets its own two-word label and its done text.
        QCOMPARE(run(QStringLiteral("DROP TABLE memo_t;")), QStringList{QStringLiteral("DROP TABLE文実行しました表削除しました")});
        QVERIFY(boxes.reports.isEmpty());
    }

    // Lower case, a "--" comment line in the middle and a final ";": the statement still opens.
    void lowerCaseSelectWithCommentLine()
    {
        // The value "it's" is stored with a doubled quote. The SELECT below must keep that quote
        // intact for exactly one row to match.
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'it''s'), (2, 'b')"));
        QCOMPARE(run(QStringLiteral("select id, name\n-- only the first row, not the rest of the page\n"
                                    "from memo_t where name = 'it''s';")),
                 (QStringList{QStringLiteral("SELECT文実行しました1件抽出されました")}));
        QCOMPARE(memo->DataSource1->index(0, 1).data().toString(), QStringLiteral("it's"));
        // A page of comments and skipped blocks runs nothing and says nothing.
        QCOMPARE(run(QStringLiteral("//select 1\n{\ndrop table memo_t\n}")), QStringList());
        // A count of 2 shows that the DROP inside the skipped { } block never ran.
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM memo_t")), QStringLiteral("2"));
    }

    // A failure shows the database's message; the run stops at the failing statement.
    void failureStopsTheRunWithTheDatabaseMessage()
    {
        QFETCH_GLOBAL(QString, backend);
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int primary key, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'a'), (2, 'b')"));
        ReportRecorder boxes;
        // The INSERT repeats key 1, so the second statement fails. Only two lines come back, which
        // shows the third statement never ran.
        const QStringList lines = run(QStringLiteral("update memo_t set name = 'p';\n"
                                                     "insert into memo_t values (1, 'dup');\n"
                                                     "update memo_t set name = 'never';"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("1文目 UPDATE文実行しました2件更新しました"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("2文目 INSERT文実行でエラー発生: ")), qPrintable(lines[1]));
        // Each backend words the duplicate-key failure differently, so only a fragment of its
        // message is checked.
        const QString message = backend == QLatin1String("postgres") ? QStringLiteral("duplicate key")
                                                                      : QStringLiteral("UNIQUE constraint failed");
        QVERIFY2(lines[1].contains(message), qPrintable(lines[1]));
        // Only one box is shown, and its text is the memo line up to the colon, without the
        // database's message.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("2文目 INSERT文実行でエラー発生")});
        // Id 2 still reads "p", so the first UPDATE stays in effect after the later failure.
        QCOMPARE(readBack(QStringLiteral("SELECT name FROM memo_t WHERE id = 2")), QStringLiteral("p"));

        const QStringList select = run(QStringLiteral("SELECT no_such_column FROM memo_t"));
        QCOMPARE(select.size(), 1);
        // A failing SELECT has its own prefix and no number. The length check requires a message
        // after the prefix.
        QVERIFY2(select[0].startsWith(QStringLiteral("SELECT文で原因不明のエラー発生: ")) && select[0].size() > 30,
                 qPrintable(select[0]));
    }

    // A long result: the first chunk is shown at once and the rest follows as the grid scrolls.
    void resultFillsChunkByChunk()
    {
        QFETCH_GLOBAL(QString, backend);
        // Both queries yield 10000 rows, and the test expects that to be more than one chunk of
        // DbDataset::ChunkRows.
        const QString sql = backend == QLatin1String("postgres")
            ? QStringLiteral("SELECT x FROM generate_series(1, 10000) AS g(x)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000) SELECT x FROM c");
        // When more rows remain, the line reports the chunk size followed by "以上" instead of the
        // exact total.
        QCOMPARE(run(sql), (QStringList{QStringLiteral("SELECT文実行しました%1件以上抽出されました")
                                                          .arg(DbDataset::ChunkRows)}));
        QCOMPARE(memo->DataSource1->rowCount(), int(DbDataset::ChunkRows));
        // Scrolling to the bottom asks for the next chunk. QTRY_VERIFY keeps checking until the
        // row count has grown past the first chunk.
        memo->DBGrid1->scrollToBottom();
        QTRY_VERIFY(memo->DataSource1->rowCount() > int(DbDataset::ChunkRows));
    }

    // The abort button cancels the statement on the server; the window paints while it waits.
    void abortCancelsTheRunningStatement()
    {
        QFETCH_GLOBAL(QString, backend);
        // Both statements run for a long time: pg_sleep waits 30 seconds, and the SQLite recursive
        // CTE has no condition that stops it.
        const QString sql = backend == QLatin1String("postgres")
            ? QStringLiteral("SELECT pg_sleep(30)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
        PaintCounter painted(memo->MemoRet->viewport());
        int paintsBefore = -1;
        QElapsedTimer clock;
        QTimer watch;
        // Every 50 ms the timer checks the run. It waits until the abort button is visible, then
        // asks for a paint. It clicks only once that paint has been counted, which proves the
        // window keeps handling events while the statement runs.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!memo->SpeedButtonAbort->isVisible())
                return;
            if (paintsBefore < 0) {
                // Ask for a paint; it can only come while the run processes events.
                paintsBefore = painted.paints;
                memo->MemoRet->viewport()->update();
            } else if (painted.paints > paintsBefore) {
                watch.stop();
                // The clock starts right before the click, so it measures only how long the cancel
                // takes.
                clock.start();
                QTest::mouseClick(memo->SpeedButtonAbort, Qt::LeftButton);
            }
        });
        watch.start(50);
        ReportRecorder boxes;
        const QStringList lines = run(sql);
        // A valid clock shows that the click happened before the run ended.
        QVERIFY(clock.isValid());
        // The run must end within a second of the click. Letting the statement finish on its own
        // would take far longer.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("中断しました")), qPrintable(lines[0]));
        QVERIFY(boxes.reports.isEmpty());
        // The abort button is hidden again once the run is over.
        QVERIFY(memo->SpeedButtonAbort->isHidden());
        // The connection goes on working.
        QCOMPARE(readBack(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    // "SELECT文実行(F4)" closes the workbench and the main window opens the page's statement.
    void handBackToTheMainWindow()
    {
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
        // This leaves ADOQuery1 open. The hand-back below is expected to close it.
        QVERIFY(!run(QStringLiteral("select * from memo_t")).isEmpty());
        QVERIFY(memo->ADOQuery1->active());
        memo->hide();
        main->show();
        // The workbench is shown modally: the key comes once its event loop runs.
        QTimer user;
        // Every 20 ms the timer checks whether the workbench has become the active modal widget.
        // Only then does it write the statement and press F4.
        connect(&user, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != memo.get())
                return;
            user.stop();
            memo->RichEdit1->setPlainText(QStringLiteral("select name from memo_t where id > 1"));
            QTest::keyClick(memo->RichEdit1, Qt::Key_F4);
        });
        user.start(20);
        // The checks that follow expect the workbench to be closed by the time this click returns.
        clickOn(QStringLiteral("ButtonSEdit"));
        QVERIFY(!memo->isVisible());
        QVERIFY(!memo->ADOQuery1->active());
        // The hand-back leaves "OK" in GVemraComWrk_StrRet1.
        QCOMPARE(GVemraComWrk_StrRet1, QStringLiteral("OK"));
        QVERIFY(queryShown());
        // "id > 1" selects 2 of the 3 rows, and the main window's dataset must show exactly those.
        QCOMPARE(shownDataset()->recordCount(), qint64(2));
        clickOn(QStringLiteral("ButtonClose"));
        main->hide();
        // The workbench is shown again for the tests that follow, as initTestCase left it.
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
    }

    void gridButtonAndTableToClip()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != QLatin1String("sqlite"))
            QSKIP("no database needed");
        memo->findChild<QStackedWidget *>()->setCurrentWidget(memo->DBGrid1);
        // With the button set down, the first click hides the grid and relabels the button
        // "Grid表示". The second click shows the grid again.
        memo->SpBtn2Grid->SetDown(true);
        memo->SpBtn2Grid->click();
        QVERIFY(!gridShown());
        QCOMPARE(memo->SpBtn2Grid->text(), QStringLiteral("Grid表示"));
        memo->SpBtn2Grid->click();
        QVERIFY(gridShown());

        memo->KComboBoxTblNames2->clear();
        memo->KComboBoxTblNames2->addItem(QStringLiteral("社員,社員の一覧"));
        memo->KComboBoxTblNames2->addItem(QStringLiteral("T2,TABLE"));
        // Each "name,comment" item becomes name, tab, comment and CRLF. The two items give the
        // exact clipboard text below.
        memo->findChild<QPushButton *>(QStringLiteral("ButtonTToClip"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("社員\t社員の一覧\r\nT2\tTABLE\r\n"));
    }

    // "整形" and "解析" on the page, and F5 in the page running it.
    void textToolsAndF5()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != QLatin1String("sqlite"))
            QSKIP("once is enough");
        // With CheckBoxEdOp checked, 整形 also breaks at commas. The lower case is kept, and the
        // comma and FROM inside the literal stay where they are.
        memo->CheckBoxEdOp->setChecked(true);
        memo->RichEdit1->setPlainText(QStringLiteral("select a, b from t where c = 'x, from y'"));
        memo->findChild<QToolButton *>(QStringLiteral("SpeedButtonArrange"))->click();
        memo->CheckBoxEdOp->setChecked(false);
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("select a\n, b\n from t\n where c = 'x, from y'"));

        memo->RichEdit1->setPlainText(QStringLiteral("//[DataSource]demo\n//[TableName]memo_t\nWrkSQL := 'select 1 as one';"));
        // SpeedButton23 upper-cases the page and drops the assignment. It also fills EditAlias and
        // ComWrkTName from the two directives.
        memo->findChild<QToolButton *>(QStringLiteral("SpeedButton23"))->click();
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("SELECT 1 AS ONE"));
        QCOMPARE(memo->EditAlias->text(), QStringLiteral("DEMO"));
        QCOMPARE(ComWrkTName, QStringLiteral("MEMO_T"));

        memo->RichEdit1->setFocus();
        // F5 pressed in the page runs it directly. The memo holds only this line because init
        // cleared it.
        QTest::keyClick(memo->RichEdit1, Qt::Key_F5);
        QCOMPARE(memo->MemoRet->toPlainText(), QStringLiteral("SELECT文実行しました1件抽出されました"));
    }

    // The builders read the table's columns and key: mixed-case names quoted where the database
    // needs it, Japanese names by "漢字列名を\"で囲む", the row limit in the kind's form; what they
    // write runs.
    void buildersWriteStatementsThatRun()
    {
        QFETCH_GLOBAL(QString, backend);
        const bool pg = backend == QLatin1String("postgres");
        // A tmp table left over from a previous row is dropped so that CREATE TABLE tmp below can
        // succeed.
        DMInput->ADOConnection1.execute(QStringLiteral("DROP TABLE IF EXISTS tmp"));
        // The table mixes quoted mixed-case names, a Japanese name and plain lower-case names, so
        // each way of writing a name is covered.
        DMInput->ADOConnection1.execute(QStringLiteral(
            "CREATE TABLE memo_t (\"Id\" int, \"MixedName\" varchar(10), 社員名 varchar(10), plain int, extra int,"
            " PRIMARY KEY (\"Id\"))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'a', '山田', 1, 1), (2, 'b', '鈴木', 2, 2)"));
        // With CheckBoxDoubleQuote checked, the Japanese column name is written inside double
        // quotes on both backends.
        memo->CheckBoxDoubleQuote->setChecked(true);
        memo->CheckBoxExcelIns->setChecked(false);
        memo->RowLimitOn = true;
        memo->RowLimitText = QStringLiteral("件数20");
        // Both selectors get the same single item, so the A and B builders both read memo_t.
        for (TKComboBox *selector : {memo->KComboBoxTblNames1, memo->KComboBoxTblNames2}) {
            selector->clear();
            selector->addItem(QStringLiteral("memo_t,TABLE"));
            selector->SetItemIndex(0);
        }
        // PostgreSQL folds unquoted names to lower case, so mixed-case names must stay quoted
        // there. On SQLite the builder writes them bare.
        const QString mixed = pg ? QStringLiteral("\"MixedName\"") : QStringLiteral("MixedName");
        const QString id = pg ? QStringLiteral("\"Id\"") : QStringLiteral("Id");
        // The structure library reads the key on both kinds.
        const QString order = QStringLiteral("\n ORDER BY ") + id;
        memo->BitBtnMkSel->click();
        QCOMPARE(memo->RichEdit1->toPlainText(),
                 QStringLiteral("SELECT %1,%2,\"社員名\",plain\n,extra\n FROM memo_t%3\nLIMIT 20").arg(id, mixed, order));
        // The combo box gets one entry for each of the table's five columns.
        QCOMPARE(memo->ComboBoxItem1->count(), 5);
        QCOMPARE(GComWrkT1Name, QStringLiteral("memo_t"));
        QCOMPARE(run(memo->RichEdit1->toPlainText()), QStringList{QStringLiteral("SELECT文実行しました2件抽出されました")});
        QCOMPARE(memo->DataSource1->index(1, 2).data().toString(), QStringLiteral("鈴木"));

        memo->BitBtnMkIns->click();
        // Newlines are removed before the comparison, so only the words and their order are
        // checked. The INSERT reads its rows from TMP.
        QCOMPARE(memo->RichEdit1->toPlainText().remove(QLatin1Char('\n')),
                 QStringLiteral("INSERT INTO memo_t ( %1,%2,\"社員名\",plain,extra ) SELECT %1,%2,\"社員名\",plain,extra FROM TMP")
                     .arg(id, mixed));
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE tmp AS SELECT * FROM memo_t"));
        // The copied rows' Id is shifted by 10, so inserting them does not clash with keys 1 and
        // 2.
        DMInput->ADOConnection1.execute(QStringLiteral("UPDATE tmp SET \"Id\" = \"Id\" + 10"));
        QCOMPARE(run(memo->RichEdit1->toPlainText()), QStringList{QStringLiteral("INSERT文実行しました2件挿入しました")});

        // The B side: Enter in its table selector writes the SELECT into its memo over the grid.
        memo->SpBtn2Grid->SetDown(true);
        // After SetDown, two clicks bring the button back to showing the grid, as in
        // gridButtonAndTableToClip.
        memo->SpBtn2Grid->click();
        memo->SpBtn2Grid->click();
        QVERIFY(gridShown());
        // The row limit is turned off, so the B side's SELECT ends after ORDER BY.
        memo->RowLimitOn = false;
        QTest::keyClick(memo->KComboBoxTblNames2->lineEdit(), Qt::Key_Return);
        // The SELECT goes into Memo1B, and the stacked widget switches away from the grid to show
        // it.
        QVERIFY(!gridShown());
        QCOMPARE(memo->Memo1B->toPlainText(),
                 QStringLiteral("SELECT %1,%2,\"社員名\",plain\n,extra\n FROM memo_t%3").arg(id, mixed, order));
        DMInput->ADOConnection1.execute(QStringLiteral("DROP TABLE tmp"));
    }

    // Oracle through the scripted stand-in: the statements that read the structure and the key,
    // ROWNUM for the row limit, and the spreadsheet formula with the columns' types.
    void buildersOnOracle()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != QLatin1String("sqlite"))
            QSKIP("once is enough");
        // Each key is the exact statement text the builders are expected to send, double blanks
        // included. Each answer lists column names and then rows.
        auto script = std::make_shared<Script>();
        registerScriptedBackend(QStringLiteral("oracle"), script);
        const QString t = QStringLiteral("'EMP'");
        // n is a null QString, used for the columns that have no precision or scale.
        const QString n;
        script->answers.insert(QStringLiteral("SELECT * FROM \"EMP\"  WHERE ROWNUM < 1"),
                               {{"EMPNO", "ENAME", "社員名", "HIRED"}, {}});
        script->answers.insert(
            QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,DATA_LENGTH,DATA_PRECISION,DATA_SCALE  FROM USER_TAB_COLUMNS WHERE "
                           "TABLE_NAME = 'EMP' ORDER BY COLUMN_ID"),
            {{"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE"},
             {{"EMPNO", "NUMBER", "22", "4", "0"}, {"ENAME", "VARCHAR2", "10", n, n}, {"社員名", "VARCHAR2", "20", n, n},
              {"HIRED", "DATE", "7", n, n}}});
        script->answers.insert(QStringLiteral("SELECT COMMENTS  FROM USER_TAB_COMMENTS WHERE TABLE_NAME = ") + t,
                               {{"COMMENTS"}, {{"社員"}}});
        script->answers.insert(QStringLiteral("SELECT COUNT(*) AS KENSU FROM USER_INDEXES WHERE TABLE_NAME = ") + t,
                               {{"KENSU"}, {{"1"}}});
        script->answers.insert(
            QStringLiteral("SELECT A.INDEX_NAME,A.COLUMN_NAME,A.COLUMN_POSITION,A.DESCEND,B.CONSTRAINT_TYPE FROM USER_IND_COLUMNS A "
                           "LEFT JOIN User_Constraints B ON A.INDEX_NAME = B.CONSTRAINT_NAME AND A.TABLE_NAME = B.TABLE_NAME  "
                           "WHERE A.TABLE_NAME = 'EMP' ORDER BY A.INDEX_NAME,A.COLUMN_POSITION"),
            {{"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DESCEND", "CONSTRAINT_TYPE"}, {{"EMP_PK", "EMPNO", "1", "ASC", "P"}}});
        script->answers.insert(
            QStringLiteral("SELECT CONSTRAINT_NAME , CONSTRAINT_TYPE , SEARCH_CONDITION,COLUMN_NAME,TABLE_NAME ,R_CONSTRAINT_NAME "
                           "FROM USER_CONSTRAINTS JOIN USER_CONS_COLUMNS USING ( CONSTRAINT_NAME, TABLE_NAME ) WHERE TABLE_NAME = 'EMP' "
                           "ORDER BY CONSTRAINT_TYPE,CONSTRAINT_NAME,COLUMN_NAME"),
            {{"CONSTRAINT_NAME", "CONSTRAINT_TYPE", "SEARCH_CONDITION", "COLUMN_NAME", "TABLE_NAME", "R_CONSTRAINT_NAME"},
             {{"EMP_PK", "P", n, "EMPNO", "EMP", n}}});
        DMInput->ADOConnection1.close();
        // Reopening with an Oracle provider string makes the builders write Oracle forms, such as
        // ROWNUM instead of LIMIT.
        DMInput->ADOConnection1.setConnectionString(QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb"));
        DMInput->ADOConnection1.open();

        ReportRecorder boxes;
        memo->CheckBoxDoubleQuote->setChecked(true);
        memo->RowLimitOn = true;
        // A row-limit text with no number still gives "ROWNUM < 100", as the check below requires.
        memo->RowLimitText = QStringLiteral("abc");
        memo->KComboBoxTblNames1->clear();
        memo->KComboBoxTblNames1->addItem(QStringLiteral("EMP,社員マスタ"));
        memo->KComboBoxTblNames1->SetItemIndex(0);
        GComWrkT1Name.clear();
        memo->BitBtnMkSel->click();
        QCOMPARE(memo->RichEdit1->toPlainText(),
                 QStringLiteral("SELECT EMPNO,ENAME,\"社員名\",HIRED\n FROM EMP\nWHERE ROWNUM < 100\n ORDER BY EMPNO"));

        // With CheckBoxExcelIns checked, the INSERT becomes a spreadsheet formula. The NUMBER
        // column is a bare cell reference (A1), the VARCHAR2 column is wrapped in single quotes
        // (C1), and the DATE column goes through TO_DATE (D1). Inner double quotes are doubled.
        memo->CheckBoxExcelIns->setChecked(true);
        memo->BitBtnMkIns->click();
        memo->CheckBoxExcelIns->setChecked(false);
        const QString formula = memo->RichEdit1->toPlainText().remove(QLatin1Char('\n'));
        QVERIFY2(formula.startsWith(QStringLiteral("=\"INSERT INTO EMP ( EMPNO,ENAME,\"\"社員名\"\",HIRED ) VALUES ( \" & A1 & ")),
                 qPrintable(formula));
        QVERIFY2(formula.contains(QStringLiteral(" \"'\" & C1 & \"'\"")), qPrintable(formula));
        QVERIFY2(formula.endsWith(QStringLiteral(" \" TO_DATE( '\" & D1 & \"', 'YYYY/MM/DD' )\" & \" );\"")), qPrintable(formula));
        // init reconnects the next row to its own backend.
        DMInput->ADOConnection1.close();
    }

    void cleanupTestCase()
    {
        // Windows are closed before the PostgreSQL database is dropped.
        closeWindows();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(pgDatabase);
    }
};

QTEST_MAIN(TestMemoExec)
#include "test_memoexec.moc"
