// The form helpers on a real window: moving along a field order table (with controls the window
// lacks, disabled, read-only or on another tab page), clearing inputs, combo rows by key.
#include "common/zu_forms.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/numedit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Creates a T owned by parent under an object name; the helpers find controls by name, so each
// name must match a table entry.
template <typename T>
T *named(QWidget *parent, const QString &name)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// A settings window: a code with its description combo, plain fields, a field on a second tab page.
struct Fixture
{
    // Declared first because members are built in declaration order, so the window exists before
    // the initialisers below parent widgets to it.
    QWidget window;
    QTabWidget *tabs = named<QTabWidget>(&window, QStringLiteral("PageControl1"));
    // Both pages have no parent until addTab in the constructor reparents them to the tab widget.
    QWidget *page0 = new QWidget;
    QWidget *page1 = new QWidget;
    TNumEdit *code = named<TNumEdit>(page0, QStringLiteral("EditCode"));
    TKComboBox *combo = named<TKComboBox>(page0, QStringLiteral("ComboCode"));
    QLineEdit *edit1 = named<QLineEdit>(page0, QStringLiteral("Edit1"));
    QLineEdit *disabled = named<QLineEdit>(page0, QStringLiteral("Edit2"));
    QLineEdit *readOnly = named<QLineEdit>(page0, QStringLiteral("Edit3"));
    QCheckBox *check = named<QCheckBox>(page0, QStringLiteral("Check1"));
    QComboBox *plainCombo = named<QComboBox>(page0, QStringLiteral("Combo2"));
    QLineEdit *onPage = named<QLineEdit>(page1, QStringLiteral("EditPage"));
    QList<Scr_Details_Inf> table;
    // Texts of the message boxes the timer closed; the navigation tests require it to be empty.
    QStringList boxes;
    // Runs for the fixture's whole life, so a modal box raised inside a helper call is closed
    // instead of blocking the test.
    QTimer boxCloser;

