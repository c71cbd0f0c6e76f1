// Guidance and error texts into labels and status-bar panels, and the answers of the message dialog.
#include "common/zu_com09.h"
#include "shell/reportbox.h"
#include "tests/common/reportrecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Presses the button with `text` on the next modal message box, waiting for the box to open.
void answerNextBox(const QString &text, int triesLeft = 1000)
{
    // Checks every 10 ms, up to 1000 more times, for an active modal message box. Zu_MsgDlg blocks
    // until it is answered, so this timer has to be set before that call.
    QTimer::singleShot(10, [text, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                answerNextBox(text, triesLeft - 1);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            // Accelerator ampersands are removed so that a caption such as "&Yes" matches "Yes".
            if (button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return;
            }
        }
        // When no button has the text, the box is rejected so that the test does not hang.
        box->reject();
    });
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's hook: the dialog tests answer real boxes.
        Zu_SetReportHook(ShowReportBox);
    }

    void errorAndGuidanceGoToTheirPanels()
    {
        QWidget window;
        // The panel widths are 100, 100 and 50. Guidance goes to panel 0, and an error with index
        // 1 goes to panel 1.
        TStatusBarPanels bar({100, 100, 50}, &window);
        Zu_GuidMsg(QStringLiteral("表名取得中"), &bar);
        Zu_ErrMsg(QStringLiteral("*E:入力ファイルが存在しません。"), &bar, 1);
        QCOMPARE(bar.PanelText(0), QStringLiteral("表名取得中"));
        QCOMPARE(bar.PanelText(1), QStringLiteral("*E:入力ファイルが存在しません。"));
        // An empty error text clears panel 1, and an empty Zu_GuidMsg2 clears the guidance panel.
        Zu_ErrMsg(QString(), &bar, 1);
        Zu_GuidMsg2(QString(), &bar);
        QCOMPARE(bar.PanelText(0), QString());
        QCOMPARE(bar.PanelText(1), QString());
    }

    void labelTakesTheTextWithItsPrefix()
    {
        QLabel label;
        // A label takes the text exactly as given, with the "*E:" prefix kept.
        Zu_ErrMsg(QStringLiteral("*E:Zu_FTWrite:No Open"), &label, 0);
        QCOMPARE(label.text(), QStringLiteral("*E:Zu_FTWrite:No Open"));
        Zu_GuidMsg(QStringLiteral("エクセルファイルを生成中"), &label);
        QCOMPARE(label.text(), QStringLiteral("エクセルファイルを生成中"));
    }

    void otherTargetsShowNothing()
    {
        QPushButton button(QStringLiteral("x"));
        Zu_ErrMsg(QStringLiteral("*E:x"), &button, 0);
        Zu_GuidMsg(QStringLiteral("y"), &button);
        // A push button is neither a label nor a status bar, so both calls leave its caption
        // alone.
        QCOMPARE(button.text(), QStringLiteral("x"));
    }

    void hintOnlyFromInputControls()
    {
        QWidget window;
        TStatusBarPanels bar({100, 100}, &window);
        QCheckBox check(&window);
        QTableWidget grid(&window);
        QToolButton speed(&window);
        grid.setToolTip(QStringLiteral("grid hint"));
        speed.setToolTip(QStringLiteral("speed hint"));
        Zu_GuidMsg(QStringLiteral("before"), &bar);
        // Hints from a grid or a tool button are ignored, so the guidance "before" stays.
        Zu_GuidMsgHint(&grid, &bar);
        Zu_GuidMsgHint(&speed, &bar);
        QCOMPARE(bar.PanelText(0), QStringLiteral("before"));
        // A check box without a hint clears the guidance.
        Zu_GuidMsgHint(&check, &bar);
        QCOMPARE(bar.PanelText(0), QString());
        check.setToolTip(QStringLiteral("他ユーザーのファイルを開くときはチェックを入れること"));
        Zu_GuidMsgHint(&check, &bar);
        QCOMPARE(bar.PanelText(0), QStringLiteral("他ユーザーのファイルを開くときはチェックを入れること"));
    }

    void errorBoxOnlyWhileSwitchedOnAndTextGiven()
    {
        QLabel label;
        const ReportRecorder reported;
        // While GVemraComWrk_Error_Msg_Dsp is 0 only the label changes. At 1, a non-empty error
        // also reaches the report hook as information with OK. The global is set back to 0 because
        // other slots share it.
        Zu_ErrMsg(QStringLiteral("*E:not boxed"), &label, 1);
        GVemraComWrk_Error_Msg_Dsp = 1;
        // An empty text only clears: no box.
        Zu_ErrMsg(QString(), &label, 1);
        Zu_ErrMsg(QStringLiteral("*E:boxed"), &label, 1);
        GVemraComWrk_Error_Msg_Dsp = 0;
        QCOMPARE(label.text(), QStringLiteral("*E:boxed"));
        QCOMPARE(reported.texts(), QStringList{QStringLiteral("*E:boxed")});
        QCOMPARE(reported.reports[0].Kind, int(mtInformation));
        QCOMPARE(reported.reports[0].Buttons, unsigned(mbOK));
    }

    void dialogHandsItsKindAndButtonsToTheHook()
    {
        // The recorder answers with mrNo, so Zu_MsgDlg's return value is whatever the hook
        // answered.
        const ReportRecorder reported(mrNo);
        QCOMPARE(int(Zu_MsgDlg(nullptr, QStringLiteral("続行しますか"), mtConfirmation, mbYes | mbNo, 0)), int(mrNo));
        QCOMPARE(reported.texts(), QStringList{QStringLiteral("続行しますか")});
        QCOMPARE(reported.reports[0].Kind, int(mtConfirmation));
        QCOMPARE(reported.reports[0].Buttons, unsigned(mbYes | mbNo));
    }

    void dialogReturnsTheModalResult_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        // Each row pairs the buttons offered with the one pressed, and the modal result expected
        // back as an int.
        QTest::newRow("OK") << unsigned(mbOK | mbCancel) << QStringLiteral("OK") << 1;
        QTest::newRow("Cancel") << unsigned(mbOK | mbCancel) << QStringLiteral("Cancel") << 2;
        QTest::newRow("Yes") << unsigned(mbYes | mbNo) << QStringLiteral("Yes") << 6;
        QTest::newRow("No") << unsigned(mbYes | mbNo) << QStringLiteral("No") << 7;
    }
    void dialogReturnsTheModalResult()
    {
        QFETCH(unsigned, buttons);
        QFETCH(QString, press);
        QFETCH(int, result);
        // The answer is scheduled first because the dialog call below does not return until a
        // button is pressed.
        answerNextBox(press);
        QCOMPARE(int(Zu_MsgDlg(nullptr, QStringLiteral("続行しますか"), mtWarning, buttons, 0)), result);
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
