// The compare window as a user walks it, on two real SQLite files.
#include "copycompare/checkdb.h"
#include "copyengine/dbcompare.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/gifbuttonex.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "copycompare/connectsides.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/inputd.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the table-compare window against two SQLite files built in a temporary directory and
// checks what a user sees after each click. initTestCase builds both files, creates the data
// module before the form, and shows the form once. Every later slot reuses that one shown form, so
// the slots rely on running in declaration order: compareAndClip compares from the table b chosen
// by readStructures, and f9ClosesAndSaves hides the window last. The starting connections go in
// through the CHECKDB ini section before the window shows, and come back out of that section after
// F9.
class TestCheckDB : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created before the form and destroyed after it; see initTestCase and cleanupTestCase.
    std::unique_ptr<TDMInput> m_dm;
    std::unique_ptr<TFormCheckDB> m_form;
    // Full connection strings of the two files, kept so the values saved on F9 can be compared
    // with them.
    QString m_from;
    QString m_to;

    // Returns the connection string, not the path. FailIfMissing=False lets the open create the
    // file, and the DDL script then runs on it.
    QString sqlite(const QString &ArgName, const QString &ArgDdl)
    {
        const QString connect = QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + m_dir.filePath(ArgName);
        DbConnection conn;
        conn.setConnectionString(connect);
        conn.open();
        conn.executeScript(ArgDdl);
        return connect;
    }

    // The window shown with the two strings as the main window's whole connection list.
    void showWith(const QString &ArgFrom, const QString &ArgTo)
    {
        TConnectChoices choices;
        // Each item shows the string wrapped in double quotes, and Entry below produces that same
        // quoted form.
        for (const QString &connect : {ArgFrom, ArgTo})
            choices.Items.append({QStringLiteral("\"") + connect + QStringLiteral("\""), connect});
        choices.Entry = [](const QString &ArgConnect) { return QStringLiteral("\"") + ArgConnect + QStringLiteral("\""); };
        m_form->SetChoices(choices);
        // Written before show, so the window opens with both sides already connected, which
        // captionAndSides checks through Down().
        Zu_PutIniKeys(EnvIniFile(), QStringLiteral("CHECKDB"), {{QStringLiteral("CSS"), ArgFrom}, {QStringLiteral("CSD"), ArgTo}});
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // Panel 1 of the status bar holds the window's error line.
    QString errorLine() const { return m_form->StatusBarGuid->PanelText(1); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FormatSettings = Zu_DefaultFormatSettings();
        GComWrkPATH = m_dir.path();
        // The ENV directory under the work path must exist before the window reads or writes its
        // ini file.
        QDir().mkpath(m_dir.filePath(QStringLiteral("ENV")));
        SetSecretKeyFile(m_dir.filePath(QStringLiteral("secret.key")));
        m_dm = std::make_unique<TDMInput>();
        m_form = std::make_unique<TFormCheckDB>();
        // The from side has four tables and the to side has three, which are the counts checked in
        // captionAndSides. a differs in varchar length (4 vs 5), and b differs in numeric scale (2
        // vs 3) and in the extra column w. tmp_w exists only on the from side, yet it is not in
        // the step-1 list that compareAndClip expects.
        m_from = sqlite(QStringLiteral("from.db"),
                        QStringLiteral("CREATE TABLE a(x int, y varchar(4));CREATE TABLE b(z numeric(10,2));"
                                       "CREATE TABLE only_from(x int);CREATE TABLE tmp_w(x int);"));
        m_to = sqlite(QStringLiteral("to.db"),
                      QStringLiteral("CREATE TABLE a(x int, y varchar(5));CREATE TABLE b(z numeric(10,3), w int);"
                                     "CREATE TABLE only_to(x int);"));
        showWith(m_from, m_to);
    }

    void cleanupTestCase()
    {
        m_form.reset();
        m_dm.reset();
    }

    void captionAndSides()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("CheckDB(表比較) V0.8B"));
        QVERIFY(m_form->Sides->SpBtnFromConnect->Down());
        QVERIFY(m_form->Sides->SpBtnToConeect->Down());
        QCOMPARE(m_form->Sides->KComboBox_TablesFrom->count(), 4);
        QCOMPARE(m_form->Sides->KComboBox_TablesTo->count(), 3);
    }

    void readStructures()
    {
        m_form->Sides->KComboBox_TablesFrom->SetItemIndexByKeyValue(QStringLiteral("b"));
        m_form->Sides->KComboBox_TablesTo->SetItemIndexByKeyValue(QStringLiteral("b"));
        QTest::mouseClick(m_form->SpeedButtonGetInfo, Qt::LeftButton);
        QVERIFY(m_form->EditGridS->isVisible());
        // b holds no rows, and the label reads 0.
        QCOMPARE(m_form->LabelKensu->text(), QStringLiteral("0"));
        // Row 0 holds headings. z is row 1 of the source grid, w is row 2 of the destination grid,
        // and column 4 of z's destination row shows 3, the scale of numeric(10,3).
        QCOMPARE(m_form->EditGridS->item(1, 1)->text(), QStringLiteral("z"));
        QCOMPARE(m_form->EditGridD->item(2, 1)->text(), QStringLiteral("w"));
        QCOMPARE(m_form->EditGridD->item(1, 4)->text(), QStringLiteral("3"));
    }

    void compareAndClip()
    {
        m_form->CheckBoxOnlyOne->setChecked(false);
        QTest::mouseClick(m_form->GIFButtonExCheckStart, Qt::LeftButton);
        // Step 1 lists tables found only on the from side and step 2 those only on the to side.
        // Step 3 lists column differences: a's length 4 vs 5, b's scale 2 vs 3, and b's column w
        // with nothing facing it on the from side, shown as "()x(w)".
        const QStringList lines{CnsCheckStep1, "only_from", CnsCheckStep2, "only_to", CnsCheckStep3,
                                "a: 桁数", "b: 桁数(小数)", "b: 列名()x(w)"};
        QCOMPARE(m_form->MemoMemo->toPlainText(), lines.join('\n'));
        QVERIFY(!m_form->LabelEnd->text().isEmpty());
        QVERIFY(m_form->GIFButtonExCheckStart->isVisible());
        QVERIFY(!m_form->SpeedButtonAbort->isVisible());
        // The from combo still shows b after the compare.
        QCOMPARE(m_form->Sides->KComboBox_TablesFrom->GetText2A(), QStringLiteral("b"));
        QTest::mouseClick(m_form->ButtonTToClip, Qt::LeftButton);
        // The clipboard copy joins the lines with CRLF, while the memo uses LF.
        QCOMPARE(QApplication::clipboard()->text(), lines.join(QStringLiteral("\r\n")));
    }

    void onlyOne()
    {
        m_form->Sides->KComboBox_TablesFrom->SetItemIndexByKeyValue(QStringLiteral("a"));
        m_form->CheckBoxOnlyOne->setChecked(true);
        QTest::mouseClick(m_form->GIFButtonExCheckStart, Qt::LeftButton);
        // Unchecked again before the assertion, so later slots compare every table.
        m_form->CheckBoxOnlyOne->setChecked(false);
        QCOMPARE(m_form->MemoMemo->toPlainText(), CnsCheckStep3 + QStringLiteral("\na: 桁数"));
    }

    void abort()
    {
        // The abort button is pressed as soon as it shows.
        QTimer presser;
        // The zero-interval timer only fires if the compare lets events run. It stops itself once
        // the abort button appears, so exactly one abort click is made, as AbortCount confirms.
        connect(&presser, &QTimer::timeout, this, [&] {
            if (!m_form->SpeedButtonAbort->isVisible())
                return;
            presser.stop();
            QTest::mouseClick(m_form->SpeedButtonAbort, Qt::LeftButton);
        });
        presser.start(0);
        QTest::mouseClick(m_form->GIFButtonExCheckStart, Qt::LeftButton);
        QCOMPARE(m_form->AbortCount, 1);
        QVERIFY(m_form->MemoMemo->toPlainText().endsWith(QStringLiteral("a: 桁数\n") + CnsCheckAborted));
        QVERIFY(!m_form->LabelEnd->text().isEmpty());
        QVERIFY(m_form->GIFButtonExCheckStart->isVisible());
    }

    void sameStrings()
    {
        m_form->MemoMemo->setPlainText(QStringLiteral("kept"));
        // Index 0 of the destination alias list is the from connection, so both sides get the same
        // string and the start is refused. The memo keeps its earlier text, and index 1 is
        // restored afterwards.
        m_form->Sides->ComboBox_AliasTo->SetItemIndex(0);
        QTest::mouseClick(m_form->GIFButtonExCheckStart, Qt::LeftButton);
        QCOMPARE(errorLine(), QStringLiteral("*E:比較対処ＤＢ接続文が同じです"));
        QCOMPARE(m_form->MemoMemo->toPlainText(), QStringLiteral("kept"));
        m_form->Sides->ComboBox_AliasTo->SetItemIndex(1);
    }

    void f9ClosesAndSaves()
    {
        m_form->Sides->KComboBox_TablesFrom->SetItemIndexByKeyValue(QStringLiteral("a"));
        // F9 hides the window and writes CSS, CSD and TS. TS is the from-side table, here a.
        QTest::keyClick(m_form->MemoMemo, Qt::Key_F9);
        QVERIFY(!m_form->isVisible());
        const QStringList saved = Zu_GetIniKeys(EnvIniFile(), QStringLiteral("CHECKDB"),
                                                {QStringLiteral("CSS"), QStringLiteral("CSD"), QStringLiteral("TS")}, QString());
        QCOMPARE(saved, (QStringList{m_from, m_to, QStringLiteral("a")}));
    }
};

QTEST_MAIN(TestCheckDB)
#include "test_checkdb.moc"