    Fixture()
    {
        // move passes this name in lower case, so the helpers must match it without regard to
        // case.
        window.setObjectName(QStringLiteral("FormKihon"));
        auto *layout = new QFormLayout(page0);
        for (QWidget *w : QList<QWidget *>{code, combo, edit1, disabled, readOnly, check, plainCombo})
            layout->addRow(w->objectName(), w);
        (new QFormLayout(page1))->addRow(QStringLiteral("EditPage"), onPage);
        tabs->addTab(page0, QStringLiteral("基本"));
        tabs->addTab(page1, QStringLiteral("詳細"));
        (new QVBoxLayout(&window))->addWidget(tabs);
        disabled->setEnabled(false);
        readOnly->setReadOnly(true);
        // Rows are key,text; with TargetColumn 1 the combo's value is the text, so row 0 reads 未使用
        // in compoValues.
        combo->addItem(QStringLiteral("0,未使用"));
        combo->addItem(QStringLiteral("1,使　用"));
        combo->TargetColumn = 1;
        // No row is selected at the start, so the forward test can see the row that the typed key
        // picks.
        combo->SetItemIndex(-1);
        plainCombo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        // Entries get indexes 0 to 7. Missing1 and MissingWithCombo name no control on the window,
        // and the latter's combo, Combo2, takes the focus in its place.
        const QList<QPair<QString, QString>> entries = {
            {"EditCode", "ComboCode"}, {"Missing1", ""}, {"Edit1", ""}, {"Edit2", ""}, {"Edit3", ""},
            {"Check1", ""}, {"MissingWithCombo", "Combo2"}, {"EditPage", ""}};
        for (const auto &[name, comboName] : entries) {
            Scr_Details_Inf entry;
            entry.FNm = name;
            entry.CCN = comboName;
            // Only EditPage sits on tab page 1, so moving onto it switches the tab widget.
            entry.ActP = name == QLatin1String("EditPage") ? 1 : 0;
            table << entry;
        }
        // Focus changes only take effect on a shown, active window.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A message box would stop the test: note and close any that opens.
        QObject::connect(&boxCloser, &QTimer::timeout, &boxCloser, [this] {
            // Polled every 20 ms; the text is read from the label that QMessageBox names
            // qt_msgbox_label.
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxes << box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
                box->close();
            }
        });
        boxCloser.start(20);
    }

    // A forward value of 1 steps to the next focusable entry, and 0 steps to the previous one.
    void move(int keyStart, int forward) { Zu_FormNextDtl(int(table.size()), keyStart, QStringLiteral("formkihon"), table, forward); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void forwardAlongTheTable()
    {
        Fixture f;
        f.combo->SetInputName(f.code);
        f.code->ComboBox = f.combo;
        f.code->setFocus();
        // A real keystroke, so the code field's own key handling runs.
        QTest::keyClick(f.code, Qt::Key_1);
        f.move(0, 1);
        // The description combo follows the code typed, which the code field keeps on leaving; the
        // missing entry is passed over.
        QCOMPARE(f.combo->currentIndex(), 1);
        QCOMPARE(f.code->Text(), QStringLiteral("1"));
        QCOMPARE(f.focused(), QStringLiteral("Edit1"));
        // From Edit1 (entry 2), disabled Edit2 and read-only Edit3 are skipped, so the move stops
        // on Check1 (entry 5).
        f.move(0, 1);
        QCOMPARE(f.focused(), QStringLiteral("Check1"));
        // Entry 6 has no control of its own, so its combo Combo2 is focused.
        f.move(0, 1);
        QCOMPARE(f.focused(), QStringLiteral("Combo2"));
        // EditPage's tab page is brought to the front before the field is focused.
        f.move(0, 1);
        QCOMPARE(f.focused(), QStringLiteral("EditPage"));
        QCOMPARE(f.tabs->currentIndex(), 1);
        // Past the last entry the move wraps to entry 0 and back to tab page 0.
        f.move(0, 1);
        QCOMPARE(f.focused(), QStringLiteral("EditCode"));
        QCOMPARE(f.tabs->currentIndex(), 0);
        QVERIFY(f.boxes.isEmpty());
    }

    void backwardStopsAtTheFirstEntry()
    {
        Fixture f;
        f.check->setFocus();
        // From Check1 (entry 5) the move goes back past Edit3 and Edit2 to Edit1.
        f.move(0, 0);
        QCOMPARE(f.focused(), QStringLiteral("Edit1"));
        f.move(0, 0);
        QCOMPARE(f.focused(), QStringLiteral("EditCode"));
        // On entry 0 a backward move does not wrap, and the focus stays where it is.
        f.move(0, 0);
        QCOMPARE(f.focused(), QStringLiteral("EditCode"));
        // The key entries end at a missing control: moving back from after it stays put.
        f.edit1->setFocus();
        f.move(1, 0);
        QCOMPARE(f.focused(), QStringLiteral("Edit1"));
        // Gives the 20 ms timer a chance to catch a box that a move might have opened.
        QTest::qWait(50);
        QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.join(QLatin1Char('\n'))));
    }

    void activeControl()
    {
        Fixture f;
        const int n = int(f.table.size());
        // Returns the index of the entry holding the control, ignoring case: edit1 gives 2, a
        // combo name gives its code field's entry 0, and a missing control or an unknown form
        // gives -1.
        QCOMPARE(Zu_FormActiveControl(n, 0, QStringLiteral("FormKihon"), f.table, QStringLiteral("edit1")), 2);
        QCOMPARE(Zu_FormActiveControl(n, 0, QStringLiteral("FormKihon"), f.table, QStringLiteral("ComboCode")), 0);
        QCOMPARE(Zu_FormActiveControl(n, 0, QStringLiteral("FormKihon"), f.table, QStringLiteral("Missing1")), -1);
        QCOMPARE(Zu_FormActiveControl(n, 0, QStringLiteral("NoSuchForm"), f.table, QStringLiteral("Edit1")), -1);
        f.combo->setFocus();
        QCOMPARE(Zu_FormActiveControlRetComponent(QStringLiteral("FormKihon")), f.combo);
        // With no name the focused control is used, and the combo maps to entry 0.
        QCOMPARE(Zu_FormActiveControl(n, 0, QStringLiteral("FormKihon"), f.table, QString()), 0);
        QCOMPARE(Zu_GetComponent(QStringLiteral("FormKihon"), QString()), nullptr);
    }

    void compoValues()
    {
        Fixture f;
        f.check->setChecked(true);
        QCOMPARE(Zu_GetCompoValue(f.check), QStringLiteral("1"));
        f.code->SetVFirst(QStringLiteral("42"));
        QCOMPARE(Zu_GetCompoValue(f.code), QStringLiteral("42"));
        f.combo->SetItemIndex(0);
        QCOMPARE(Zu_GetCompoValue(f.combo), QStringLiteral("未使用"));
        QCOMPARE(Zu_GetCompoValue(nullptr), QString());
        TEditGrid grid;
        grid.SetCells(1, 1, QStringLiteral("x"));
        grid.SetCurrent(1, 1);
        QCOMPARE(Zu_GetCompoValue(&grid), QStringLiteral("x"));
        // Disabled and read-only controls can't take focus, but a control on the hidden tab page
        // can.
        QVERIFY(!Zu_CanFocus(f.disabled));
        QVERIFY(!Zu_CanFocus(f.readOnly));
        QVERIFY(Zu_CanFocus(f.onPage));
    }

    // Mode 0 clears the memo named mEmOzU_sql but not Memo1, and the label with Tag -1 but not
    // Label1. It also clears the edits, the number and combo values, and the combo's linked input.
    void clearInputs()
    {
        QWidget form;
        auto *memoZu = named<QPlainTextEdit>(&form, QStringLiteral("mEmOzU_sql"));
        auto *memo = named<QPlainTextEdit>(&form, QStringLiteral("Memo1"));
        auto *label = named<QLabel>(&form, QStringLiteral("LabelName"));
        auto *keptLabel = named<QLabel>(&form, QStringLiteral("Label1"));
        auto *edit = named<QLineEdit>(&form, QStringLiteral("Edit1"));
        auto *numEdit = named<TNumEdit>(&form, QStringLiteral("EditNum"));
        auto *linked = named<QLineEdit>(&form, QStringLiteral("EditLinked"));
        auto *combo = named<TKComboBox>(&form, QStringLiteral("KCombo"));
        auto *plain = named<QComboBox>(&form, QStringLiteral("Combo"));
        memoZu->setPlainText(QStringLiteral("select 1"));
        memo->setPlainText(QStringLiteral("keep"));
        label->setText(QStringLiteral("山田"));
        label->setProperty("Tag", -1);
        keptLabel->setText(QStringLiteral("氏名"));
        edit->setText(QStringLiteral("x"));
        numEdit->SetVFirst(QStringLiteral("5"));
        combo->addItem(QStringLiteral("1,one"));
        // Selecting row 0 writes its key 1 into the linked edit, and the clear must empty that
        // edit too.
        combo->SetInputName(linked);
        combo->SetItemIndex(0);
        QCOMPARE(linked->text(), QStringLiteral("1"));
        plain->addItem(QStringLiteral("a"));
        Zu_FormItemClear(&form, 0);
        QCOMPARE(memoZu->toPlainText(), QString());
        QCOMPARE(memo->toPlainText(), QStringLiteral("keep"));
        QCOMPARE(label->text(), QString());
        QCOMPARE(keptLabel->text(), QStringLiteral("氏名"));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(numEdit->RawValue(), QString());
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->Text(), QString());
        QCOMPARE(linked->text(), QString());
        QCOMPARE(plain->currentIndex(), -1);
        label->setText(QStringLiteral("山田"));
        // Mode 1 leaves the Tag -1 label as it is.
        Zu_FormItemClear(&form, 1);
        QCOMPARE(label->text(), QStringLiteral("山田"));
    }

    void comboHistory()
    {
        QComboBox combo;
        combo.setEditable(true);
        // An empty text is not added. The first text is added but not selected, and a later new
        // text is added and selected. A text that is already listed is selected instead of being
        // added twice.
        Zu_AddCombo(&combo, QString());
        QCOMPARE(combo.count(), 0);
        Zu_AddCombo(&combo, QStringLiteral("select 1"));
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.currentIndex(), -1);
        Zu_AddCombo(&combo, QStringLiteral("select 2"));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), 1);
        Zu_AddCombo(&combo, QStringLiteral("select 1"));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), 0);
    }

    void comboKeyValue()
    {
        QComboBox combo;
        combo.addItems({QStringLiteral("0,A"), QStringLiteral("3"), QStringLiteral("1,B")});
        // With key 1 searched in column 0, row 2 is selected and its column 1, B, is returned.
        QCOMPARE(Zu_ComboKeyVal(&combo, 0, 1, QStringLiteral("1")), QStringLiteral("B"));
        QCOMPARE(combo.currentIndex(), 2);
        // With -1 and no key, the current row's column 0 is returned, which gives 1.
        QCOMPARE(Zu_ComboKeyVal(&combo, 0, -1, QString()), QStringLiteral("1"));
        // An absent key returns an empty string and clears the selection.
        QCOMPARE(Zu_ComboKeyVal(&combo, 0, 1, QStringLiteral("2")), QString());
        QCOMPARE(combo.currentIndex(), -1);
        // Row 3 has no column 1, so the result is empty.
        QCOMPARE(Zu_ComboKeyVal(&combo, 0, 1, QStringLiteral("3")), QString());
        QCOMPARE(Zu_ComboKeyVal(nullptr, 0, 1, QStringLiteral("1")), QString());
    }

    void gridClear()
    {
        TEditGrid grid;
        grid.SetCells(0, 1, QStringLiteral("label"));
        grid.SetCells(2, 3, QStringLiteral("data"));
        grid.SetCellColor(2, 3, Qt::red);
        // Zu_GridClear keeps cell (0,1), empties (2,3), drops the cell colours and puts the
        // current cell at (1,1).
        Zu_GridClear(&grid);
        QCOMPARE(grid.Cells(0, 1), QStringLiteral("label"));
        QCOMPARE(grid.Cells(2, 3), QString());
        QVERIFY(grid.CellsColors.isEmpty());
        QCOMPARE(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
        QTableWidget plain(3, 3);
        plain.setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
        // On a plain QTableWidget the items are removed, not just emptied.
        Zu_GridClear(&plain);
        QCOMPARE(plain.item(1, 1), nullptr);
    }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
