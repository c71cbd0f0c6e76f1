// What the program sets up at start: Qt's own texts in Japanese, the warnings about the computer's
// name in the status line instead of a box, and the help page shown inside the program.
#include "../browser/windowtest_support.h"
#include "browser/helpwindow.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "dbaccess/connsecret.h"
#include "shell/ledgrinp.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir work;
    std::unique_ptr<TFormMain> main;

private slots:
    void initTestCase()
    {
        SetSecretKeyFile(work.filePath(QStringLiteral("config/secret.key")));
        // The window keeps its settings and the demo database in the test's own folder.
        qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
        main = std::make_unique<TFormMain>();
        QCOMPARE(GComWrkPATH, QDir::cleanPath(work.path()));
        QVERIFY(QFileInfo::exists(work.filePath(QStringLiteral("ENV"))));
    }

    void qtDialogsSpeakJapanese()
    {
        QVERIFY(LoadQtTranslations());
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    }

    void nameWarningsInTheStatusLine()
    {
        const QStringList saved = GVemraComWrk_InitWarnings;
        GVemraComWrk_InitWarnings = Zu_ComputerNameWarnings(QStringLiteral("a_very_long_hostname"));
        auto *bar = windowtest::Widget<TStatusBarPanels>(*main, QStringLiteral("StatusBar1"));
        ShowStartWarnings(main.get());
        const QString shown = bar->PanelText(0);
        QVERIFY(shown.contains(QStringLiteral("マシン名にORACLEで利用できない文字が含まれています")));
        QVERIFY(shown.contains(QStringLiteral("マシン名が１６文字以上あります。マシン名を変更してください")));
        // Longer than the panel: pointing at it shows the whole text.
        QCOMPARE(windowtest::Widget<QLabel>(*bar, QStringLiteral("Panel0"))->toolTip(), shown);
        // A good name leaves the status line as it was.
        bar->SetPanelText(0, QStringLiteral("guide"));
        GVemraComWrk_InitWarnings.clear();
        ShowStartWarnings(main.get());
        QCOMPARE(bar->PanelText(0), QStringLiteral("guide"));
        GVemraComWrk_InitWarnings = saved;
    }

    void helpShownInsideTheProgram()
    {
        const QString page = work.filePath(QStringLiteral("help.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Ledgrin ヘルプ</title></head><body><h1>はじめに</h1></body></html>");
        file.close();
        THelpWindow *help = ShowHelpWindow(main.get(), page);
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Ledgrin ヘルプ"));
        QVERIFY(help->Browser->toPlainText().contains(QStringLiteral("はじめに")));
        // Asking again reuses the one window.
        QCOMPARE(ShowHelpWindow(main.get(), page), help);
        help->close();
    }

    void helpMenuWithoutTheFile()
    {
        // The test program's folder has no help page: the window says so instead of staying silent.
        windowtest::Widget<QAction>(*main, QStringLiteral("Contents1"))->trigger();
        auto *help = main->findChild<THelpWindow *>();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->Browser->toPlainText().contains(QStringLiteral("Ledgrin.html")));
        help->close();
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
