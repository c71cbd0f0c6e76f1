// The basic settings window as a user meets it: values loaded from and saved into a real machine
// settings file at every protection level, a stored password that cannot be read back, the sections
// by database kind, the walk along the fields with Enter and Up, and the protection test.
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "controls/numedit.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/secretlevel.h"
#include "tests/common/reportrecorder.h"
#include "workbench/fmemo.h"
#include "workbench/kihontouroku.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Drives the basic settings window through Qt Test with real mouse and key events, then checks the
// results by reading the machine settings file back with get() or by opening the window again.
// init() runs before every test function: it points the global settings path at a file in a
// temporary directory, removes that file, and restores the key file path chosen in initTestCase.
// That way a test that moves or drops the key does not affect the next one. While a ReportRecorder
// is alive it gathers the texts that tests treat as the message boxes shown. fileBytes returns an
// empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Walks up the parents past widgets with no name or a "qt_" name, such as a combo box's inner line
// edit, so the named field is reported; returns an empty string when no widget has focus.
QString focusedName()
{
    QWidget *w = QApplication::focusWidget();
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

bool isHex(const QString &text)
{
    // Built once. The anchors and "+" require the whole text to be hex digits, so an empty string
    // does not match.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
    return hex.match(text).hasMatch();
}

} // namespace

