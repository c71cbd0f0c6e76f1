// The multi-column combo box: reading rows by column, choosing rows by value, by typed key and by
// the list, and the link with an input control.
#include "controls/kcombobox.h"
#include "controls/numedit.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Item text is comma separated, so these values are wrapped in double quotes in the items to keep
// them as one column.
const QString CnsConnect1 = QStringLiteral("Provider=SQLite;Data Source=/tmp/demo.db");
const QString CnsConnect2 = QStringLiteral("Provider=PostgreSQL;Data Source=localhost;Location=shop");

// A shown window with a combo box and the controls it links with.
struct Fixture
{
    // The combo and the line edit are children of window, so they are freed with it; window is
    // declared first so it exists when they are created.
    QWidget window;
    TKComboBox *combo = new TKComboBox(&window);
    QLineEdit *other = new QLineEdit(&window);

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Three columns of widths 120, 100 and 900 make the drop-down 1120 wide; TargetColumn 2 makes
    // the quoted value the column the combo reads and shows.
    void connections()
    {
        combo->AddColumn(120);
        // AddColumn returns the new column, so its colour can be set in the same expression.
        combo->AddColumn(100).SetColor(QColor(0xcc, 0xff, 0xcc));
        combo->AddColumn(900);
        combo->TargetColumn = 2;
        combo->addItem(QStringLiteral("demo,admin,\"%1\"").arg(CnsConnect1));
        combo->addItem(QStringLiteral("shop,山田,\"%1\"").arg(CnsConnect2));
        // Starts with no row chosen, since some tests check the change that choosing causes.
        combo->SetItemIndex(-1);
    }
};

} // namespace

class TestKComboBox : public QObject
{
    Q_OBJECT

private slots:
    void connectionRow()
    {
        Fixture f;
        f.connections();
        f.combo->SetItemIndex(1);
        // GetText2B reads the target column of the current row without quotes, and the edit shows
        // the same text.
        QCOMPARE(f.combo->GetText2B(), CnsConnect2);
        QCOMPARE(f.combo->currentText(), CnsConnect2);
        QCOMPARE(f.combo->GetText2A(), QStringLiteral("shop"));
        // A row of -1 means the current row, and a column past the row's last field reads empty.
        QCOMPARE(f.combo->GetTextX(1, -1), QStringLiteral("山田"));
        QCOMPARE(f.combo->GetTextX(2, 0), CnsConnect1);
        QCOMPARE(f.combo->GetTextX(3, 0), QString());
        QCOMPARE(f.combo->DropDownWidth(), 1120);
    }

