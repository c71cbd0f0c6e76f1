// The copy window as a user walks it: a real PostgreSQL source and real SQLite destinations, the
// mapping built with the mouse, copies with their abort, set-ups saved and loaded through the menu,
// a batch list run from the menu, the settings kept from one showing to the next.
#include "tests/common/reportrecorder.h"
#include "tests/dbaccess/dbtest_support.h"
#include "tests/browser/windowtest_support.h"

#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "common/zu_workenv.h"
#include "controls/editgrid.h"
#include "controls/gifbuttonex.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "copycompare/connectsides.h"
#include "copycompare/copydb.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_dataset.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using windowtest::Widget;

namespace {

// Runs the table-copy window with a freshly created PostgreSQL database as source and one SQLite
// file as destination, and skips everything when the test server is absent. One shown form serves
// every slot, and state carries from slot to slot in declaration order. sortMarkToggles works on
// the mapping left by hostileNames, and the batch slot reuses the set1.CPI written by
// setUpSavedAndLoaded. Widgets are reached by object name, file dialogs are answered through the
// form's SaveFileName and OpenFileName hooks, and message boxes are captured by ReportRecorder.
// Copied rows are read back over a separate SQLite connection.
const QString kDb = QStringLiteral("ledgrin_t_copydb");
// Must equal the generate_series upper bound in kSource; the abort slot expects fewer rows than
// this to arrive.
constexpr int kBigRows = 200000;

// A source with NULLs, an empty text and Japanese text and emoji; a bigger one for the abort.
const QString kSource = QStringLiteral(
    "CREATE TABLE item(code varchar(10) PRIMARY KEY, name varchar(40), price numeric(12,2), memo text);"
    "INSERT INTO item VALUES ('B1','みかん',NULL,''),('A1','りんご',120.50,NULL),('A3',NULL,99999999.99,'x'),"
    "('A2','',0.10,'emoji 😀');"
    "CREATE TABLE big(id int PRIMARY KEY, v text);"
    "INSERT INTO big SELECT g, 'row ' || g FROM generate_series(1, 200000) g;"
    "CREATE TABLE \"Mixed Tab\"(\"Col A\" int, \"b;c\" text, \"it's\" text);"
    "INSERT INTO \"Mixed Tab\" VALUES (1, 'x;y', 'q''s'), (2, NULL, '');");
// Destinations: the namesake, one with other column names, one with no namesakes at all.
const QString kDest = QStringLiteral(
    "CREATE TABLE item(code varchar(10), name varchar(40), price varchar(20), memo text);"
    "CREATE TABLE dst(code varchar(10), title varchar(40), price varchar(20), note text, k varchar(10));"
    "CREATE TABLE dst2(a1 varchar(10), a2 varchar(40), a3 varchar(20));"
    "CREATE TABLE big(id int, v text);"
    "CREATE TABLE \"Mixed Tab\"(\"Col A\" int, \"b;c\" text, \"it's\" text);"
    "CREATE VIEW v_dst AS SELECT * FROM dst;");

} // namespace

// work, main, createWindows, closeWindows and clickOn come from windowtest::Windows.
class TestCopyDB : public QObject, private windowtest::Windows {
    Q_OBJECT

    std::unique_ptr<TFormCopyDB> form;
    // Connection string of the PostgreSQL test database (source) and of dest.db (destination).
    QString pg;
    QString lite;

    template <typename T>
    T *in(const QString &ArgName) const
    {
        return Widget<T>(*form, ArgName);
    }
    TKComboBox *combo(const char *ArgName) const { return in<TKComboBox>(QLatin1String(ArgName)); }
    TEditGrid *mapping() const { return in<TEditGrid>(QStringLiteral("EditGridCopy")); }
    QString errorText() const { return in<TStatusBarPanels>(QStringLiteral("StatusBarGuid"))->PanelText(1); }

