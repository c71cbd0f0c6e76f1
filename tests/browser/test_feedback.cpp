// The main window as a newcomer meets it: where the focus goes after Ctrl+F and the navigator's "+",
// keys and menu entries of the grids, what the status line and the boxes say after each action, and
// the window staying in view when a statement fails. On SQLite files made from the demo database.
#include "../dbaccess/dbtest_support.h"
#include "windowtest_support.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "grid/dbnavigator.h"
#include "browser/dsipf.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs f; each message box shown meanwhile is handed to answer, which must close it.
void answerBoxes(const std::function<void()> &f, const std::function<void(QMessageBox *)> &answer)
{
    QTimer timer;
    timer.setInterval(10);
    // A message box runs its own event loop, so the timer keeps firing while f is blocked in it;
    // answer must close the box or it is answered again 10 ms later.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                answer(box);
        }
    });
    timer.start();
    // The timer is stopped when it goes out of scope on return, so boxes shown after f are not
    // answered.
    f();
}

// Types text into whatever has the focus, as a user's keyboard does: the first key may open an
// editor that takes the rest.
void typeText(const QString &text)
{
    for (const QChar c : text)
        windowtest::typeText(QApplication::focusWidget(), QString(c));
}

// The texts panel 0 of the status bar shows while f runs, sampled whenever events are processed.
QStringList guidanceDuring(const TFormMain &main, const std::function<void()> &f)
{
    QStringList seen;
    QTimer timer;
    // An interval of 0 fires whenever the event loop runs, so a text is captured only if events
    // are processed while it is shown.
    timer.setInterval(0);
    const auto *bar = windowtest::Widget<TStatusBarPanels>(main, QStringLiteral("StatusBar1"));
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QString text = bar->PanelText(0);
        // Only changes are recorded: consecutive repeats of the same text become one entry.
        if (seen.isEmpty() || seen.last() != text)
            seen << text;
    });
    timer.start();
    f();
    return seen;
}

} // namespace

class TestFeedback : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    // The format window used by decimalsFollowTheButtonsAndTheFormatWindow; it is released before
    // closeWindows.
    std::unique_ptr<TFormDispFormat> formats;

    QString demo(const QString &name)
    {
        const QString path = work.filePath(name);
        // Without the demo database no slot can run, so the whole run stops here.
        if (!CreateDemoDatabase(path))
            qFatal("cannot create the demo database");
        return DemoConnectString(path);
    }

    void openTable(const QString &name)
    {
        windowtest::openTable(*main, name);
    }

    QString shown(int row, int column) const
    {
        return grid()->index(row, column).data().toString();
    }

    TDBGrid *view() const
    {
        return widget<TDBGrid>(QStringLiteral("DBGrid1"));
    }

    TDBNavigator *navigator() const
    {
        return widget<TDBNavigator>(QStringLiteral("DBNavigator1"));
    }

    // The navigator's cancel: the row being edited goes back to what the database has.
    void cancelRow()
    {
        windowtest::click(navigator()->button(TDBNavigator::nbCancel));
    }