    // A pair of quotes around the item is dropped only when both ends are the same quote and
    // something lies between them.
    void unquoting_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("value");
        QTest::newRow("single quotes") << "'abc'" << "abc";
        QTest::newRow("three characters") << "'x'" << "x";
        QTest::newRow("two quotes stay") << "''" << "''";
        QTest::newRow("mixed quotes stay") << "'abc\"" << "'abc\"";
        QTest::newRow("double quotes from the comma text") << "\"\"\"abc\"\"\"" << "abc";
    }

    void unquoting()
    {
        QFETCH(QString, item);
        QFETCH(QString, value);
        TKComboBox combo;
        combo.addItem(item);
        combo.SetItemIndex(0);
        QCOMPARE(combo.GetText2B(), value);
        QCOMPARE(combo.GetText2A(), value);
    }

    // Reading rows and columns when no row is chosen, when a row is out of range and when a row is
    // short.
    void missingRow()
    {
        TKComboBox combo;
        combo.addItem(QStringLiteral("1,one"));
        combo.SetItemIndex(-1);
        combo.SetText(QStringLiteral("typed"));
        combo.TargetColumn = 1;
        // With no row chosen and a single item, GetText2B returns the typed text.
        QCOMPARE(combo.GetText2B(), QStringLiteral("typed"));
        combo.addItem(QStringLiteral("2,two"));
        // After a second item is added, both readers return empty while no row is chosen.
        QCOMPARE(combo.GetText2B(), QString());
        QCOMPARE(combo.GetText2A(), QString());
        QCOMPARE(combo.GetText2BRow(5), QString());
        // A row without the target column reads its first column.
        combo.addItem(QStringLiteral("3"));
        // GetText2BRow falls back to the first column for a row that lacks the target column.
        QCOMPARE(combo.GetText2BRow(2), QStringLiteral("3"));
        // GetColumnText takes column then row and has no such fallback: column 2 of row 0
        // ("1,one") is empty.
        QCOMPARE(combo.GetColumnText(2, 0), QString());
        QCOMPARE(combo.GetColumnText(1, 1), QStringLiteral("two"));
    }

    // SetItemIndexByValue matches the target column and appends the value as a new row when no row
    // matches; SetItemIndexByKeyValue matches the first column and reports success.
    void byValue()
    {
        Fixture f;
        f.connections();
        f.combo->SetItemIndexByValue(CnsConnect1);
        QCOMPARE(f.combo->currentIndex(), 0);
        QCOMPARE(f.combo->count(), 2);
        const QString fresh = QStringLiteral("Provider=MSDASQL;DSN=a, b");
        // A value with a comma is kept whole as one row and read back unchanged.
        f.combo->SetItemIndexByValue(fresh);
        QCOMPARE(f.combo->count(), 3);
        QCOMPARE(f.combo->currentIndex(), 2);
        QCOMPARE(f.combo->GetText2B(), fresh);
        QVERIFY(f.combo->SetItemIndexByKeyValue(QStringLiteral("shop")));
        QCOMPARE(f.combo->currentIndex(), 1);
        QVERIFY(!f.combo->SetItemIndexByKeyValue(QStringLiteral("nothing")));
        // A failed key lookup leaves no row chosen.
        QCOMPARE(f.combo->currentIndex(), -1);
    }

    // Typed text chooses a row only when it equals a first-column value: "sho" matches nothing,
    // "shop" matches row 1.
    void typedKeyChoosesRow()
    {
        Fixture f;
        f.connections();
        f.combo->TargetColumn = 1;
        f.combo->setFocus();
        QTest::keyClicks(f.combo, QStringLiteral("sho"));
        QCOMPARE(f.combo->currentIndex(), -1);
        QTest::keyClicks(f.combo, QStringLiteral("p"));
        QCOMPARE(f.combo->currentIndex(), 1);
        // The typed text stays while typing; leaving shows the target column.
        QCOMPARE(f.combo->Text(), QStringLiteral("shop"));
        f.other->setFocus();
        // On leaving, the edit shows the chosen row's target column, here column 1, and
        // ChangeValue records the change.
        QCOMPARE(f.combo->Text(), QStringLiteral("山田"));
        QVERIFY(f.combo->ChangeValue);
    }

    // Editing the text of a chosen row releases the row, and the edited text stays after focus
    // leaves instead of a row's text.
    void typingLetsGoOfTheRow()
    {
        Fixture f;
        f.connections();
        f.combo->SetItemIndex(0);
        f.combo->setFocus();
        QTest::keyClick(f.combo, Qt::Key_End);
        QTest::keyClicks(f.combo, QStringLiteral(";Mode=ro"));
        QCOMPARE(f.combo->currentIndex(), -1);
        QCOMPARE(f.combo->currentText(), CnsConnect1 + QStringLiteral(";Mode=ro"));
        f.other->setFocus();
        QCOMPARE(f.combo->currentText(), CnsConnect1 + QStringLiteral(";Mode=ro"));
    }

    // The popup is at least as wide as the columns together, and a click in it chooses the row,
    // closes the list and emits OnCloseUp once.
    void chooseFromList()
    {
        Fixture f;
        f.connections();
        f.combo->setFocus();
        QSignalSpy closedUp(f.combo, &TKComboBox::OnCloseUp);
        f.combo->showPopup();
        QAbstractItemView *view = f.combo->view();
        // Showing and hiding the popup is not immediate, hence the polling checks.
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->minimumWidth() >= 1120);
        const QRect row = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_COMPARE(closedUp.count(), 1);
        QVERIFY(!view->isVisible());
        QCOMPARE(f.combo->currentIndex(), 1);
        QCOMPARE(f.combo->Text(), CnsConnect2);
        QVERIFY(f.combo->ChangeValue);
    }

    // Down chooses the next row, shows its target column and emits OnChange once.
    void keyboardChangesRow()
    {
        Fixture f;
        f.connections();
        f.combo->SetItemIndex(0);
        f.combo->setFocus();
        QSignalSpy changed(f.combo, &TKComboBox::OnChange);
        QTest::keyClick(f.combo, Qt::Key_Down);
        QCOMPARE(f.combo->currentIndex(), 1);
        QCOMPARE(f.combo->Text(), CnsConnect2);
        QCOMPARE(changed.count(), 1);
    }

    // The link runs both ways: a confirmed code in the numeric edit chooses the row with that
    // first column, and a row chosen in the combo writes its first column into the edit.
    void linkedNumericEdit()
    {
        Fixture f;
        auto *code = new TNumEdit(&f.window);
        // layout() is the QVBoxLayout the fixture set on the window.
        f.window.layout()->addWidget(code);
        f.combo->AddColumn(40);
        f.combo->AddColumn(100);
        f.combo->addItem(QStringLiteral("0,未使用"));
        f.combo->addItem(QStringLiteral("1,使　用"));
        f.combo->addItem(QStringLiteral("2,CAPICOM"));
        f.combo->TargetColumn = 1;
        f.combo->SetInputName(code);
        code->ComboBox = f.combo;
        f.combo->SetItemIndex(-1);

        code->setFocus();
        QTest::keyClick(code, Qt::Key_2);
        // Enter confirms "2", which chooses row 2 and shows its column 1 text, and flags the edit
        // as changed.
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(f.combo->currentIndex(), 2);
        QCOMPARE(f.combo->Text(), QStringLiteral("CAPICOM"));
        QVERIFY(code->ChangeValue);

        f.combo->setFocus();
        QTest::keyClick(f.combo, Qt::Key_Up);
        QCOMPARE(f.combo->currentIndex(), 1);
        QCOMPARE(code->Text(), QStringLiteral("1"));

        // A row chosen by the program also sets the edit's ValueFirst, so it becomes the value the
        // edit compares against.
        f.combo->SetItemIndex(0);
        QCOMPARE(code->Text(), QStringLiteral("0"));
        QCOMPARE(code->ValueFirst, QStringLiteral("0"));
    }

    // Runs the same checks with an editable and a list-only combo.
    void firstItemLeavesUnchosen_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("list only") << false;
    }
    // QComboBox chooses the first item added to an empty list; here adding items leaves no row
    // chosen, no text and no OnChange, in both modes.
    void firstItemLeavesUnchosen()
    {
        QFETCH(bool, editable);
        Fixture f;
        f.combo->setEditable(editable);
        f.combo->SetInputName(f.other);
        QSignalSpy changed(f.combo, &TKComboBox::OnChange);
        f.combo->addItem(QStringLiteral("A,Alpha"));
        QCOMPARE(f.combo->currentIndex(), -1);
        QCOMPARE(f.combo->Text(), QString());
        QCOMPARE(f.other->text(), QString());
        f.combo->clear();
        f.combo->addItems({QStringLiteral("B,Beta"), QStringLiteral("C,Gamma")});
        QCOMPARE(f.combo->currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
        // The program's choice still chooses.
        f.combo->SetItemIndex(0);
        QCOMPARE(f.combo->currentIndex(), 0);
        QCOMPARE(f.other->text(), QStringLiteral("B"));
    }

    // TargetOutput picks the column written to the linked input.
    void outputColumn()
    {
        Fixture f;
        f.combo->addItem(QStringLiteral("A,Alpha,first"));
        f.combo->addItem(QStringLiteral("B,Beta"));
        f.combo->TargetOutput = 2;
        f.combo->SetInputName(f.other);
        f.combo->SetItemIndex(0);
        QCOMPARE(f.other->text(), QStringLiteral("first"));
        // Row 1 has no column 2, so a row chosen by the program writes column 0 instead.
        f.combo->SetItemIndex(1);
        QCOMPARE(f.other->text(), QStringLiteral("B"));
        f.combo->SetItemIndex(0);
        f.combo->setFocus();
        // A row chosen with the keyboard that lacks the output column writes empty text.
        QTest::keyClick(f.combo, Qt::Key_Down);
        QCOMPARE(f.combo->currentIndex(), 1);
        QCOMPARE(f.other->text(), QString());
    }

    // ChangeItem looks up the linked input's text, blanks trimmed, in the first column and reports
    // whether a row was found.
    void changeItemFromLinkedEdit()
    {
        Fixture f;
        f.combo->addItem(QStringLiteral("10,東京"));
        f.combo->addItem(QStringLiteral("20,大阪"));
        f.combo->TargetColumn = 1;
        f.combo->SetInputName(f.other);
        f.other->setText(QStringLiteral(" 20 "));
        QVERIFY(f.combo->ChangeItem());
        QCOMPARE(f.combo->Text(), QStringLiteral("大阪"));
        // An unmatched code chooses no row, and an empty input returns false and leaves the text
        // empty.
        f.other->setText(QStringLiteral("30"));
        QVERIFY(!f.combo->ChangeItem());
        QCOMPARE(f.combo->currentIndex(), -1);
        f.other->clear();
        QVERIFY(!f.combo->ChangeItem());
        QCOMPARE(f.combo->Text(), QString());
    }
};

// QTEST_MAIN supplies the QApplication and runs every private slot in order.
QTEST_MAIN(TestKComboBox)
#include "test_kcombobox.moc"
