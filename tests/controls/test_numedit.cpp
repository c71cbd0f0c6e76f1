// The numeric edit: entry sequences typed as a user types them, confirming and leaving.
#include "controls/numedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The edit has focus when construction ends, so type() reaches it; other exists to take focus away
// when a test leaves the edit.
struct Fixture
{
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *other = new QLineEdit(&window);

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // Types a sequence: "<" is Backspace, "!" Shift+Delete, anything else its own key.
    void type(const QString &keys)
    {
        // Each character becomes one key click, so a sequence replays what a user would type,
        // including corrections.
        for (const QChar c : keys) {
            if (c == QLatin1Char('<'))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (c == QLatin1Char('!'))
                QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
            else
                QTest::keyClick(edit, c.toLatin1());
        }
    }
};

} // namespace

class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    // integerLength and decimalLength limit the digits typed before and after the dot; raw is the
    // stored value and shown the text with separators.
    void entry_data()
    {
        QTest::addColumn<int>("integerLength");
        QTest::addColumn<int>("decimalLength");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("separator") << 9 << 3 << true << "1234" << "1234" << "1,234";
        // With two decimals the third is refused, so "1.567" stays "1.56".
        QTest::newRow("third decimal refused") << 9 << 2 << true << "1.567" << "1.56" << "1.56";
        QTest::newRow("no decimals: dot refused") << 9 << 0 << true << "1.5" << "15" << "15";
        // Only three integer digits fit, yet after the dot two decimals are still accepted, giving
        // "123.45".
        QTest::newRow("fourth digit refused") << 3 << 2 << true << "1234" << "123" << "123";
        QTest::newRow("digits after dot still fit") << 3 << 2 << true << "123.45" << "123.45" << "123.45";
        // Minus toggles the sign wherever it is typed: "-5-" ends positive, "5-" ends negative.
        QTest::newRow("minus twice") << 9 << 3 << true << "-5-" << "5" << "5";
        QTest::newRow("minus toggled on") << 9 << 3 << true << "5-" << "-5" << "-5";
        QTest::newRow("minus refused") << 9 << 3 << false << "-5" << "5" << "5";
        QTest::newRow("backspace drops the dot") << 9 << 3 << true << "1.<" << "1" << "1";
        // Backspace that removes the last decimal also removes the dot left dangling.
        QTest::newRow("backspace drops dangling dot") << 9 << 3 << true << "1.5<" << "1" << "1";
        QTest::newRow("leading zero ignored") << 9 << 3 << true << "007" << "7" << "7";
        QTest::newRow("dot first") << 9 << 3 << true << ".5" << "0.5" << "0.5";
        // Shift+Delete empties the stored value, while the display shows "0".
        QTest::newRow("shift delete empties") << 9 << 3 << true << "12!" << "" << "0";
        QTest::newRow("fourteen digits") << 14 << 0 << true << "12345678901234" << "12345678901234"
                                         << "12,345,678,901,234";
    }

    void entry()
    {
        QFETCH(int, integerLength);
        QFETCH(int, decimalLength);
        QFETCH(bool, minus);
        QFETCH(QString, keys);
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        Fixture f;
        f.edit->SetIntegerLength(integerLength);
        f.edit->SetDecimalLength(decimalLength);
        f.edit->SetMinus(minus);
        // Focusing selects the text, so the selection is cleared and keys add to the value instead
        // of replacing it.
        f.edit->ClearSelection();
        f.type(keys);
        QCOMPARE(f.edit->RawValue(), raw);
        QCOMPARE(f.edit->DisplayText(), shown);
    }

    void values()
    {
        Fixture f;
        f.edit->SetIntegerLength(14);
        f.type(QStringLiteral("-98765432101234"));
        QCOMPARE(f.edit->Text(), QStringLiteral("-98765432101234"));
        QCOMPARE(f.edit->ValueI(), Q_INT64_C(-98765432101234));
        f.edit->SetText(QStringLiteral("1234.5678"));
        // Three decimals are kept by cutting, not rounding: 1234.5678 gives 1234.567, not
        // 1234.568.
        QCOMPARE(f.edit->ValueC(), 1234.567);
    }

    // ZeroDisp off shows zero as empty text; ZeroFixed turns off separators and sign and pads to
    // the integer length, so 12 becomes "00012".
    void zeroRules()
    {
        TNumEdit edit;
        QCOMPARE(edit.Text(), QStringLiteral("0"));
        edit.ZeroDisp = false;
        QCOMPARE(edit.Text(), QString());
        edit.SetText(QStringLiteral("0"));
        QCOMPARE(edit.Text(), QString());
        edit.SetIntegerLength(5);
        edit.SetZeroFixed(true);
        QVERIFY(!edit.Comma());
        QVERIFY(!edit.Minus());
        edit.SetText(QStringLiteral("12"));
        QCOMPARE(edit.Text(), QStringLiteral("00012"));
    }

    void zeroTypedWithZeroFixed()
    {
        Fixture f;
        f.edit->SetIntegerLength(5);
        f.edit->SetZeroFixed(true);
        f.edit->ClearSelection();
        // A typed leading zero is dropped as usual, and the padding still yields five digits.
        f.type(QStringLiteral("012"));
        QCOMPARE(f.edit->Text(), QStringLiteral("00012"));
    }

    // SetText keeps characters while they fit: separators are skipped, decimals past three
    // dropped, and the first letter, second dot or inner minus ends the reading.
    void filteredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("raw");
        QTest::newRow("separator and four decimals") << "1,234.5678" << "1234.567";
        QTest::newRow("letter stops the reading") << "12a3" << "12";
        // Ten integer digits do not fit the default length, and the whole value is dropped.
        QTest::newRow("too many integer digits") << "1234567890" << "";
        QTest::newRow("blanks trimmed") << "  -42 " << "-42";
        QTest::newRow("minus only first") << "4-2" << "4";
        QTest::newRow("second dot stops") << "1.2.3" << "1.2";
        QTest::newRow("leading zeros") << "007.5" << "7.5";
    }

    void filteredText()
    {
        QFETCH(QString, text);
        QFETCH(QString, raw);
        TNumEdit edit;
        edit.SetText(text);
        QCOMPARE(edit.RawValue(), raw);
    }

    void replaceSelectedThenTab()
    {
        Fixture f;
        // Focus is moved away first so that focusing the edit is a real focus-in, which selects
        // the whole text.
        f.other->setFocus();
        f.edit->SetVFirst(QStringLiteral("250"));
        f.edit->setFocus();
        QVERIFY(f.edit->Selected());
        QCOMPARE(f.edit->ValueFirst, QStringLiteral("250"));
        f.type(QStringLiteral("7"));
        QCOMPARE(f.edit->RawValue(), QStringLiteral("7"));
        // Typing does not touch ValueFirst, the value to return to.
        QCOMPARE(f.edit->ValueFirst, QStringLiteral("250"));
        // Leaving without Enter drops the unconfirmed edit.
        f.other->setFocus();
        QCOMPARE(f.edit->Text(), QStringLiteral("250"));
        QVERIFY(!f.edit->ChangeValue);
    }

    void replaceSelectedThenEscape()
    {
        Fixture f;
        f.other->setFocus();
        f.edit->SetVFirst(QStringLiteral("250"));
        f.edit->setFocus();
        f.type(QStringLiteral("9."));
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QCOMPARE(f.edit->Text(), QStringLiteral("250"));
        // Esc undoes the typed "9." and restores the first value without marking a change.
        QVERIFY(!f.edit->ChangeValue);
    }

    // A value set by the program may exceed the lengths, which bind only what is typed: leaving
    // without Enter, or Esc, brings it back as it was set.
    void restoreSetValue_data()
    {
        QTest::addColumn<int>("integerLength");
        QTest::addColumn<int>("decimalLength");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("escape");
        QTest::newRow("integer too long, Tab") << 3 << 0 << "12345" << "12345" << false;
        QTest::newRow("integer too long, Esc") << 3 << 0 << "12345" << "12345" << true;
        QTest::newRow("decimals too many, Tab") << 9 << 1 << "2.75" << "2.75" << false;
        QTest::newRow("decimals too many, Esc") << 9 << 1 << "2.75" << "2.75" << true;
        QTest::newRow("negative too long, Tab") << 2 << 0 << "-1234" << "-1234" << false;
    }
    // QTEST reads the expected "text" column itself, so that column is not fetched.
    void restoreSetValue()
    {
        QFETCH(int, integerLength);
        QFETCH(int, decimalLength);
        QFETCH(QString, value);
        QFETCH(bool, escape);
        Fixture f;
        f.edit->SetIntegerLength(integerLength);
        f.edit->SetDecimalLength(decimalLength);
        f.other->setFocus();
        f.edit->SetVFirst(value);
        f.edit->setFocus();
        // The typed "1" replaces the selected value, then leaving or Esc must restore it whole,
        // even past the lengths, e.g. 12345 with an integer length of 3.
        f.type(QStringLiteral("1"));
        if (escape)
            QTest::keyClick(f.edit, Qt::Key_Escape);
        else
            f.other->setFocus();
        QTEST(f.edit->Text(), "text");
        QTEST(f.edit->ValueFirst, "text");
        QVERIFY(!f.edit->ChangeValue);
    }

    // Enter confirms: ChangeValue is set, ValueEnter takes the typed value and leaving keeps it.
    void confirmWithEnter()
    {
        Fixture f;
        f.other->setFocus();
        f.edit->SetVFirst(QStringLiteral("10"));
        f.edit->setFocus();
        f.type(QStringLiteral("33"));
        QTest::keyClick(f.edit, Qt::Key_Return);
        QVERIFY(f.edit->ChangeValue);
        QCOMPARE(f.edit->ValueEnter, QStringLiteral("33"));
        f.other->setFocus();
        QCOMPARE(f.edit->Text(), QStringLiteral("33"));
        QVERIFY(f.edit->ChangeValue);
    }

    void leaveWithoutEnterOK()
    {
        Fixture f;
        // With OnlyEnterOK off, leaving confirms the typed value as Enter would.
        f.edit->OnlyEnterOK = false;
        f.other->setFocus();
        f.edit->setFocus();
        f.type(QStringLiteral("5"));
        f.other->setFocus();
        QCOMPARE(f.edit->Text(), QStringLiteral("5"));
        QVERIFY(f.edit->ChangeValue);
    }

    // SetVFirst keeps digits, the first sign and the first dot, moves a trailing minus to the
    // front and ignores the lengths.
    void setVFirst_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "123" << "123";
        QTest::newRow("separators and a mark") << "¥1,234.50" << "1234.50";
        // The first sign is "+", and the first dot is kept, so digits 1, 2 and 3 become "1.23".
        QTest::newRow("first sign and first dot kept") << "+-1.2.3" << "1.23";
        QTest::newRow("trailing minus") << "12-" << "-12";
        // Input with no digits becomes "0".
        QTest::newRow("no digits") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("beyond fourteen digits") << "123456789012345678" << "123456789012345678";
    }

    void setVFirst()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        TNumEdit edit;
        edit.SetVFirst(value);
        QCOMPARE(edit.Text(), text);
        QCOMPARE(edit.ValueFirst, text);
        QVERIFY(!edit.ChangeValue);
        // A new value differing from the last sets ChangeValue; repeating the same value clears it
        // again.
        edit.SetVEnter(QStringLiteral("77"));
        QVERIFY(edit.ChangeValue);
        edit.SetVEnter(QStringLiteral("77"));
        QVERIFY(!edit.ChangeValue);
    }

    // Ctrl+V over a full selection replaces it with the clipboard text filtered as SetText does.
    void pasteOverSelection()
    {
        Fixture f;
        QApplication::clipboard()->setText(QStringLiteral("1,234円"));
        f.edit->SelectAll();
        QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.edit->RawValue(), QStringLiteral("1234"));
    }

    // ReadOnly refuses digits, minus and Backspace alike.
    void readOnlyRefusesKeys()
    {
        Fixture f;
        f.edit->SetText(QStringLiteral("5"));
        f.edit->ReadOnly = true;
        f.type(QStringLiteral("9-<"));
        QCOMPARE(f.edit->RawValue(), QStringLiteral("5"));
    }

    // Full-width digits and dot committed through an input method are stored as ASCII "12.5", and
    // the edit accepts input methods.
    void inputMethodDigits()
    {
        Fixture f;
        f.edit->ClearSelection();
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("１２．５"));
        QApplication::sendEvent(f.edit, &event);
        QCOMPARE(f.edit->RawValue(), QStringLiteral("12.5"));
        QVERIFY(f.edit->inputMethodQuery(Qt::ImEnabled).toBool());
    }
};

// QTEST_MAIN supplies the QApplication and clipboard the tests use.
QTEST_MAIN(TestNumEdit)
#include "test_numedit.moc"
