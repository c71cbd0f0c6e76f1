// "EXEC実行(F5)" as a user meets it, on SQLite files and on PostgreSQL: the memo's line for each kind
// of statement, the result grid, several statements on a page, failures with the database's message,
// the abort button, the hand-back to the main window and "Table To Clip".
#include "../dbaccess/dbtest_support.h"
#include "../mainwindow/windowtest_support.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "tests/common/reportrecorder.h"
#include "workbench/datagridmodel.h"
#include "workbench/dbgrid.h"
#include "workbench/fmemo.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestMemoExec : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    const QString pgDatabase = QStringLiteral("ledgrin_memoexec");

    // Connects to the backend of the data row: a fresh SQLite file or the PostgreSQL test database.
    bool connectBackend()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend == QLatin1String("postgres")) {
            if (!dbtest::havePostgres())
                return false;
            windowtest::connectTo(*main, dbtest::pgAdoString(pgDatabase));
        } else {
            windowtest::connectTo(*main, DemoConnectString(work.filePath(QStringLiteral("exec.db"))));
        }
        return DMInput->ADOConnection1.connected();
    }

    // Runs the page with "EXEC実行(F5)" and gives the lines it added to the result memo.
    QStringList run(const QString &page)
    {
        const QStringList all = memo->MemoRet->toPlainText().split(QLatin1Char('\n'));
        const qsizetype before = memo->MemoRet->toPlainText().isEmpty() ? 0 : all.size();
        memo->RichEdit1->setPlainText(page);
        memo->findChild<QPushButton *>(QStringLiteral("BitBtnExec"))->click();
        const QString text = memo->MemoRet->toPlainText();
        // The empty line before a query's line is left out: an empty memo shows none.
        QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')).mid(before);
        lines.removeAll(QString());
        return lines;
    }

    bool gridShown() const { return memo->findChild<QStackedWidget *>()->currentWidget() == memo->DBGrid1; }