private slots:
    void initTestCase()
    {
        createWindows();
        formats = std::make_unique<TFormDispFormat>();
        // Starts from the default number formats so that the decimal checks see known separators.
        FormatSettings = Zu_DefaultFormatSettings();
        main->show();
        // The window must be active, not just exposed, for the focus checks.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        windowtest::connectTo(*main, demo(QStringLiteral("demo.db")));
        QVERIFY(DMInput->ADOConnection1.connected());
        // 10000 rows numbered 1 to 10000, enough for lastShowsProgress to see the progress text
        // while it reads all of them.
        DMInput->ADOConnection1.execute(QStringLiteral(
            "CREATE TABLE 大量 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "SELECT i AS 番号, 'row ' || i AS 内容 FROM n"));
    }

    void tableNamesReadReplaceTheGuidance()
    {
        clickOn(QStringLiteral("ButtonGetTblNM"));
        // The completion text carries the number of names now in the list.
        QCOMPARE(guidance(), QStringLiteral("表名取得完了: %1件").arg(widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"))->count()));
    }

    void connectingShowsProgressAndTheCaptionFollows()
    {
        auto *selector = widget<TKComboBox>(QStringLiteral("ComboConnect"));
        selector->clear();
        selector->addItem(GetDSUn(demo(QStringLiteral("first.db"))), demo(QStringLiteral("first.db")));
        selector->addItem(GetDSUn(demo(QStringLiteral("second.db"))), demo(QStringLiteral("second.db")));
        // Choosing an entry connects, with "接続中: " seen along the way; the caption then becomes
        // the file path of that entry.
        for (const char *name : {"first.db", "second.db"}) {
            const int row = name == QLatin1String("first.db") ? 0 : 1;
            const QStringList seen = guidanceDuring(*main, [&] { windowtest::chooseFromList(selector, row); });
            QVERIFY2(!seen.filter(QStringLiteral("接続中: ")).isEmpty(), qPrintable(seen.join(QLatin1Char('|'))));
            QVERIFY(DMInput->ADOConnection1.connected());
            QCOMPARE(main->windowTitle(), work.filePath(QLatin1String(name)));
        }
        // Reconnects to demo.db for the slots that follow.
        windowtest::connectTo(*main, demo(QStringLiteral("demo.db")));
    }

    void failedConnectIsInTheStatusLine()
    {
        const QString missing = QStringLiteral("Provider=SQLite;Data Source=") + work.filePath(QStringLiteral("no/such.db"));
        QCOMPARE(dbtest::catchMessageBoxes([&] { windowtest::connectTo(*main, missing); }).size(), 1);
        QVERIFY(errorLine().startsWith(QStringLiteral("*E:接続できませんでした")));
        windowtest::connectTo(*main, demo(QStringLiteral("demo.db")));
        // A successful connect clears the error line.
        QCOMPARE(errorLine(), QString());
    }

    void findDialogTakesTheFocus()
    {
        openTable(QStringLiteral("社員"));
        view()->setCurrentIndex(grid()->index(0, 1));
        view()->setFocus();
        // Ctrl+F opens the find dialog and moves the focus to FindText; QTRY waits, since the
        // focus may arrive only after events are processed.
        QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
        auto *findText = widget<QLineEdit>(QStringLiteral("FindText"));
        QVERIFY(findText->window()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), findText);
        // Back in the grid with the dialog still open, Ctrl+F brings the focus to it again.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), findText);
        findText->clear();
        // The typed text goes into the find box, not into the grid: the dataset stays in browse
        // and the cell is unchanged.
        typeText(QStringLiteral("鈴木"));
        QCOMPARE(findText->text(), QStringLiteral("鈴木"));
        QCOMPARE(grid()->state(), DbDataset::dsBrowse);
        QCOMPARE(shown(0, 1), QStringLiteral("山田 太郎"));
        findText->window()->close();
        QVERIFY(!findText->isVisible());
    }

    void newRowTakesTheFocus()
    {
        openTable(QStringLiteral("部署"));
        main->activateWindow();
        QTRY_VERIFY(main->isActiveWindow());
        auto *selector = widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"));
        // The focus is put somewhere else first, so the check below shows that "+" moves it into
        // the grid.
        selector->setFocus();
        QCOMPARE(QApplication::focusWidget(), selector);
        QTest::mouseClick(navigator()->button(TDBNavigator::nbInsert), Qt::LeftButton);
        QCOMPARE(grid()->state(), DbDataset::dsInsert);
        QCOMPARE(QApplication::focusWidget(), view());
        const int row = grid()->currentRow();
        // The new row's first column is current, ready for typing.
        QCOMPARE(view()->currentIndex(), grid()->index(row, 0));
        // The first key opens a line editor inside the grid, which takes the rest of the text.
        typeText(QStringLiteral("X01"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && view()->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("X01"));
        // Cancelling the insert leaves 部署 without the new row.
        cancelRow();
    }

    void widthTypedIntoTheWidthRow()
    {
        openTable(QStringLiteral("社員"));
        auto *columns = widget<TEditGrid>(QStringLiteral("EditGrid1"));
        columns->setFocus();
        // Selects column 2 of the width row; the check below shows that this sets field 1, while
        // field 0 keeps its width of 11.
        columns->SetCurrent(2, TFormMain::CnsGyoDispW);
        // If a cell editor opened, its old text is cleared so that only "30" remains.
        if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            editor->clear();
        typeText(QStringLiteral("30"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shownDataset()->field(1).displayWidth(), 30);
        QCOMPARE(shownDataset()->field(0).displayWidth(), 11);
    }

    void textCellBackToNull()
    {
        openTable(QStringLiteral("社員"));
        // Ctrl+0 on the cell, the menu entry, and Ctrl+0 in a cell editor holding typed text.
        view()->setFocus();
        view()->setCurrentIndex(grid()->index(1, 7));
        QTest::keyClick(view(), Qt::Key_0, Qt::ControlModifier);
        // The cell reports NULL through IsNullRole right after Ctrl+0, before anything is written.
        QVERIFY(grid()->index(1, 7).data(TDataGridModel::IsNullRole).toBool());
        clickOn(QStringLiteral("Button8"));
        QCOMPARE(readBack(QStringLiteral("SELECT 備考 IS NULL FROM 社員 WHERE 社員番号 = 1002")), QStringLiteral("1"));

        // Back in the grid after the click on "書込".
        view()->setFocus();
        view()->setCurrentIndex(grid()->index(2, 7));
        auto *entry = windowtest::Widget<QAction>(*view(), QStringLiteral("ActionSetNull"));
        QVERIFY(view()->actions().contains(entry));
        // The grid carries the entry as an action, with this caption.
        QCOMPARE(entry->text(), QStringLiteral("NULLにする"));
        entry->trigger();
        clickOn(QStringLiteral("Button8"));
        QCOMPARE(readBack(QStringLiteral("SELECT 備考 IS NULL FROM 社員 WHERE 社員番号 = 1003")), QStringLiteral("1"));

        view()->setFocus();
        view()->setCurrentIndex(grid()->index(3, 2));
        typeText(QStringLiteral("abc"));
        // Typing opened a cell editor, so the Ctrl+0 below goes to the editor and overrides "abc"
        // instead of storing it.
        QVERIFY(QApplication::focusWidget() != view());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        clickOn(QStringLiteral("Button8"));

        QCOMPARE(readBack(QStringLiteral("SELECT フリガナ IS NULL FROM 社員 WHERE 社員番号 = 1004")), QStringLiteral("1"));
    }

    void decimalsFollowTheButtonsAndTheFormatWindow()
    {
        openTable(QStringLiteral("商品"));
        // Values as stored until a digit count is chosen.
        QCOMPARE(shown(1, 2), QStringLiteral("240.5"));
        QTest::mouseClick(widget<TSpBtn2>(QStringLiteral("SpBtnDecimals")), Qt::LeftButton);
        // First click: two decimals with a thousands separator.
        QCOMPARE(shown(1, 2), QStringLiteral("240.50"));
        QCOMPARE(shown(2, 2), QStringLiteral("1,980.00"));
        QTest::mouseClick(widget<TSpBtn2>(QStringLiteral("SpBtnDecimals")), Qt::LeftButton);
        // Second click: no decimals, with 240.5 rounded to 241.
        QCOMPARE(shown(1, 2), QStringLiteral("241"));
        // Editing starts from the stored value.
        QCOMPARE(grid()->index(1, 2).data(Qt::EditRole).toString(), QStringLiteral("240.5"));

        // Queued before the click on SpeedButton1 so that it runs from the event loop while the
        // format window is open; it sets the fields, then presses 書込 and Exit.
        QTimer::singleShot(0, formats.get(), [this] {
            formats->Edit[3]->setText(QStringLiteral(" "));
            formats->CheckBox[3]->setChecked(true);
            formats->Edit[5]->setText(QStringLiteral("3"));
            for (const char *caption : {"書込", "Exit"}) {
                for (QPushButton *button : formats->findChildren<QPushButton *>()) {
                    if (button->text() == QString::fromUtf8(caption))
                        button->click();
                }
            }
        });
        clickOn(QStringLiteral("SpeedButton1"));
        // With these settings the grouping separator is a space and three decimals are shown.
        QCOMPARE(shown(2, 2), QStringLiteral("1 980.000"));
        QCOMPARE(shown(3, 2), QStringLiteral("98.250"));
        // Restores the default formats so later slots are not affected.
        FormatSettings = Zu_DefaultFormatSettings();
    }

    void lastShowsProgress()
    {
        openTable(QStringLiteral("大量"));
        const QStringList seen = guidanceDuring(*main, [&] {
            QTest::mouseClick(navigator()->button(TDBNavigator::nbLast), Qt::LeftButton);
        });
        QVERIFY2(!seen.filter(QStringLiteral("全件読込中: ")).isEmpty(), qPrintable(seen.join(QLatin1Char('|'))));
        QCOMPARE(guidance(), QStringLiteral("全件読込完了: 10000件"));
        // The last of the 10000 rows is current (0-based index 9999).
        QCOMPARE(grid()->currentRow(), 9999);
    }

    void wrongStatementKeepsTheWindowAndSaysWhy()
    {
        QString text;
        bool windowInView = false;
        const auto *hideTimer = widget<QTimer>(QStringLiteral("Timer1"));
        answerBoxes([&] { openQuery(QStringLiteral("select * from")); }, [&](QMessageBox *box) {
            text = box->text();
            // Checked while the box is up: the window must still be visible and Timer1 must not be
            // running.
            windowInView = main->isVisible() && !hideTimer->isActive();
            box->done(0);
        });
        QVERIFY(windowInView);
        QVERIFY2(text.startsWith(QStringLiteral("*E:SQL文を実行できませんでした。")), qPrintable(text));
        // The box includes SQLite's own message and the statement that failed.
        QVERIFY(text.contains(QStringLiteral("incomplete input")));
        QVERIFY(text.contains(QStringLiteral("select * from")));
        // The error line keeps only the first sentence of the box text.
        QCOMPARE(errorLine(), QStringLiteral("*E:SQL文を実行できませんでした。"));
        QVERIFY(main->isVisible());
    }

    void executedStatementReportsRowsAffected()
    {
        memo->RichEdit1->setPlainText(QStringLiteral("UPDATE 作業メモ SET 内容 = 'x' WHERE 日付 = '2024-06-01'"));
        // Queued before the click so that the memo's select action runs from the event loop the
        // click leads into; the UPDATE matches two rows, hence "2件".
        QTimer::singleShot(0, memo.get(), [this] { memo->BitBtnSelectClick(); });
        clickOn(QStringLiteral("SpeedButtonExec"));
        QCOMPARE(guidance(), QStringLiteral("SQL実行完了: 2件の行が処理されました"));
    }

    void environmentWriteConfirms()
    {
        clickOn(QStringLiteral("SpeedButtonEnvWrite"));
        QCOMPARE(guidance(), QStringLiteral("環境書込完了"));
    }

    // F9 closes the window; a row being edited is first posted, discarded or kept, as answered.
    void closingWithAnEditedRow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        // Each data row gives the button to press, whether the window closes, and the 商品名 stored
        // afterwards; only "書込" writes 赤ペン.
        QTest::newRow("stay") << "キャンセル" << false << "ボールペン 黒";
        QTest::newRow("discard") << "破棄" << true << "ボールペン 黒";
        QTest::newRow("post") << "書込" << true << "赤ペン";
    }
    void closingWithAnEditedRow()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        // An earlier data row closed the window, so it is shown again first.
        if (!main->isVisible()) {
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        }
        openTable(QStringLiteral("商品"));
        // Row 0 is product A-001, whose stored name is checked below.
        QVERIFY(grid()->setData(grid()->index(0, 1), QStringLiteral("赤ペン")));
        QStringList asked;
        // F9 asks exactly one question.
        answerBoxes([&] { QTest::keyClick(view(), Qt::Key_F9); },
                    [&](QMessageBox *box) {
                        asked << box->text();
                        for (QAbstractButton *button : box->buttons()) {
                            if (button->text() == answer)
                                button->click();
                        }
                    });
        QCOMPARE(asked, QStringList{QStringLiteral("編集中の行があります。書き込んでから終了しますか?")});
        QCOMPARE(!main->isVisible(), closed);
        // The row stays in edit only when the close was cancelled.
        QCOMPARE(grid()->state() == DbDataset::dsEdit, !closed);
        QTEST(readBack(QStringLiteral("SELECT 商品名 FROM 商品 WHERE 商品コード = 'A-001'")), "stored");
        if (!closed)
            cancelRow();
    }

    void cleanupTestCase()
    {
        // The format window goes first, then the windows shared by all slots.
        formats.reset();
        closeWindows();
    }
};

QTEST_MAIN(TestFeedback)
#include "test_feedback.moc"