    // The window shown with the two strings as the main window's connection list.
    void showWith(const QString &ArgFrom, const QString &ArgTo)
    {
        TConnectChoices choices;
        for (const QString &connect : {ArgFrom, ArgTo})
            choices.Items.append({GetDSUn(MaskConnectPassword(connect)), connect});
        choices.Entry = GetDSUn;
        form->SetChoices(choices);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void activate()
    {
        // The active window is awaited so that later key clicks reach this form.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void choose(const char *ArgSelector, const QString &ArgName)
    {
        TKComboBox *selector = combo(ArgSelector);
        // Matches rows on GetText2ARow. QFAIL below ends the slot when no row carries the name.
        for (int i = 0; i < selector->count(); ++i) {
            if (selector->GetText2ARow(i) == ArgName) {
                windowtest::chooseFromList(selector, i);
                // Off screen the closed list stays the active window: the user's next key goes to this one.
                activate();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no table ") + ArgName));
    }

    // Source item, destination table, structures read with "情報取出".
    void tables(const QString &ArgFrom, const QString &ArgTo)
    {
        // Choosing the source first may change the destination to a namesake (see
        // sourceChoiceChoosesNamesake), so the destination is chosen second.
        choose("KComboBox_TablesFrom", ArgFrom);
        choose("KComboBox_TablesTo", ArgTo);
        windowtest::click(in<QPushButton>(QStringLiteral("SpeedButtonGetInfo")));
    }

    QPoint cellCentre(TEditGrid *ArgGrid, int ArgCol, int ArgRow) const
    {
        // Arguments go column first, like Cells, but the model index takes the row first.
        return ArgGrid->visualRect(ArgGrid->model()->index(ArgRow, ArgCol)).center();
    }
    void clickCell(TEditGrid *ArgGrid, int ArgCol, int ArgRow, Qt::KeyboardModifiers ArgMods = {})
    {
        QTest::mouseClick(ArgGrid->viewport(), Qt::LeftButton, ArgMods, cellCentre(ArgGrid, ArgCol, ArgRow));
    }
    // The mapping rows as "destination<-source|value|verdict|sort".
    QStringList mappingRows() const
    {
        QStringList rows;
        // Row 0 is the heading row, and rows with no destination column are skipped. Example:
        // after name is clicked onto title, that row reads "title<-name||写|".
        for (int r = 1; r < mapping()->RowCount(); ++r) {
            if (mapping()->Cells(CnsMapDest, r).isEmpty())
                continue;
            rows << mapping()->Cells(CnsMapDest, r) + QStringLiteral("<-") + mapping()->Cells(CnsMapSource, r)
                        + QLatin1Char('|') + mapping()->Cells(CnsMapValue, r) + QLatin1Char('|')
                        + mapping()->Cells(CnsMapVerdict, r) + QLatin1Char('|') + mapping()->Cells(CnsMapSort, r);
        }
        return rows;
    }

    // Rows of the SQLite table, each as its cells joined by "|", NULL shown as "<null>", in rowid order.
    QStringList liteRows(const QString &ArgTable)
    {
        // A new connection is opened on every call. Rows come in rowid order, which is insertion
        // order, so the copy's ordering shows.
        DbConnection conn;
        conn.setConnectionString(lite);
        conn.open();
        DbDataset query(DbDataset::Query);
        query.setConnection(&conn);
        query.setSql(QStringLiteral("SELECT * FROM ") + ArgTable + QStringLiteral(" ORDER BY rowid"));
        query.open();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            QStringList cells;
            for (int f = 0; f < query.fieldCount(); ++f)
                cells << (query.field(f).isNull() ? QStringLiteral("<null>") : query.field(f).asString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    void liteExec(const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(lite);
        conn.open();
        conn.executeScript(ArgSql);
    }

    void start() { windowtest::click(in<TGIFButtonEx>(QStringLiteral("GIFButtonExCopyStart"))); }
    void menu(const QString &ArgEntry)
    {
        // Matches the full action text, including its & marker, and triggers the first match.
        for (QAction *action : form->findChildren<QAction *>()) {
            if (action->text() == ArgEntry) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no menu entry ") + ArgEntry));
    }
    // What a file dialog of the window would answer.
    void answerDialogs(const QString &ArgFile)
    {
        // Every save or open dialog of the window now answers with this one path.
        form->SaveFileName = [ArgFile](const QString &, const QString &) { return ArgFile; };
        form->OpenFileName = [ArgFile](const QString &) { return ArgFile; };
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every slot of the class.
        if (!dbtest::havePostgres())
            QSKIP("needs the test PostgreSQL server");
        QVERIFY(work.isValid());
        FormatSettings = Zu_DefaultFormatSettings();
        createWindows();
        QDir().mkpath(work.filePath(QStringLiteral("ENV")));
        dbtest::pgCreateDatabase(kDb);
        pg = dbtest::pgAdoString(kDb);
        {
            // The inner block ends this connection's life before the form is built.
            DbConnection conn;
            conn.setConnectionString(pg);
            conn.open();
            conn.executeScript(kSource);
        }
        lite = QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + work.filePath(QStringLiteral("dest.db"));
        liteExec(kDest);
        form = std::make_unique<TFormCopyDB>();
        // Written before the first show, so the window starts connected on both sides.
        Zu_PutIniKeys(EnvIniFile(), QStringLiteral("COPYDB"), {{QStringLiteral("CSS"), pg}, {QStringLiteral("CSD"), lite}});
        showWith(pg, lite);
    }

    void cleanupTestCase()
    {
        form.reset();
        // Closed before the drop below, since PostgreSQL will not drop a database that still has
        // sessions.
        DMInput->ADOConnection3.close();
        DMInput->ADOConnection4.close();
        closeWindows();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(kDb);
    }

    void captionAndControls()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("CopyDB(表データコピー) V0.8B"));
        QVERIFY(in<TSpBtn2>(QStringLiteral("SpBtnFromConnect"))->Down());
        QVERIFY(in<TSpBtn2>(QStringLiteral("SpBtnToConeect"))->Down());
        QCOMPARE(mapping()->ColCount(), 9);
        // The heading of the sort column is the same "I" mark that a sort-key row receives.
        QCOMPARE(mapping()->Cells(CnsMapSort, 0), QStringLiteral("I"));
        QVERIFY(in<QCheckBox>(QStringLiteral("CheckBoxDRow"))->isChecked());
        QVERIFY(!in<QToolButton>(QStringLiteral("SpeedButtonAbort"))->isVisible());
        QCOMPARE(in<QLabel>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("HS:全角スペース→半角区スペース変換,F:頭スペースCUT,L:後ろスペースCUT,A:全スペースCUT"));
    }

    void sourceChoiceChoosesNamesake()
    {
        // Choosing item as source also picks the destination table item. LabelKensu shows 4, the
        // number of rows inserted into item.
        choose("KComboBox_TablesFrom", QStringLiteral("item"));
        QCOMPARE(combo("KComboBox_TablesTo")->GetText2A(), QStringLiteral("item"));
        QCOMPARE(in<QLabel>(QStringLiteral("LabelKensu"))->text(), QStringLiteral("4"));
        QCOMPARE(in<TEditGrid>(QStringLiteral("EditGridS"))->Cells(1, 2), QStringLiteral("name"));
    }

    void copyWithClickedMapping()
    {
        tables(QStringLiteral("item"), QStringLiteral("dst"));
        // Only code and price match by name, with verdict 型. The remaining destination rows are
        // empty until mapped.
        QCOMPARE(mappingRows(), (QStringList{"code<-code||型|", "title<-|||", "price<-price||型|", "note<-|||", "k<-|||"}));
        TEditGrid *source = in<TEditGrid>(QStringLiteral("EditGridS"));
        // The first click places name on title, the first free row. memo then goes to note,
        // because price is already taken. Clicking name again leaves the mapping as it is.
        clickCell(source, 1, 2); // name -> title, the first free row
        clickCell(source, 1, 4); // memo -> note
        clickCell(source, 1, 2); // already placed: nothing
        // A fixed value typed into "5:値" of k, and code made the sort key.
        mapping()->SetCurrent(CnsMapValue, 5);
        mapping()->setFocus();
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        windowtest::typeText(QApplication::focusWidget(), QStringLiteral("固定"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        clickCell(mapping(), CnsMapSort, 1);
        QCOMPARE(mappingRows(), (QStringList{"code<-code||型|I", "title<-name||写|", "price<-price||型|",
                                             "note<-memo||写|", "k<-|固定||"}));
        start();
        QCOMPARE(errorText(), QString());
        // The source rows were inserted as B1, A1, A3, A2, but they arrive sorted by code, the key
        // marked I. NULLs stay NULL, the empty string stays empty, the emoji survives, and every
        // row gets the fixed value in k.
        QCOMPARE(liteRows(QStringLiteral("dst")),
                 (QStringList{"A1|りんご|120.50|<null>|固定", "A2||0.10|emoji 😀|固定", "A3|<null>|99999999.99|x|固定",
                              "B1|みかん|<null>||固定"}));
        QCOMPARE(in<QLabel>(QStringLiteral("LabelCopyKensu"))->text(), QStringLiteral("コピー件数 4/4 うち0件でエラー発生しています"));
        QVERIFY(!in<QLabel>(QStringLiteral("LabelSt"))->text().isEmpty());
        QVERIFY(!in<QLabel>(QStringLiteral("LabelEnd"))->text().isEmpty());
        QVERIFY(in<TGIFButtonEx>(QStringLiteral("GIFButtonExCopyStart"))->isVisible());
    }

    void hostileNames()
    {
        // Table and column names with a space, a semicolon and an apostrophe must be quoted end to
        // end. The cell values x;y and q's check that the data is carried intact as well.
        choose("KComboBox_TablesFrom", QStringLiteral("Mixed Tab"));
        QCOMPARE(combo("KComboBox_TablesTo")->GetText2A(), QStringLiteral("Mixed Tab"));
        windowtest::click(in<QPushButton>(QStringLiteral("SpeedButtonGetInfo")));
        QCOMPARE(mappingRows(), (QStringList{"Col A<-Col A||型|", "b;c<-b;c||型|", "it's<-it's||型|"}));
        start();
        QCOMPARE(errorText(), QString());
        QCOMPARE(liteRows(QStringLiteral("\"Mixed Tab\"")), (QStringList{"1|x;y|q's", "2|<null>|"}));
    }

    void sortMarkToggles()
    {
        const QString before = mapping()->Cells(CnsMapSort, 2);
        clickCell(mapping(), CnsMapSort, 2);
        QCOMPARE(mapping()->Cells(CnsMapSort, 2), before.isEmpty() ? QStringLiteral("I") : QString());
        clickCell(mapping(), CnsMapSort, 2);
        QCOMPARE(mapping()->Cells(CnsMapSort, 2), before);
    }

    void ctrlClickAssignsTheFollowing_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QStringList>("rows");
        // Clicking source row 2 (name) fills a1. With Ctrl, the following source rows, price and
        // memo, also fill the following destination rows; code, which is above the clicked row, is
        // never used.
        QTest::newRow("plain click") << Qt::KeyboardModifiers() << QStringList{"a1<-name||写|", "a2<-|||", "a3<-|||"};
        QTest::newRow("Ctrl+click") << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << QStringList{"a1<-name||写|", "a2<-price||写|", "a3<-memo||写|"};
    }
    void ctrlClickAssignsTheFollowing()
    {
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QStringList, rows);
        tables(QStringLiteral("item"), QStringLiteral("dst2"));
        QCOMPARE(mappingRows(), (QStringList{"a1<-|||", "a2<-|||", "a3<-|||"}));
        clickCell(in<TEditGrid>(QStringLiteral("EditGridS")), 1, 2, mods);
        QCOMPARE(mappingRows(), rows);
    }

    void ctrlShiftDragDropsTheText()
    {
        tables(QStringLiteral("item"), QStringLiteral("dst2"));
        TEditGrid *source = in<TEditGrid>(QStringLiteral("EditGridS"));
        // The drag starts on the press; off screen it ends at once, so the drop is delivered by hand.
        QTest::mousePress(source->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, cellCentre(source, 2, 3));
        QTest::mouseRelease(source->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, cellCentre(source, 2, 3));
        QMimeData data;
        // Column 2, row 3 of the source grid. Its text is what the drag carries.
        data.setText(source->Cells(2, 3));
        const QPoint target = cellCentre(mapping(), CnsMapValue, 2);
        QDragEnterEvent enter(target, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(mapping()->viewport(), &enter);
        // An accepted enter shows the mapping grid takes plain-text drops. The drop puts the text
        // into the value cell of destination row 2 (a2).
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(target), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(mapping()->viewport(), &drop);
        QVERIFY(!source->Cells(2, 3).isEmpty());
        QCOMPARE(mapping()->Cells(CnsMapValue, 2), source->Cells(2, 3));
        QCOMPARE(mappingRows(), (QStringList{"a1<-|||", "a2<-|" + source->Cells(2, 3) + "||", "a3<-|||"}));
    }

    void sameTableRefused()
    {
        const ReportRecorder boxes;
        // Index 0 makes the destination the same connection as the source. EditConnStr1Click
        // applies that choice, and it is called again after the index is restored.
        combo("ComboBox_AliasTo")->SetItemIndex(0);
        form->Sides->EditConnStr1Click(combo("ComboBox_AliasTo"));
        choose("KComboBox_TablesFrom", QStringLiteral("item"));
        choose("KComboBox_TablesTo", QStringLiteral("item"));
        start();
        QCOMPARE(errorText(), QStringLiteral("*E:入出ファイルが同じです"));
        // The refusal is shown both in the error line and in exactly one message box.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("*E:入出ファイルが同じです")});
        combo("ComboBox_AliasTo")->SetItemIndex(1);
        form->Sides->EditConnStr1Click(combo("ComboBox_AliasTo"));
    }

    void abortHoldsBackInputAndStops()
    {
        tables(QStringLiteral("big"), QStringLiteral("big"));
        auto *abort = in<QToolButton>(QStringLiteral("SpeedButtonAbort"));
        auto *erase = in<QCheckBox>(QStringLiteral("CheckBoxDel"));
        const bool erased = erase->isChecked();
        bool tried = false;
        QTimer presser;
        // The timer fires during the copy, so the copy must let events run. Stopping at the first
        // visible abort button means exactly one abort click is made.
        connect(&presser, &QTimer::timeout, this, [&] {
            if (!abort->isVisible())
                return;
            presser.stop();
            tried = true;
            // Everything but the abort button holds back: the check box, F9, the menu's keys.
            QTest::mouseClick(erase, Qt::LeftButton);
            QTest::keyClick(in<QPlainTextEdit>(QStringLiteral("MemoSelSql")), Qt::Key_F9);
            // The abort button takes the start button's place.
            QCOMPARE(abort->geometry(), in<TGIFButtonEx>(QStringLiteral("GIFButtonExCopyStart"))->geometry());
            QTest::mouseClick(abort, Qt::LeftButton);
        });
        presser.start(0);
        start();
        QVERIFY(tried);
        QCOMPARE(form->AbortCount, 1);
        // The click on the check box during the copy did not change it, and the F9 did not close
        // the window.
        QCOMPARE(erase->isChecked(), erased);
        QVERIFY(form->isVisible());
        QVERIFY(!abort->isVisible());
        // The rows copied before the abort remain in the destination, and they are fewer than the
        // full count.
        QVERIFY(liteRows(QStringLiteral("big")).size() < kBigRows);
        QVERIFY(in<QLabel>(QStringLiteral("LabelCopyKensu"))->text().startsWith(QStringLiteral("コピー件数 ")));
        QVERIFY(!in<QLabel>(QStringLiteral("LabelEnd"))->text().isEmpty());
        // Input is taken again afterwards.
        QTest::mouseClick(erase, Qt::LeftButton);
        QCOMPARE(erase->isChecked(), !erased);
        QTest::mouseClick(erase, Qt::LeftButton);
    }

    void noDestinationKind()
    {
        const ReportRecorder boxes;
        // Index -1 leaves no destination kind chosen, which the start refuses. Index 0 is restored
        // afterwards.
        combo("KComboBoxDBType")->SetItemIndex(-1);
        start();
        QCOMPARE(errorText(), QStringLiteral("*E:コピー先ＤＢタイプを確認"));
        combo("KComboBoxDBType")->SetItemIndex(0);
    }

    void setUpSavedAndLoaded()
    {
        tables(QStringLiteral("item"), QStringLiteral("dst"));
        clickCell(in<TEditGrid>(QStringLiteral("EditGridS")), 1, 2);
        // A comma and double quotes in a value test that the save file keeps such text whole. HSF
        // on row 2 combines the HS and F codes from Label3's legend.
        mapping()->SetCells(CnsMapValue, 5, QStringLiteral("a, \"b\""));
        mapping()->SetCells(CnsMapConv, 2, QStringLiteral("HSF"));
        auto *condition = in<QPlainTextEdit>(QStringLiteral("MemoSelSql"));
        condition->setPlainText(QStringLiteral("WHERE price IS NOT NULL\n  AND code <> 'A3'"));
        windowtest::click(in<QPushButton>(QStringLiteral("SpeedButton1")));
        QCOMPARE(in<QPushButton>(QStringLiteral("SpeedButton1"))->text(), QStringLiteral("42"));
        windowtest::setChecked(in<QCheckBox>(QStringLiteral("CheckBoxDel")), true);
        combo("KComboBoxDBType")->SetItemIndexByValue(QStringLiteral("POSTGRESQL"));
        const QStringList saved = mappingRows();
        // The dialog answers set1.txt, yet the file checked below is set1.CPI.
        answerDialogs(work.filePath(QStringLiteral("set1.txt")));
        menu(QStringLiteral("DB Copy情報書込(&O)"));
        const QString file = work.filePath(QStringLiteral("set1.CPI"));
        QVERIFY(QFile::exists(file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The text ledgrin_test_pw must not appear anywhere in the written file.
        QVERIFY(!written.readAll().contains("ledgrin_test_pw"));

        // Everything changed, then the file loaded back.
        condition->clear();
        windowtest::setChecked(in<QCheckBox>(QStringLiteral("CheckBoxDel")), false);
        combo("KComboBoxDBType")->SetItemIndex(0);
        // Tables, condition, check box and destination kind are all changed first, so the load has
        // to restore each one.
        tables(QStringLiteral("big"), QStringLiteral("big"));
        answerDialogs(file);
        menu(QStringLiteral("DB Copy情報を開く(&O)"));
        QCOMPARE(combo("KComboBox_TablesFrom")->GetText2A(), QStringLiteral("item"));
        QCOMPARE(combo("KComboBox_TablesTo")->GetText2A(), QStringLiteral("dst"));
        QCOMPARE(combo("KComboBoxDBType")->GetText2B(), QStringLiteral("POSTGRESQL"));
        QCOMPARE(condition->toPlainText(), QStringLiteral("WHERE price IS NOT NULL\n  AND code <> 'A3'"));
        QVERIFY(in<QCheckBox>(QStringLiteral("CheckBoxDel"))->isChecked());
        QCOMPARE(mappingRows(), saved);
        QCOMPARE(mapping()->Cells(CnsMapValue, 5), QStringLiteral("a, \"b\""));
        QCOMPARE(mapping()->Cells(CnsMapConv, 2), QStringLiteral("HSF"));
    }

    // A copy-information file marked read-only is replaced only when the user says so in the box;
    // then the old file is kept as ".BAK" and the new one keeps the mark.
    void readOnlyCopyInfoAskedFirst()
    {
        const QString file = work.filePath(QStringLiteral("frozen.CPI"));
        const QString bak = work.filePath(QStringLiteral("frozen.BAK"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(file, readOnly));
        answerDialogs(work.filePath(QStringLiteral("frozen.txt")));
        // No comes first: the file keeps "old" and no .BAK exists. After Yes, the file holds the
        // new settings, which begin with CONNECTSTR_S=, and the .BAK exists.
        for (const std::uint16_t answer : {std::uint16_t(mrNo), std::uint16_t(mrYes)}) {
            const ReportRecorder boxes(answer);
            menu(QStringLiteral("DB Copy情報書込(&O)"));
            QCOMPARE(boxes.reports.size(), 1);
            QVERIFY2(boxes.reports[0].Text.contains(file), qPrintable(boxes.reports[0].Text));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll().startsWith("CONNECTSTR_S="), answer == mrYes);
            old.close();
            QCOMPARE(QFile::exists(bak), answer == mrYes);
            // The user bits are masked out and only the owner, group and other bits are compared,
            // which must still grant read and nothing more.
            QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), readOnly);
        }
    }

    void batchSkipsWhatItCannotMatch()
    {
        // set1.CPI of the test before copies item into dst under its condition, after emptying dst.
        liteExec(QStringLiteral("DELETE FROM item;"));
        QFile bad(work.filePath(QStringLiteral("bad.CPI")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write((QStringLiteral("CONNECTSTR_S=") + pg + QStringLiteral("\r\nCONNECTSTR_D=") + lite
                   + QStringLiteral("\r\nTABLE_S=item\r\nTABLE_D=no_such_table\r\nComCnsDBType_D=ACCESS\r\nOUTTABLETRNCATE=0\r\n"))
                      .toUtf8());
        bad.close();
        const QString list = work.filePath(QStringLiteral("list.CIS"));
        QFile cis(list);
        QVERIFY(cis.open(QIODevice::WriteOnly));
        // A comment line, an entry with a destination table that does not exist, a file that does
        // not exist, and the good set1.CPI.
        cis.write((QStringLiteral("# nightly\r\n") + work.filePath(QStringLiteral("bad.CPI")) + QStringLiteral("\r\n")
                   + work.filePath(QStringLiteral("missing.CPI")) + QStringLiteral("\r\n")
                   + work.filePath(QStringLiteral("set1.CPI")) + QStringLiteral("\r\n"))
                      .toUtf8());
        cis.close();
        const ReportRecorder boxes;
        answerDialogs(list);
        menu(QStringLiteral("一括Copy実行"));
        // The entry whose destination table is missing copied nowhere, not even into the namesake.
        QCOMPARE(liteRows(QStringLiteral("item")), QStringList());
        // Only A1 and A2 pass set1's condition. The four rows left by the earlier copy are gone
        // because set1 was saved with CheckBoxDel checked. note stays NULL, since memo was not
        // mapped in set1, and k carries the saved value.
        QCOMPARE(liteRows(QStringLiteral("dst")),
                 (QStringList{"A1|りんご|120.50|<null>|a, \"b\"", "A2||0.10|<null>|a, \"b\""}));
        // The missing destination shows when the file's structures are read, then the entry is skipped.
        QCOMPARE(boxes.texts(), (QStringList{"*E:出力ファイルが存在しません。",
                                             "*E:一括Copy対象外(表がありません): " + work.filePath(QStringLiteral("bad.CPI")),
                                             "*E:一括Copy対象外(ファイルなし): " + work.filePath(QStringLiteral("missing.CPI"))}));
    }

    void nothingToCopyLeavesTheDestination()
    {
        tables(QStringLiteral("item"), QStringLiteral("dst"));
        const QStringList before = liteRows(QStringLiteral("dst"));
        QVERIFY(!before.isEmpty());
        // No source row qualifies. Even with CheckBoxDel checked the destination keeps its rows,
        // and the label reports the source count of 0 instead of a copy count.
        in<QPlainTextEdit>(QStringLiteral("MemoSelSql"))->setPlainText(QStringLiteral("WHERE 1 = 0"));
        windowtest::setChecked(in<QCheckBox>(QStringLiteral("CheckBoxDel")), true);
        start();
        QCOMPARE(in<QLabel>(QStringLiteral("LabelCopyKensu"))->text(), QStringLiteral("元表件数 0件"));
        QCOMPARE(liteRows(QStringLiteral("dst")), before);
        in<QPlainTextEdit>(QStringLiteral("MemoSelSql"))->clear();
        windowtest::setChecked(in<QCheckBox>(QStringLiteral("CheckBoxDel")), false);
    }

    void failureShown()
    {
        // A view takes no rows: the fixed text in the error line and its box, the database's words beside it.
        tables(QStringLiteral("item"), QStringLiteral("v_dst"));
        const ReportRecorder boxes;
        start();
        QVERIFY(errorText().startsWith(QStringLiteral("*E:")));
        // The last box shows the same text as the error line. EditDebugSql keeps the SQL that
        // failed, and panel 0 carries the database's message mentioning the view.
        QCOMPARE(boxes.texts().constLast(), errorText());
        QVERIFY(!in<QLineEdit>(QStringLiteral("EditDebugSql"))->text().isEmpty());
        QVERIFY(in<TStatusBarPanels>(QStringLiteral("StatusBarGuid"))->PanelText(0).contains(QStringLiteral("view")));
        QVERIFY(in<TGIFButtonEx>(QStringLiteral("GIFButtonExCopyStart"))->isVisible());
    }

    void destinationTableMade_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("columns");
        // With No, dst2 keeps its own columns. With OK, it is made again with item's columns and
        // MemoMakeSQL gets the CREATE TABLE text.
        QTest::newRow("No keeps the table") << int(mrNo) << "a1,a2,a3";
        QTest::newRow("OK makes it anew") << int(mrOk) << "code,name,price,memo";
    }
    void destinationTableMade()
    {
        QFETCH(int, answer);
        QFETCH(QString, columns);
        tables(QStringLiteral("item"), QStringLiteral("dst2"));
        in<QPlainTextEdit>(QStringLiteral("MemoMakeSQL"))->clear();
        const ReportRecorder boxes(static_cast<std::uint16_t>(answer));
        windowtest::click(in<QPushButton>(QStringLiteral("SpeedButtonMkCopySQL")));
        QCOMPARE(boxes.reports.size(), 1);
        QCOMPARE(boxes.reports[0].Kind, int(mtWarning));
        // One warning box offering No and OK names the table that will be erased and then made
        // again.
        QCOMPARE(boxes.reports[0].Buttons, unsigned(mbNo | mbOK));
        QCOMPARE(boxes.reports[0].Text, QStringLiteral("表「dst2」を一度消去します。\r\n消去した後に再度作成します"));
        if (answer == mrOk)
            QCOMPARE(errorText(), QString());
        QVERIFY(in<QPushButton>(QStringLiteral("SpeedButtonMkCopySQL"))->isVisible());
        QCOMPARE(in<QPlainTextEdit>(QStringLiteral("MemoMakeSQL"))->toPlainText().startsWith(QStringLiteral("CREATE TABLE")),
                 answer == mrOk);
        DbConnection conn;
        conn.setConnectionString(lite);
        conn.open();
        DbDataset query(DbDataset::Query);
        query.setConnection(&conn);
        // The column names of dst2 come back comma-joined in table order.
        query.setSql(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('dst2')"));
        query.open();
        QCOMPARE(query.field(0).asString(), columns);
    }

    void destinationTableNotOnTheSource()
    {
        const ReportRecorder boxes;
        // Both sides now share the source connection, which the make-table button refuses. Only
        // the restore calls EditConnStr1Click.
        combo("ComboBox_AliasTo")->SetItemIndex(0);
        windowtest::click(in<QPushButton>(QStringLiteral("SpeedButtonMkCopySQL")));
        QCOMPARE(errorText(), QStringLiteral("*E:元、先一緒は駄目"));
        combo("ComboBox_AliasTo")->SetItemIndex(1);
        form->Sides->EditConnStr1Click(combo("ComboBox_AliasTo"));
    }

    void settingsKeptForTheNextShowing()
    {
        choose("KComboBox_TablesFrom", QStringLiteral("item"));
        choose("KComboBox_TablesTo", QStringLiteral("dst2"));
        // F9 hides the window and writes the COPYDB keys.
        QTest::keyClick(in<QPlainTextEdit>(QStringLiteral("MemoMakeSQL")), Qt::Key_F9);
        QVERIFY(!form->isVisible());
        const QStringList saved = Zu_GetIniKeys(EnvIniFile(), QStringLiteral("COPYDB"),
                                                {QStringLiteral("CSS"), QStringLiteral("CSD"), QStringLiteral("TS"),
                                                 QStringLiteral("TD"), QStringLiteral("DBTYPE")},
                                                QString());
        // The test checks only that CSS is saved and lacks ledgrin_test_pw, not that it equals pg.
        // The last three keys are TS, TD and DBTYPE.
        QVERIFY(!saved[0].isEmpty());
        QVERIFY(!saved[0].contains(QStringLiteral("ledgrin_test_pw")));
        QCOMPARE(saved.mid(2), (QStringList{"item", "dst2", "POSTGRESQL"}));
        // The from list is emptied before showing again, so the item found afterwards came back
        // from the saved keys.
        combo("KComboBox_TablesFrom")->clear();
        showWith(pg, lite);
        QCOMPARE(form->Sides->ConnectString(true), pg);
        QCOMPARE(form->Sides->ConnectString(false), lite);
        QCOMPARE(combo("KComboBox_TablesFrom")->GetText2A(), QStringLiteral("item"));
        QCOMPARE(combo("KComboBox_TablesTo")->GetText2A(), QStringLiteral("dst2"));
        QCOMPARE(combo("KComboBoxDBType")->GetText2B(), QStringLiteral("POSTGRESQL"));
    }

    void openedFromTheMainWindowF9Closes()
    {
        form->close();
        windowtest::connectTo(*main, pg);
        bool shown = false;
        QTimer waiter;
        // The window opened from the main window is modal, so clickOn below does not return until
        // it closes. The timer acts once the form is the active modal widget. A connection list of
        // one entry shows that only the main window's connection was handed over.
        connect(&waiter, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != form.get())
                return;
            waiter.stop();
            activate();
            shown = combo("ComboBox_AliasFrom")->count() == 1 && form->Sides->ConnectString(true) == pg;
            QTest::keyClick(in<QPushButton>(QStringLiteral("SpeedButtonClose")), Qt::Key_F9);
            // If F9 did not close the form, reject ends the modal run so the test cannot hang, and
            // shown is set false so the test fails.
            if (form->isVisible()) {
                shown = false;
                form->reject();
            }
        });
        waiter.start(0);
        clickOn(QStringLiteral("ButtonDBCopy"));
        QVERIFY(shown);
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(TestCopyDB)
#include "test_copydb.moc"
