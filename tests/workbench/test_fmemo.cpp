/*
 * Tests the memo window TFormMemo by driving its buttons, keys, dialogs and the files it writes
 * under the working folder's ENV directory. init builds a fresh window for each test after
 * emptying ENV, and cleanup destroys it and checks that the global FormMemo pointer was cleared.
 * The tests share global state (working path, user name, environment flag, clock, database type),
 * so each test sets what it needs and puts back what later tests rely on. Modal file dialogs are
 * answered from a timer by answerFileDialog, and message boxes are answered and recorded by
 * ReportRecorder.
 */
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/finddialog.h"
#include "controls/numedit.h"
#include "tests/common/reportrecorder.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open records a test failure through QVERIFY, which returns from this helper only.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers the next file dialog with `path` (empty: cancels it) and notes the dialog's name. The name is
// typed as a user would; the dialog's folder model loads in the background and may reject an early
// answer, which is then given again.
void answerFileDialog(const QString &path, QString *seen)
{
    // Polls every 20 ms until a file dialog is the active modal widget, so the answer can be
    // queued before the code that opens the dialog runs.
    QTimer::singleShot(20, [path, seen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return answerFileDialog(path, seen);
        *seen = dialog->objectName();
        if (path.isEmpty())
            return dialog->reject();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the name
        // Still visible means the dialog refused the name, so the same answer is scheduled again.
        if (dialog->isVisible())
            answerFileDialog(path, seen);
    });
}

} // namespace

class TestFMemo : public QObject {
    Q_OBJECT

private:
    // Serves as the working path; window settings and page files go into its ENV subfolder.
    QTemporaryDir work;
    // Held by pointer so cleanup can destroy the window and then check the global FormMemo.
    std::unique_ptr<TFormMemo> memo;

    // An empty name gives the ENV folder itself.
    QString envFile(const QString &name) const { return work.filePath(QStringLiteral("ENV/") + name); }
    void click(const QString &name) { memo->findChild<QToolButton *>(name)->click(); }
    QString page(int n) const { return memo->StoredPages[size_t(n)]->toPlainText(); }

private slots:
    void initTestCase()
    {
        GComWrkPATH = work.path();
        GComWrkUserName.clear();
        GComWrkZuEnv = 0;
        QVERIFY(QDir().mkpath(envFile(QString())));
    }

    void init()
    {
        // Empties ENV so that page files from an earlier test neither reach LoadMemo nor change
        // the file count in closingSavesPagesOnlyWhenAsked.
        QDir(envFile(QString())).removeRecursively();
        QDir().mkpath(envFile(QString()));
        memo = std::make_unique<TFormMemo>();
    }

    void cleanup()
    {
        memo.reset();
        // Destroying the window must reset the global window pointer to null.
        QCOMPARE(FormMemo, nullptr);
        GComWrkUserName.clear();
    }