// One temporary directory serves the whole run; every test writes its own settings file inside it.
class TestKihon : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    // Path of the key file inside the temporary directory, set once and reinstated before each
    // test.
    QString m_key;

    // Reads the global on every call, so it follows the path that init() assigns.
    QString ini() const { return GVemraComWrk_Init_File_ID; }
    // The "-missing-" default tells an absent key apart from a key that is present but empty,
    // which the empty-password check relies on.
    QString get(const QString &section, const QString &key) const { return Zu_GetIni(ini(), section, key, QStringLiteral("-missing-")); }
    // A failed write is recorded as a test failure, but QVERIFY only returns from this helper; the
    // caller keeps running.
    void put(const QString &section, const QString &key, const QString &value) { QVERIFY(Zu_PutIni(ini(), section, key, value)); }

    static std::unique_ptr<TFormKihon> open()
    {
        auto window = std::make_unique<TFormKihon>();
        window->show();
        window->activateWindow();
        // QVERIFY expands to a bare return, which cannot appear in a function returning a pointer,
        // so it is wrapped in a void lambda. The window is still returned if activation fails.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        return window;
    }

    template <typename T>
    static T *find(TFormKihon *window, const char *name)
    {
        auto *widget = window->findChild<T *>(QLatin1String(name));
        // Same lambda trick; when the child is not found, the failure is recorded under that name
        // and null is returned.
        [&] { QVERIFY2(widget, name); }();
        return widget;
    }

    static void click(TFormKihon *window, const char *name) { find<QToolButton>(window, name)->click(); }
    // Panel 1 of the status bar is the error line; panel 0 holds guidance such as a field's
    // tooltip.
    static QString errorLine(TFormKihon *window) { return window->StatusBarGuid->PanelText(1); }

    // Types a code into a code field and confirms it with Enter, as a user does.
    static void enterCode(TNumEdit *field, const QString &code)
    {
        // The click gives the field focus first, so the typed digits and Enter reach it.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Replaces a plain field's text: its whole text is selected on entering, and what is typed or
    // pasted (Japanese comes by the clipboard: the password field takes no input method) replaces it.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        if (text.isEmpty()) {
            // Delete removes the selected text, leaving the field empty.
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            // This replaces the system clipboard's contents for the rest of the run.
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
    }

    static void typeKind(TFormKihon *window, const QString &kind)
    {
        // Edits the editable combo box's line edit without pressing Enter, so any text can be
        // given as the kind, not only a list entry.
        QComboBox *box = window->ComboBoxDBType;
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), kind);
    }

    static void closeWithF9(TFormKihon *window)
    {
        // F9 goes to whichever widget has focus, as a user's key press would; the check expects
        // the window to close itself, saving on the way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QVERIFY(!window->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_key = m_work.filePath(QStringLiteral("config/secret.key"));
        SetSecretKeyFile(m_key);
    }

    void init()
    {
        // Each test gets a fresh path named after the host in an ENV folder.
        GVemraComWrk_Init_File_ID = m_work.filePath(QStringLiteral("ENV/Dummytesthost.ini"));
        // With no file, the window opens on its defaults unless the test writes values first with
        // put().
        QFile::remove(ini());
        // Undoes any key path a previous test redirected.
        SetSecretKeyFile(m_key);
    }

    void passwordRoundTripAtEachLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("password");
        // Each level 0, 1 and 2 gets two rows: an ASCII password holding the settings file's
        // special characters ";", "=", brackets and a blank, and a Japanese one mixing full-width
        // and half-width characters.
        for (const char *level : {"0", "1", "2"}) {
            QTest::addRow("level %s, ASCII", level) << QString::fromLatin1(level) << QStringLiteral("Tiger;=[x] 9");
            QTest::addRow("level %s, Japanese", level) << QString::fromLatin1(level) << QStringLiteral("パス漢字ﾊﾟｽ表ソ１");
        }
    }
    void passwordRoundTripAtEachLevel()
    {
        QFETCH(QString, level);
        QFETCH(QString, password);
        // Created before the window, so it covers boxes shown both while loading and while
        // closing.
        ReportRecorder boxes;
        {
            // The inner block destroys the window before the file is read.
            auto window = open();
            // A code typed into the number field selects the combo row with the same index, for
            // example "2" selects row 2.
            enterCode(window->NumEditSecretLevel, level);
            QCOMPARE(window->KComboBoxSecretLevel->currentIndex(), level.toInt());
            // The kind decides the section: "ORACLE" stores the password under "ORACLE1".
            typeKind(window.get(), QStringLiteral("ORACLE"));
            typeInto(window->EditPassword, password);
            closeWithF9(window.get());
        }
        QCOMPARE(get(QStringLiteral("ALL"), QStringLiteral("SecretLevel")), level);
        const QString stored = get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"));
        // Level 0 stores the text as typed. Levels 1 and 2 must not show even its first three
        // characters, and level 2 must be hex.
        if (level == QLatin1String("0"))
            QCOMPARE(stored, password);
        else
            QVERIFY2(!stored.contains(password.left(3)), qPrintable(stored));
        if (level == QLatin1String("2"))
            QVERIFY2(isHex(stored), qPrintable(stored));

        // Reopening must decode the stored form back to the typed text, with no error line and no
        // box.
        auto again = open();
        QCOMPARE(again->EditPassword->text(), password);
        QCOMPARE(again->NumEditSecretLevel->Text(), level);
        QCOMPARE(errorLine(again.get()), QString());
        QVERIFY(boxes.texts().isEmpty());
    }

    void emptyPasswordAtLevelTwoStaysEmpty()
    {
        // The file is prepared directly at level 2 with "pw" encoded, so the window has to decrypt
        // it on opening.
        put(QStringLiteral("ALL"), QStringLiteral("SecretLevel"), QStringLiteral("2"));
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        QString error;
        put(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), EncodeSecretValue(QStringLiteral("2"), QStringLiteral("pw"), error));
        auto window = open();
        QCOMPARE(window->EditPassword->text(), QStringLiteral("pw"));
        typeInto(window->EditPassword, QString());
        closeWithF9(window.get());
        // The cleared password is stored as an empty value, not as an encoding of empty text. The
        // empty result also shows the key is still present, since get() would otherwise return
        // "-missing-".
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD")), QString());
    }

    void changingTheLevelRewritesTheStoredForm_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each level appears once as the source and once as the target.
        QTest::newRow("0 to 1") << "0" << "1";
        QTest::newRow("1 to 2") << "1" << "2";
        QTest::newRow("2 to 0") << "2" << "0";
    }
    void changingTheLevelRewritesTheStoredForm()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString password = QStringLiteral("tiger秘");
        QString error;
        const QString before = EncodeSecretValue(from, password, error);
        put(QStringLiteral("ALL"), QStringLiteral("SecretLevel"), from);
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        put(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), before);
        {
            auto window = open();
            QCOMPARE(window->EditPassword->text(), password);
            // Only the level changes. On saving, the untouched password must be rewritten in the
            // new form: it differs from before and decodes at the new level.
            enterCode(window->NumEditSecretLevel, to);
            closeWithF9(window.get());
        }
        QCOMPARE(get(QStringLiteral("ALL"), QStringLiteral("SecretLevel")), to);
        const QString after = get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"));
        QVERIFY(after != before);
        QCOMPARE(DecodeSecretValue(to, after, error), password);
        auto again = open();
        QCOMPARE(again->EditPassword->text(), password);
    }

    // Closing without a change leaves the file untouched; a level-2 password is not encrypted anew.
    void closingUnchangedWritesNothing()
    {
        // Level 2 is set first, so the window's first save encrypts "pw".
        put(QStringLiteral("ALL"), QStringLiteral("SecretLevel"), QStringLiteral("2"));
        {
            auto window = open();
            typeKind(window.get(), QStringLiteral("MSSQL2005"));
            typeInto(window->EditPassword, QStringLiteral("pw"));
            closeWithF9(window.get());
        }
        const QByteArray written = fileBytes(ini());
        QFile file(ini());
        // Moving the modification time back a day makes any rewrite show up, even one that writes
        // identical bytes. The file is opened for writing only so its time can be set.
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        auto window = open();
        QCOMPARE(window->EditPassword->text(), QStringLiteral("pw"));
        // The close button, unlike F9, is expected here to leave the unchanged file alone.
        click(window.get(), "SpeedButtonClose");
        QCOMPARE(fileBytes(ini()), written);
        QCOMPARE(QFileInfo(ini()).lastModified(), old);
    }

    void unreadablePasswordIsKeptUntilChanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dropKey");
        QString error;
        const QString good = EncodeSecretValue(QStringLiteral("2"), QStringLiteral("secret"), error);
        QString flipped = good;
        // Swaps the character at index 30 between 'a' and 'b'; for example, an 'a' becomes 'b'.
        // The result is still hex but no longer the encoding that was written.
        flipped[30] = flipped[30] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
        QTest::newRow("not cipher text") << QStringLiteral("tiger") << false;
        QTest::newRow("one digit changed") << flipped << false;
        // A valid encoding whose key file path is then pointed at a directory that does not exist.
        QTest::newRow("key file gone") << good << true;
    }
    void unreadablePasswordIsKeptUntilChanged()
    {
        QFETCH(QString, stored);
        QFETCH(bool, dropKey);
        // The key is redirected before anything is written, so the window meets the missing key on
        // opening.
        if (dropKey)
            SetSecretKeyFile(m_work.filePath(QStringLiteral("gone/secret.key")));
        put(QStringLiteral("ALL"), QStringLiteral("SecretLevel"), QStringLiteral("2"));
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        put(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), stored);
        ReportRecorder boxes;
        {
            auto window = open();
            // An unreadable password shows as an empty field with an "*E:" error line. When the
            // key is missing, the message also names the key path.
            QCOMPARE(window->EditPassword->text(), QString());
            QVERIFY2(errorLine(window.get()).startsWith(QStringLiteral("*E:")), qPrintable(errorLine(window.get())));
            if (dropKey)
                QVERIFY2(errorLine(window.get()).contains(SecretKeyFile()), qPrintable(errorLine(window.get())));
            // Other values may change; the password stays as stored.
            typeInto(window->EditUserID, QStringLiteral("scott"));
            closeWithF9(window.get());
        }
        QVERIFY(boxes.texts().isEmpty());
        // The stored value must come back exactly as written, even though another field in the
        // same section was changed and saved.
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD")), stored);
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("UserName")), QStringLiteral("scott"));
        // The window must not create a key file at the missing path.
        QVERIFY(!dropKey || !QFile::exists(SecretKeyFile()));

        // Typed again, it is stored anew.
        SetSecretKeyFile(m_key);
        {
            auto window = open();
            typeInto(window->EditPassword, QStringLiteral("new秘"));
            closeWithF9(window.get());
        }
        QString error;
        // With the key restored, a newly typed password replaces the unreadable one and decodes
        // normally.
        QCOMPARE(DecodeSecretValue(QStringLiteral("2"), get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD")), error),
                 QStringLiteral("new秘"));
    }

    // Without a key the new level cannot be stored: the user is told, and level and password stay
    // in the file as they were, still a pair.
    void levelTwoWithoutAKeyKeepsTheFile()
    {
        // An ordinary file named "plain" is created and the key path is put beneath it, so no
        // directory, and so no key, can be made there.
        QFile plain(m_work.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SetSecretKeyFile(m_work.filePath(QStringLiteral("plain/ledgrin/secret.key")));
        // No level is written beforehand; the checks expect "0" afterwards, the level the window
        // started from.
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        put(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), QStringLiteral("tiger"));
        ReportRecorder boxes;
        {
            auto window = open();
            enterCode(window->NumEditSecretLevel, QStringLiteral("2"));
            closeWithF9(window.get());
        }
        // Exactly one box is expected, and it must be an "*E:" error.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts()[0].startsWith(QStringLiteral("*E:")), qPrintable(boxes.texts()[0]));
        QCOMPARE(get(QStringLiteral("ALL"), QStringLiteral("SecretLevel")), QStringLiteral("0"));
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD")), QStringLiteral("tiger"));
    }

    // A password that level "1" cannot carry is refused with a box, not stored as another one: the
    // file keeps the level and the password it had.
    void levelOneRefusesAPasswordItCannotCarry()
    {
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        put(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD"), QStringLiteral("tiger"));
        ReportRecorder boxes;
        {
            auto window = open();
            enterCode(window->NumEditSecretLevel, QStringLiteral("1"));
            // Characters with umlauts, which level 1 is expected to refuse.
            typeInto(window->EditPassword, QStringLiteral("pässwörd"));
            closeWithF9(window.get());
        }
        QCOMPARE(boxes.texts().size(), 1);
        // The box must name level 1.
        QVERIFY2(boxes.texts()[0].contains(QStringLiteral("レベル1")), qPrintable(boxes.texts()[0]));
        QCOMPARE(get(QStringLiteral("ALL"), QStringLiteral("SecretLevel")), QStringLiteral("0"));
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("PASSWORD")), QStringLiteral("tiger"));
    }

    void sectionFollowsTheKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("section");
        // The section is the kind text with "1" appended as it stands, for example "MSSQL2005"
        // gives "MSSQL20051"; blanks and semicolons are kept.
        QTest::newRow("ORACLE") << "ORACLE" << "ORACLE1";
        QTest::newRow("MSSQL2005") << "MSSQL2005" << "MSSQL20051";
        QTest::newRow("typed, with blanks and a semicolon") << "Postgre Sql;x" << "Postgre Sql;x1";
    }
    void sectionFollowsTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, section);
        {
            auto window = open();
            // Code "1" must select row 1 of the use combo box, which the reopened window is
            // checked for.
            enterCode(window->NumEditDBUse, QStringLiteral("1"));
            typeKind(window.get(), kind);
            // The database value holds ";" and "=" to show it is written and read back verbatim.
            typeInto(window->EditDBID, QStringLiteral("orcl;x=y"));
            typeInto(window->EditUserID, QStringLiteral("Scott"));
            closeWithF9(window.get());
        }
        QCOMPARE(get(QStringLiteral("DB"), QStringLiteral("DBUSE")), QStringLiteral("1"));
        QCOMPARE(get(QStringLiteral("DB"), QStringLiteral("DBTYPE1")), kind);
        QCOMPARE(get(section, QStringLiteral("DATABASE")), QStringLiteral("orcl;x=y"));
        QCOMPARE(get(section, QStringLiteral("UserName")), QStringLiteral("Scott"));
        auto again = open();
        QCOMPARE(again->ComboBoxDBType->currentText(), kind);
        QCOMPARE(again->EditDBID->text(), QStringLiteral("orcl;x=y"));
        QCOMPARE(again->KComboBoxDBUse->currentIndex(), 1);
    }

    void emptyProviderShowsTheDefault_data()
    {
        // Covers the key being absent and the key being present but empty; both must show the
        // default.
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }
    void emptyProviderShowsTheDefault()
    {
        QFETCH(bool, present);
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        if (present)
            put(QStringLiteral("ORACLE1"), QStringLiteral("Provider"), QString());
        {
            auto window = open();
            QCOMPARE(window->EditProvider->text(), QStringLiteral("MSDAORA.1"));
            click(window.get(), "SpeedButtonClose");
        }
        // The default filled into the field differs from the file, so closing with the close
        // button writes it.
        QCOMPARE(get(QStringLiteral("ORACLE1"), QStringLiteral("Provider")), QStringLiteral("MSDAORA.1"));
    }

    void enterAndUpWalkTheFields()
    {
        ReportRecorder boxes;
        auto window = open();
        // On opening, focus starts in the use field.
        QCOMPARE(focusedName(), QStringLiteral("NumEditDBUse"));
        // A code typed and left with Enter is kept, and its combo box shows its row.
        QTest::keyClicks(window->NumEditDBUse, QStringLiteral("1"));
        // Enter moves forward through this list and wraps from the level field back to the use
        // field.
        const QStringList order = {"ComboBoxDBType", "EditDBID", "EditProvider", "EditUserID", "EditPassword",
                                   "EditFaxOkuriFileID", "NumEditSecretLevel", "NumEditDBUse"};
        for (const QString &next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focusedName(), next);
            if (next == QLatin1String("EditDBID"))
                QCOMPARE(window->StatusBarGuid->PanelText(0), window->EditDBID->toolTip());
        }
        QCOMPARE(window->NumEditDBUse->Text(), QStringLiteral("1"));
        QCOMPARE(window->KComboBoxDBUse->currentText(), QStringLiteral("使　用"));
        // A code with no row is not taken.
        QTest::keyClicks(window->NumEditDBUse, QStringLiteral("7"));
        QTest::keyClick(window->NumEditDBUse, Qt::Key_Return);
        // The field keeps the last accepted code.
        QCOMPARE(window->NumEditDBUse->Text(), QStringLiteral("1"));

        // Up walks back and stops at the first field; the kind box does not take the key itself.
        window->ComboBoxDBType->setCurrentIndex(1);
        QTest::mouseClick(window->EditDBID, Qt::LeftButton);
        // The repeated last entry checks that Up in the level field keeps focus there.
        for (const char *previous : {"ComboBoxDBType", "NumEditDBUse", "NumEditSecretLevel", "NumEditSecretLevel"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(focusedName(), QString::fromLatin1(previous));
        }
        QCOMPARE(window->ComboBoxDBType->currentIndex(), 1);
        // Enter clears the error line; in a memo it starts a new line.
        window->StatusBarGuid->SetPanelText(1, QStringLiteral("*E:old"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(errorLine(window.get()), QString());
        // The click goes to the viewport, the part of a plain text edit that takes mouse input.
        QTest::mouseClick(window->Memo1->viewport(), Qt::LeftButton);
        QTest::keyClicks(window->Memo1, QStringLiteral("a"));
        QTest::keyClick(window->Memo1, Qt::Key_Return);
        QTest::keyClicks(window->Memo1, QStringLiteral("b"));
        // Enter in the memo inserts a newline instead of moving focus.
        QCOMPARE(window->Memo1->toPlainText(), QStringLiteral("a\nb"));
        // On failure, the message shows every box text, one per line.
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    }

    void protectionTest()
    {
        auto window = open();
        // Three lines, the middle one empty, the last mixing Japanese and a blank.
        window->Memo1->setPlainText(QStringLiteral("abc\n\n秘密 pw"));
        // The encrypt button fills Memo2 with one line per input line and Memo3 with the decrypted
        // result.
        click(window.get(), "SpeedButton2");
        const QStringList cipher = window->Memo2->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(cipher.size(), 3);
        // The empty input line also produces a non-empty hex line, since isHex rejects empty text.
        for (const QString &line : cipher)
            QVERIFY2(isHex(line), qPrintable(line));
        QCOMPARE(window->Memo3->toPlainText(), QStringLiteral("abc\n\n秘密 pw"));
        QCOMPARE(errorLine(window.get()), QString());

        // Decrypting: an empty line is an empty text; a line that is no cipher text stops there.
        window->Memo2->setPlainText(cipher[0] + QStringLiteral("\n\n") + cipher[2] + QStringLiteral("\nnot cipher\n") + cipher[0]);
        click(window.get(), "SpeedButton3");
        QCOMPARE(window->Memo3->toPlainText(), QStringLiteral("abc\n\n秘密 pw"));
        // The error names the fourth line.
        QVERIFY2(errorLine(window.get()).contains(QStringLiteral("4行目")), qPrintable(errorLine(window.get())));
    }

    void shownFromTheWorkbenchMenu()
    {
        GComWrkPATH = m_work.path();
        TFormMemo memo;
        TFormKihon window;
        bool modal = false;
        // Closes the window once its modal loop runs (showing it processes events before that).
        std::function<void()> closeWhenModal = [&] {
            // At loop level 0 no event loop runs yet, so the callback schedules itself again. Once
            // the modal loop runs, it records whether this window is the active modal one and
            // closes it.
            if (QThread::currentThread()->loopLevel() == 0)
                return QTimer::singleShot(0, &window, closeWhenModal);
            modal = QApplication::activeModalWidget() == &window;
            window.close();
        };
        QTimer::singleShot(0, &window, closeWhenModal);
        // The menu action is expected to show this window modally and return only after the
        // callback closes it.
        memo.findChild<QAction *>(QStringLiteral("N3"))->trigger();
        QVERIFY(modal);
        // Closing from the menu's showing saved the values.
        QCOMPARE(get(QStringLiteral("ALL"), QStringLiteral("SecretLevel")), QStringLiteral("0"));
    }

    void reloadTitleAndF6()
    {
        put(QStringLiteral("DB"), QStringLiteral("DBTYPE1"), QStringLiteral("ORACLE"));
        put(QStringLiteral("ORACLE1"), QStringLiteral("DATABASE"), QStringLiteral("orcl"));
        auto window = open();
        // Opening sets the application display name to the window's title.
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("基本情報登録"));
        typeInto(window->EditDBID, QStringLiteral("changed"));
        // The clear button reloads the values from the file, discarding the typed change.
        click(window.get(), "SpeedButtonKensakuClear");
        QCOMPARE(window->EditDBID->text(), QStringLiteral("orcl"));
        // F6 shows the window anew: the focus goes back to the use field.
        QTest::keyClick(window->EditDBID, Qt::Key_F6);
        QCOMPARE(focusedName(), QStringLiteral("NumEditDBUse"));
        window->close();
        // Closing leaves the display name as the window set it.
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("基本情報登録"));
    }
};

// Creates the application object and runs the private slots in declaration order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKihon)
#include "test_kihon.moc"