private slots:
    void initTestCase()
    {
        createWindows();
        QVERIFY(CreateDemoDatabase(work.filePath(QStringLiteral("exec.db"))));
        if (dbtest::havePostgres())
            dbtest::pgCreateDatabase(pgDatabase);
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
    }

    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }

    void init()
    {
        if (!connectBackend())
            QSKIP("no PostgreSQL test server");
        memo->MemoRet->clear();
        DMInput->ADOConnection1.execute(QStringLiteral("DROP TABLE IF EXISTS memo_t"));
    }

    // Several statements run in turn, each with its line and the rows it affected; a SELECT with a
    // column UPDATED_AT opens a result.
    void eachKindHasItsLine()
    {
        ReportRecorder boxes;
        QCOMPARE(run(QStringLiteral("CREATE TABLE memo_t (id int primary key, updated_at varchar(20), name varchar(20));\n"
                                    "insert into memo_t values (1, 'x', 'a'), (2, 'y', 'b'), (3, 'z', 'c');\n"
                                    "UPDATE memo_t SET name = 'UPDATE;';\n"
                                    "DELETE FROM memo_t WHERE id = 3;")),
                 (QStringList{QStringLiteral("1文目 CREATE TABLE文実行しました表作成しました"),
                              QStringLiteral("2文目 INSERT文実行しました3件挿入しました"),
                              QStringLiteral("3文目 UPDATE文実行しました3件更新しました"),
                              QStringLiteral("4文目 DELETE文実行しました1件削除しました")}));
        QCOMPARE(readBack(QStringLiteral("SELECT name FROM memo_t WHERE id = 1")), QStringLiteral("UPDATE;"));

        QCOMPARE(run(QStringLiteral("SELECT UPDATED_AT, name FROM memo_t ORDER BY id")),
                 (QStringList{QStringLiteral("SELECT文実行しました2件抽出されました")}));
        QVERIFY(gridShown());
        QCOMPARE(memo->SpBtn2Grid->text(), QStringLiteral("Grid非表示"));
        QCOMPARE(memo->DataSource1->rowCount(), 2);
        QCOMPARE(memo->DataSource1->index(1, 0).data().toString(), QStringLiteral("y"));

        QCOMPARE(run(QStringLiteral("DROP TABLE memo_t;")), QStringList{QStringLiteral("DROP TABLE文実行しました表削除しました")});
        QVERIFY(boxes.reports.isEmpty());
    }

    // Lower case, a "--" comment line in the middle and a final ";": the statement still opens.
    void lowerCaseSelectWithCommentLine()
    {
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'it''s'), (2, 'b')"));
        QCOMPARE(run(QStringLiteral("select id, name\n-- only the first row, not the rest of the page\n"
                                    "from memo_t where name = 'it''s';")),
                 (QStringList{QStringLiteral("SELECT文実行しました1件抽出されました")}));
        QCOMPARE(memo->DataSource1->index(0, 1).data().toString(), QStringLiteral("it's"));
        // A page of comments and skipped blocks runs nothing and says nothing.
        QCOMPARE(run(QStringLiteral("//select 1\n{\ndrop table memo_t\n}")), QStringList());
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM memo_t")), QStringLiteral("2"));
    }

    // A failure shows the database's message; the run stops at the failing statement.
    void failureStopsTheRunWithTheDatabaseMessage()
    {
        QFETCH_GLOBAL(QString, backend);
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int primary key, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'a'), (2, 'b')"));
        ReportRecorder boxes;
        const QStringList lines = run(QStringLiteral("update memo_t set name = 'p';\n"
                                                     "insert into memo_t values (1, 'dup');\n"
                                                     "update memo_t set name = 'never';"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("1文目 UPDATE文実行しました2件更新しました"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("2文目 INSERT文実行でエラー発生: ")), qPrintable(lines[1]));
        const QString message = backend == QLatin1String("postgres") ? QStringLiteral("duplicate key")
                                                                      : QStringLiteral("UNIQUE constraint failed");
        QVERIFY2(lines[1].contains(message), qPrintable(lines[1]));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("2文目 INSERT文実行でエラー発生")});
        QCOMPARE(readBack(QStringLiteral("SELECT name FROM memo_t WHERE id = 2")), QStringLiteral("p"));

        const QStringList select = run(QStringLiteral("SELECT no_such_column FROM memo_t"));
        QCOMPARE(select.size(), 1);
        QVERIFY2(select[0].startsWith(QStringLiteral("SELECT文で原因不明のエラー発生: ")) && select[0].size() > 30,
                 qPrintable(select[0]));
    }

    // A long result: the first chunk is shown at once and the rest follows as the grid scrolls.
    void resultFillsChunkByChunk()
    {
        QFETCH_GLOBAL(QString, backend);
        const QString sql = backend == QLatin1String("postgres")
            ? QStringLiteral("SELECT x FROM generate_series(1, 10000) AS g(x)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000) SELECT x FROM c");
        QCOMPARE(run(sql), (QStringList{QStringLiteral("SELECT文実行しました%1件以上抽出されました")
                                                          .arg(DbDataset::ChunkRows)}));
        QCOMPARE(memo->DataSource1->rowCount(), int(DbDataset::ChunkRows));
        memo->DBGrid1->scrollToBottom();
        QTRY_VERIFY(memo->DataSource1->rowCount() > int(DbDataset::ChunkRows));
    }

    // The abort button cancels the statement on the server; the window paints while it waits.
    void abortCancelsTheRunningStatement()
    {
        QFETCH_GLOBAL(QString, backend);
        const QString sql = backend == QLatin1String("postgres")
            ? QStringLiteral("SELECT pg_sleep(30)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
        PaintCounter painted(memo->MemoRet->viewport());
        int paintsBefore = -1;
        QElapsedTimer clock;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!memo->SpeedButtonAbort->isVisible())
                return;
            if (paintsBefore < 0) {
                // Ask for a paint; it can only come while the run processes events.
                paintsBefore = painted.paints;
                memo->MemoRet->viewport()->update();
            } else if (painted.paints > paintsBefore) {
                watch.stop();
                clock.start();
                QTest::mouseClick(memo->SpeedButtonAbort, Qt::LeftButton);
            }
        });
        watch.start(50);
        ReportRecorder boxes;
        const QStringList lines = run(sql);
        QVERIFY(clock.isValid());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("中断しました")), qPrintable(lines[0]));
        QVERIFY(boxes.reports.isEmpty());
        QVERIFY(memo->SpeedButtonAbort->isHidden());
        // The connection goes on working.
        QCOMPARE(readBack(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }

    // "SELECT文実行(F4)" closes the workbench and the main window opens the page's statement.
    void handBackToTheMainWindow()
    {
        DMInput->ADOConnection1.execute(QStringLiteral("CREATE TABLE memo_t (id int, name varchar(20))"));
        DMInput->ADOConnection1.execute(QStringLiteral("INSERT INTO memo_t VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
        QVERIFY(!run(QStringLiteral("select * from memo_t")).isEmpty());
        QVERIFY(memo->ADOQuery1->active());
        memo->hide();
        main->show();
        // The workbench is shown modally: the key comes once its event loop runs.
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != memo.get())
                return;
            user.stop();
            memo->RichEdit1->setPlainText(QStringLiteral("select name from memo_t where id > 1"));
            QTest::keyClick(memo->RichEdit1, Qt::Key_F4);
        });
        user.start(20);
        main->ButtonOpenClick(main->ButtonSEdit);
        QVERIFY(!memo->isVisible());
        QVERIFY(!memo->ADOQuery1->active());
        QCOMPARE(GVemraComWrk_StrRet1, QStringLiteral("OK"));
        QVERIFY(main->ADOQuery1->active());
        QCOMPARE(main->ADOQuery1->recordCount(), qint64(2));
        main->DBClose();
        main->hide();
        memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
    }

    void gridButtonAndTableToClip()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != QLatin1String("sqlite"))
            QSKIP("no database needed");
        memo->findChild<QStackedWidget *>()->setCurrentWidget(memo->DBGrid1);
        memo->SpBtn2Grid->SetDown(true);
        memo->SpBtn2Grid->click();
        QVERIFY(!gridShown());
        QCOMPARE(memo->SpBtn2Grid->text(), QStringLiteral("Grid表示"));
        memo->SpBtn2Grid->click();
        QVERIFY(gridShown());

        memo->KComboBoxTblNames2->clear();
        memo->KComboBoxTblNames2->addItem(QStringLiteral("社員,社員の一覧"));
        memo->KComboBoxTblNames2->addItem(QStringLiteral("T2,TABLE"));
        memo->findChild<QPushButton *>(QStringLiteral("ButtonTToClip"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("社員\t社員の一覧\r\nT2\tTABLE\r\n"));
    }

    void cleanupTestCase()
    {
        closeWindows();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(pgDatabase);
    }
};

QTEST_MAIN(TestMemoExec)
#include "test_memoexec.moc"