    void pagesLoadedPerUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("prefix");
        // With a user name the page files are prefixed by the name and an underscore; without one
        // they start with "Memo".
        QTest::newRow("user") << QStringLiteral("TANAKA") << QStringLiteral("TANAKA_Memo");
        QTest::newRow("no user") << QString() << QStringLiteral("Memo");
    }
    void pagesLoadedPerUser()
    {
        QFETCH(QString, user);
        QFETCH(QString, prefix);
        GComWrkUserName = user;
        // Files 0, 3 and 11 exist; a user's files are not another user's.
        writeBytes(envFile(prefix + QStringLiteral("0.ini")), CodePage932Encode(QStringLiteral("SELECT 社員\r\nFROM T\r\n")));
        // Only the last line break is dropped: "page 3\r\n\r\n" reads back as "page 3\n".
        writeBytes(envFile(prefix + QStringLiteral("3.ini")), "page 3\r\n\r\n");
        writeBytes(envFile(prefix + QStringLiteral("11.ini")), "select 11\r\n");
        writeBytes(envFile(QStringLiteral("OTHER_Memo5.ini")), "other\r\n");
        // Pages start as "old", so pages 5 and 10, which have no file, show that LoadMemo clears a
        // page whose file is missing.
        for (int n = 0; n <= 10; ++n)
            memo->StoredPages[size_t(n)]->setPlainText(QStringLiteral("old"));
        memo->EditFID->setText(QStringLiteral("x.sql"));
        memo->LoadMemo();
        QCOMPARE(page(0), QStringLiteral("SELECT 社員\nFROM T"));
        QCOMPARE(page(3), QStringLiteral("page 3\n"));
        QCOMPARE(page(5), QString());
        QCOMPARE(page(10), QString());
        // File 11 fills the statement page rather than a stored page, and LoadMemo clears the file
        // name field.
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("select 11"));
        QCOMPARE(memo->EditFID->text(), QString());

        // Without file 11 the statement page keeps its text.
        QVERIFY(QFile::remove(envFile(prefix + QStringLiteral("11.ini"))));
        memo->RichEdit1->setPlainText(QStringLiteral("kept"));
        memo->LoadMemo();
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("kept"));
    }

    void closingSavesPagesOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("debug");
        QTest::addColumn<int>("zuEnv");
        QTest::addColumn<bool>("saved");
        // Pages are saved on close when Memo.ini has DEBUG=YES or the environment flag is
        // non-zero. The font size is saved in every case.
        QTest::newRow("DEBUG NO") << QStringLiteral("NO") << 0 << false;
        QTest::newRow("DEBUG YES") << QStringLiteral("YES") << 0 << true;
        QTest::newRow("per-user environment") << QStringLiteral("NO") << 1 << true;
    }
    void closingSavesPagesOnlyWhenAsked()
    {
        QFETCH(QString, debug);
        QFETCH(int, zuEnv);
        QFETCH(bool, saved);
        GComWrkUserName = QStringLiteral("TANAKA");
        // Set only for the close, then put back to 0 right after, so later tests do not see it.
        GComWrkZuEnv = std::uint8_t(zuEnv);
        // Memo.ini has no user prefix; only the page files do.
        Zu_PutIni(envFile(QStringLiteral("Memo.ini")), QStringLiteral("ALL"), QStringLiteral("DEBUG"), debug);
        memo->RichEdit1->setPlainText(QStringLiteral("SELECT *\nFROM 社員"));
        memo->StoredPages[0]->setPlainText(QStringLiteral("zero"));
        memo->StoredPages[10]->setPlainText(QStringLiteral("ten"));
        memo->NumEditFontSize->SetText(QStringLiteral("12"));
        // Shown and then closed so that the window's close handling runs.
        memo->show();
        memo->close();
        GComWrkZuEnv = 0;

        QCOMPARE(Zu_GetIni(envFile(QStringLiteral("Memo.ini")), QStringLiteral("EDIT"), QStringLiteral("FONTSIZE"), QString()),
                 QStringLiteral("12"));
        // The pattern matches Memo.ini and the page files: 13 means Memo.ini plus pages 0 to 11.
        const QStringList pages = QDir(envFile(QString())).entryList({QStringLiteral("*Memo*.ini")}, QDir::Files);
        QCOMPARE(pages.size(), saved ? 13 : 1); // twelve page files beside Memo.ini
        if (!saved)
            return;
        QCOMPARE(fileBytes(envFile(QStringLiteral("TANAKA_Memo11.ini"))),
                 CodePage932Encode(QStringLiteral("SELECT *\r\nFROM 社員\r\n")));
        QCOMPARE(fileBytes(envFile(QStringLiteral("TANAKA_Memo0.ini"))), QByteArray("zero\r\n"));
        QCOMPARE(fileBytes(envFile(QStringLiteral("TANAKA_Memo10.ini"))), QByteArray("ten\r\n"));
        // Page 5 was left empty, so its file is empty or absent.
        QCOMPARE(fileBytes(envFile(QStringLiteral("TANAKA_Memo5.ini"))), QByteArray());
        // A fresh window reads back what was saved.
        TFormMemo again;
        // Building the window loads the saved pages and font size on its own, without a LoadMemo
        // call.
        QCOMPARE(again.RichEdit1->toPlainText(), QStringLiteral("SELECT *\nFROM 社員"));
        QCOMPARE(again.StoredPages[10]->toPlainText(), QStringLiteral("ten"));
        QCOMPARE(again.NumEditFontSize->Text(), QStringLiteral("12"));
    }

    // Both sides colour SQL, and a comment opened on one line colours the next until it closes.
    void bothSidesColourSql_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::newRow("statement page") << "RichEdit1";
        QTest::newRow("B side") << "Memo1B";
    }

    void bothSidesColourSql()
    {
        QFETCH(QString, editor);
        auto *page = memo->findChild<QPlainTextEdit *>(editor);
        page->setPlainText(QStringLiteral("SELECT 1 /* open\nSELECT 2\n*/ SELECT 3"));
        // True when the line's first format range starts at column 0 and is bold, that is, when
        // the line's leading SELECT was coloured as a keyword.
        auto boldAt = [page](int line) {
            const QList<QTextLayout::FormatRange> ranges = page->document()->findBlockByNumber(line).layout()->formats();
            return !ranges.isEmpty() && ranges.first().start == 0 && ranges.first().format.fontWeight() == QFont::Bold;
        };
        QVERIFY(boldAt(0));
        QVERIFY(!boldAt(1));
        QTextCursor cursor(page->document()->findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral(" */"));
        QVERIFY(boldAt(1));
    }

    void historyKeepsTenDistinctStatements()
    {
        for (int n = 1; n <= 10; ++n)
            memo->StoredPages[size_t(n)]->setPlainText(QStringLiteral("p%1").arg(n));
        // Saving a statement that is already in the history ("p3") leaves pages 1 to 10 in the
        // same order.
        memo->RichEdit1->setPlainText(QStringLiteral("p3"));
        click(QStringLiteral("SpeedButtonSave"));
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(page(n), QStringLiteral("p%1").arg(n));

        // A new statement goes to page 1 and the others move down one place: p1 moves to page 2,
        // p9 moves to page 10, and p10 drops out.
        memo->RichEdit1->setPlainText(QStringLiteral("new"));
        click(QStringLiteral("SpeedButtonSave"));
        QCOMPARE(page(1), QStringLiteral("new"));
        QCOMPARE(page(2), QStringLiteral("p1"));
        QCOMPARE(page(10), QStringLiteral("p9"));

        // Loads stored page 2 back into the statement page.
        click(QStringLiteral("SpeedButton02"));
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("p1"));
        // The B side keeps a history of its own.
        memo->Memo1B->setPlainText(QStringLiteral("b"));
        click(QStringLiteral("SpeedButtonSaveB"));
        QCOMPARE(memo->StoredPagesB[1]->toPlainText(), QStringLiteral("b"));
        QCOMPARE(page(1), QStringLiteral("new"));
        // Swaps the statement page and the B side: each takes the other's text.
        click(QStringLiteral("SpeedButtonChg"));
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("b"));
        QCOMPARE(memo->Memo1B->toPlainText(), QStringLiteral("p1"));
    }

    void findSelectsTheHit()
    {
        ReportRecorder reported;
        memo->show();
        // Line ends are made LF only, so each break counts as one character. "select *\n" is 9
        // characters, so "from" starts at 9. "from a\n" adds 7, giving 16, and "WHERE x IN (" adds
        // 12, giving SELECT at 28. "SELECT y " adds 9, giving FROM at 37.
        memo->RichEdit1->setPlainText(QStringLiteral("select *\r\nfrom a\nWHERE x IN (SELECT y FROM b)").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        memo->findChild<QAction *>(QStringLiteral("Find1"))->trigger();
        auto *dialog = memo->findChild<TFindDialog *>(QStringLiteral("FindDialog1"));
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("FROM"));
        auto *find = dialog->findChild<QPushButton *>(QStringLiteral("ButtonFind"));
        find->click();
        // Without match case, "FROM" finds the lower-case "from".
        QCOMPARE(memo->RichEdit1->textCursor().selectedText(), QStringLiteral("from"));
        QCOMPARE(memo->RichEdit1->textCursor().selectionStart(), 9);
        // F3 in the page goes on to the next hit.
        QTest::keyClick(memo->RichEdit1, Qt::Key_F3);
        QCOMPARE(memo->RichEdit1->textCursor().selectedText(), QStringLiteral("FROM"));
        QCOMPARE(memo->RichEdit1->textCursor().selectionStart(), 37);
        // A third F3 finds nothing more and reports the search text once.
        QTest::keyClick(memo->RichEdit1, Qt::Key_F3);
        QCOMPARE(reported.texts(), QStringList{QStringLiteral("見つかりません(FROM)")});

        // With match case only the exact spelling counts; a new search starts at the top again.
        dialog->findChild<QCheckBox *>(QStringLiteral("MatchCase"))->setChecked(true);
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("SELECT"));
        // Ctrl+F starts over from the top. With match case, the lower-case "select" at 0 is
        // skipped and the search stops at SELECT at 28.
        QTest::keyClick(memo->RichEdit1, Qt::Key_F, Qt::ControlModifier);
        find->click();
        QCOMPARE(memo->RichEdit1->textCursor().selectionStart(), 28);
    }

    void escapeTakesTheDialogsAlong_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::newRow("find") << QStringLiteral("FindDialog1") << int(Qt::Key_F);
        QTest::newRow("replace") << QStringLiteral("ReplaceDialog1") << int(Qt::Key_R);
    }
    void escapeTakesTheDialogsAlong()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        memo->show();
        // Waits until the window is on screen before keys are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
        QTest::keyClick(memo->RichEdit1, Qt::Key(key), Qt::ControlModifier);
        auto *opened = memo->findChild<TFindDialog *>(dialog);
        QVERIFY(opened->isVisible());
        QTest::keyClick(memo->RichEdit1, Qt::Key_Escape);
        QVERIFY(!memo->isVisible());
        QVERIFY(!opened->isVisible());
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caretAfter");
        const QString emp = QStringLiteral("emp"), staff = QStringLiteral("staff");
        // The caret at 1 is inside the first "emp", so that one is skipped. "EMP" at 4 matches
        // without case, and the caret ends after "staff": 4 + 5 = 9.
        QTest::newRow("first after the caret") << QStringLiteral("emp\nEMP emp") << 1 << emp << staff
                                               << QStringLiteral("ButtonReplace") << QStringLiteral("emp\nstaff emp") << 9;
        // Both hits after the caret are replaced; the caret ends at the end of the 15-character
        // result.
        QTest::newRow("all after the caret") << QStringLiteral("emp\nEMP emp") << 1 << emp << staff
                                             << QStringLiteral("ButtonReplaceAll") << QStringLiteral("emp\nstaff staff") << 15;
        // Replacement text that contains the search text is not searched again: "a a" becomes "aa
        // aa", with the caret after it at 5.
        QTest::newRow("replacement holding the text") << QStringLiteral("a a") << 0 << QStringLiteral("a") << QStringLiteral("aa")
                                                      << QStringLiteral("ButtonReplaceAll") << QStringLiteral("aa aa") << 5;
        // No hit after the caret: the text is unchanged and the caret stays at 1.
        QTest::newRow("nothing found") << emp << 1 << emp << staff << QStringLiteral("ButtonReplaceAll") << emp << 1;
    }
    void replace()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(QString, button);
        QFETCH(QString, result);
        QFETCH(int, caretAfter);
        memo->RichEdit1->setPlainText(text);
        QTextCursor cursor = memo->RichEdit1->textCursor();
        cursor.setPosition(caret);
        memo->RichEdit1->setTextCursor(cursor);
        // Ctrl+R opens the replace dialog for the statement page.
        QTest::keyClick(memo->RichEdit1, Qt::Key_R, Qt::ControlModifier);
        auto *dialog = memo->findChild<TFindDialog *>(QStringLiteral("ReplaceDialog1"));
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(find);
        dialog->findChild<QLineEdit *>(QStringLiteral("ReplaceText"))->setText(with);
        dialog->findChild<QPushButton *>(button)->click();
        QCOMPARE(memo->RichEdit1->toPlainText(), result);
        QCOMPARE(memo->RichEdit1->textCursor().position(), caretAfter);
        // One undo takes the whole replacement back.
        QTest::keyClick(memo->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->RichEdit1->toPlainText(), text);
    }

    void readsSqlFilesInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString sql = QStringLiteral("SELECT 氏名 FROM 社員\r\n-- ｶﾅ\r\n");
        // The same text with kanji and half-width katakana, stored as UTF-8 with and without a
        // BOM, as code page 932, and as UTF-16LE with a BOM; every form must read back the same.
        QTest::newRow("UTF-8 without mark") << sql.toUtf8();
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + sql.toUtf8();
        QTest::newRow("code page 932") << CodePage932Encode(sql);
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 with mark") << QByteArray(utf16.encode(sql));
    }
    void readsSqlFilesInEitherEncoding()
    {
        QFETCH(QByteArray, bytes);
        const QString path = work.filePath(QStringLiteral("query.sql"));
        writeBytes(path, bytes);
        memo->RichEdit1->setPlainText(QStringLiteral("before"));
        QString seen;
        // Queued before the trigger, because the open dialog runs modally and blocks until
        // answered.
        answerFileDialog(path, &seen);
        memo->findChild<QAction *>(QStringLiteral("Read1"))->trigger();
        QCOMPARE(seen, QStringLiteral("OpenDialog1"));
        // CRLF becomes LF and the final line break is dropped. The read path also becomes the file
        // name field and the save dialog's name.
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("SELECT 氏名 FROM 社員\n-- ｶﾅ"));
        QCOMPARE(memo->EditFID->text(), path);
        QCOMPARE(memo->SaveDialogFileName, path);
    }

    void writingAddsTheAliasLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alias");
        QTest::addColumn<QByteArray>("written");
        // With the alias on, an empty line is written as "--NULL NULL--" and a "//[DataSource]"
        // line with the alias is added at the end. Output is code page 932 with CRLF after every
        // line.
        QTest::newRow("alias line added") << QStringLiteral("select *\n\nfrom 社員") << true
                                          << CodePage932Encode(QStringLiteral("select *\r\n--NULL NULL--\r\nfrom 社員\r\n//[DataSource]ORA1\r\n"));
        // A text that already has a "//[DataSource]" line gets no second one.
        QTest::newRow("alias line already there") << QStringLiteral("//[DataSource]X\nselect 1") << true
                                                  << QByteArray("//[DataSource]X\r\nselect 1\r\n");
        // With the alias off, the empty line and the text stay as they are.
        QTest::newRow("alias off") << QStringLiteral("select *\n\nfrom t") << false << QByteArray("select *\r\n\r\nfrom t\r\n");
    }
    void writingAddsTheAliasLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, alias);
        QFETCH(QByteArray, written);
        const QString path = work.filePath(QStringLiteral("out.sql"));
        memo->RichEdit1->setPlainText(text);
        memo->EditAlias->setText(QStringLiteral("ORA1"));
        memo->CheckBoxAlias->setChecked(alias);
        memo->EditFID->setText(path);
        click(QStringLiteral("SpeedButtonUpWrite"));
        QCOMPARE(fileBytes(path), written);
    }

    // A SQL file marked read-only is replaced only when the user says so in the box, and keeps its mark.
    void readOnlySqlFileAskedFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(mrNo);
        QTest::newRow("yes") << int(mrYes);
    }
    void readOnlySqlFileAskedFirst()
    {
        QFETCH(int, answer);
        const QString path = work.filePath(QStringLiteral("frozen.sql"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("old\r\n") == 5);
        old.close();
        // Read access for owner, group and others, and no write access for anyone.
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        memo->RichEdit1->setPlainText(QStringLiteral("select 1"));
        memo->CheckBoxAlias->setChecked(false);
        memo->EditFID->setText(path);
        {
            // Answers each message box with the row's button; the recorder is scoped so it stops
            // answering before the checks below.
            const ReportRecorder boxes{std::uint16_t(answer)};
            click(QStringLiteral("SpeedButtonUpWrite"));
            QCOMPARE(boxes.reports.size(), 1);
            // The single box asked must name the file.
            QVERIFY2(boxes.reports[0].Text.contains(path), qPrintable(boxes.reports[0].Text));
        }
        // Only a yes answer replaces the content.
        QCOMPARE(fileBytes(path), answer == mrYes ? QByteArray("select 1\r\n") : QByteArray("old\r\n"));
        // The user bits describe the current user's access rather than the file's mode, so only
        // the owner, group and other bits are compared.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), readOnly);
        // Gives write access back to the owner so the temporary folder can remove the file.
        QVERIFY(QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner));
    }

    void ctrlSWithAPatternAsksForTheName()
    {
        memo->show();
        // The save name starts as the pattern "*.sql".
        QCOMPARE(memo->SaveDialogFileName, QStringLiteral("*.sql"));
        memo->RichEdit1->setPlainText(QStringLiteral("select 1"));
        const QString path = work.filePath(QStringLiteral("named.sql"));
        QString seen;
        answerFileDialog(path, &seen);
        QTest::keyClick(memo->RichEdit1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(seen, QStringLiteral("SaveDialog1"));
        // The first save through the dialog adds a "//[DataSource]" line; the alias field is empty
        // here.
        QCOMPARE(fileBytes(path), QByteArray("select 1\r\n//[DataSource]\r\n"));
        // The pattern is never written as a literal file name, either in the work folder or in the
        // current folder.
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("*.sql"))));
        QVERIFY(!QFile::exists(QStringLiteral("*.sql")));
        QCOMPARE(memo->EditFID->text(), path);

        // Once the file exists, Ctrl+S saves the page as it stands, without asking and without the alias line.
        memo->RichEdit1->setPlainText(QStringLiteral("select 2"));
        QTest::keyClick(memo->RichEdit1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fileBytes(path), QByteArray("select 2\r\n"));
        // Saving clears the page's undo history.
        QVERIFY(!memo->RichEdit1->document()->isUndoAvailable());

        // Cancelling the dialog writes nothing.
        memo->EditFID->setText(QStringLiteral("?.sql"));
        answerFileDialog(QString(), &seen);
        click(QStringLiteral("SpeedButtonUpWrite"));
        QCOMPARE(fileBytes(path), QByteArray("select 2\r\n"));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("?.sql"))));
    }

    void insertsAtTheCaret_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dbType");
        QTest::addColumn<QString>("inserted");
        // Each button inserts its text at the caret. The clock is fixed at 2024-03-05 07:08:09, so
        // date literals compare exactly. The database type picks the form: TO_DATE for ORACLE,
        // TO_TIMESTAMP for POSTGRE, dashed quoted text for SQLITE, # delimiters for ACCESS, quoted
        // slashes for SQLSERVER, and bare text otherwise.
        QTest::newRow("UPDATE") << QStringLiteral("SpeedButtonUPDATE") << QString() << QStringLiteral("UPDATE  SET ");
        QTest::newRow("ORDER") << QStringLiteral("SpeedButtonORDER") << QString() << QStringLiteral(" ORDER BY DESC");
        QTest::newRow("table name") << QStringLiteral("SpeedButtonTName") << QString() << QStringLiteral(" EMP ");
        QTest::newRow("date oracle") << QStringLiteral("SpeedButtonTODATE") << QStringLiteral("ORACLE")
                                     << QStringLiteral(" TO_DATE( '2024/03/05','YYYY/MM/DD' )");
        QTest::newRow("date and time oracle") << QStringLiteral("SpeedButtonTODTIME") << QStringLiteral("ORACLE")
                                              << QStringLiteral(" TO_DATE( '2024/03/05 07:08:09','YYYY/MM/DD HH24:MI:SS' )");
        QTest::newRow("date postgre") << QStringLiteral("SpeedButtonTODATE") << QStringLiteral("POSTGRE")
                                      << QStringLiteral(" TO_TIMESTAMP( '2024/03/05','YYYY/MM/DD' )");
        QTest::newRow("date and time postgre") << QStringLiteral("SpeedButtonTODTIME") << QStringLiteral("POSTGRE")
                                               << QStringLiteral(" TO_TIMESTAMP( '2024/03/05 07:08:09','YYYY/MM/DD HH24:MI:SS' )");
        QTest::newRow("date and time sqlite") << QStringLiteral("SpeedButtonTODTIME") << QStringLiteral("SQLITE")
                                              << QStringLiteral("'2024-03-05 07:08:09'");
        QTest::newRow("date sqlite") << QStringLiteral("SpeedButtonTODATE") << QStringLiteral("SQLITE")
                                     << QStringLiteral("'2024-03-05'");
        QTest::newRow("date sql server") << QStringLiteral("SpeedButtonTODATE") << QStringLiteral("SQLSERVER")
                                         << QStringLiteral("'2024/03/05'");
        QTest::newRow("date access") << QStringLiteral("SpeedButtonTODTIME") << QStringLiteral("ACCESS")
                                     << QStringLiteral("#2024/03/05 07:08:09#");
        QTest::newRow("date other") << QStringLiteral("SpeedButtonTODATE") << QStringLiteral("ETC")
                                    << QStringLiteral("2024/03/05");
    }
    void insertsAtTheCaret()
    {
        QFETCH(QString, button);
        QFETCH(QString, dbType);
        QFETCH(QString, inserted);
        // The table name button inserts this name.
        ComWrkTName = QStringLiteral("EMP");
        GComWrkDBType = dbType;
        Zu_SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC); });
        memo->RichEdit1->setPlainText(QStringLiteral("ab\ncd"));
        QTextCursor cursor = memo->RichEdit1->textCursor();
        // Position 4 lies between "c" and "d".
        cursor.setPosition(4);
        memo->RichEdit1->setTextCursor(cursor);
        click(button);
        // The clock is restored before the comparisons, so a failing check does not leave it fixed
        // for later tests.
        Zu_SetClock({});
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("ab\nc") + inserted + QStringLiteral("d"));
        // The caret ends right after the inserted text.
        QCOMPARE(memo->RichEdit1->textCursor().position(), 4 + int(inserted.size()));
    }

    void insertKeyTogglesOverwriting()
    {
        memo->show();
        memo->RichEdit1->setPlainText(QStringLiteral("ab\ncd"));
        // Insert switches to overwriting, which the overwrite check box shows.
        QTest::keyClick(memo->RichEdit1, Qt::Key_Insert);
        QVERIFY(memo->CheckBoxOver->isChecked());
        QTest::keyClicks(memo->RichEdit1, QStringLiteral("XYZ"));
        // The third character meets the line break, which stays.
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("XYZ\ncd"));
        QTest::keyClick(memo->RichEdit1, Qt::Key_Insert);
        QVERIFY(!memo->CheckBoxOver->isChecked());
        // Back in insert mode, "W" goes in before the line break instead of over it.
        QTest::keyClicks(memo->RichEdit1, QStringLiteral("W"));
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("XYZW\ncd"));
    }

    // Each column list puts its own column name at the caret, followed by a comma.
    void doubleClickOnAColumnList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("main side") << QStringLiteral("ComboBoxItem1") << QStringLiteral("COL_A,");
        QTest::newRow("B side") << QStringLiteral("ComboBoxItem2") << QStringLiteral("COL_B,");
    }
    void doubleClickOnAColumnList()
    {
        QFETCH(QString, list);
        QFETCH(QString, inserted);
        memo->show();
        // Both lists get an item, so each row shows that the clicked list puts in its own column.
        memo->ComboBoxItem1->addItem(QStringLiteral("COL_A"));
        memo->ComboBoxItem2->addItem(QStringLiteral("COL_B"));
        memo->RichEdit1->setPlainText(QStringLiteral("SELECT "));
        memo->RichEdit1->moveCursor(QTextCursor::End);
        QTest::mouseDClick(memo->findChild<QComboBox *>(list)->lineEdit(), Qt::LeftButton);
        QCOMPARE(memo->RichEdit1->toPlainText(), QStringLiteral("SELECT ") + inserted);
    }

    void fontSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size");
        // Text that is not a number gives 6; 100 is cut to 40; 14 is kept.
        QTest::newRow("not a number") << QStringLiteral("abc") << 6;
        QTest::newRow("too large") << QStringLiteral("100") << 40;
        QTest::newRow("in range") << QStringLiteral("14") << 14;
    }
    void fontSize()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        memo->show();
        // Return in the field applies the size to the B side, writes the applied number back into
        // the field and moves the focus to the B side.
        memo->NumEditFontSize2->setFocus();
        memo->NumEditFontSize2->SetText(typed);
        QTest::keyClick(memo->NumEditFontSize2, Qt::Key_Return);
        QCOMPARE(memo->Memo1B->font().pointSize(), size);
        QCOMPARE(memo->NumEditFontSize2->Text(), QString::number(size));
        QCOMPARE(memo->focusWidget(), memo->Memo1B);
    }

    void showingHandsBackOnlyOnF4()
    {
        GVemraComWrk_StrRet1 = QStringLiteral("OK");
        QString onShow;
        // With the window as context, the timer fires inside exec's loop, once the window is
        // showing.
        QTimer::singleShot(0, memo.get(), [&] {
            // Captures the value the window set while opening, before F4 closes it.
            onShow = GVemraComWrk_StrRet1;
            QTest::keyClick(memo->RichEdit1, Qt::Key_F4);
        });
        memo->exec();
        QCOMPARE(onShow, QStringLiteral("ERROR"));
        // After F4 the value reads "OK" again.
        QCOMPARE(GVemraComWrk_StrRet1, QStringLiteral("OK"));

        QTimer::singleShot(0, memo.get(), [&] { click(QStringLiteral("SpeedButton2")); });
        memo->exec();
        // Closing with SpeedButton2 leaves the value at "ERROR".
        QCOMPARE(GVemraComWrk_StrRet1, QStringLiteral("ERROR"));
    }
};

QTEST_MAIN(TestFMemo)
#include "test_fmemo.moc"
