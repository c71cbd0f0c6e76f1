// The main window's start-up switches, the current user, the per-user environment and the
// remembered connection strings.
#include "../browser/windowtest_support.h"
#include "browser/appicons.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "dbaccess/connectlistfile.h"
#include "dbaccess/connsecret.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs these slots in the order they are declared, and many of them share state: the two
// forms created in initTestCase, the program's ini file and globals such as GComWrkUserName and
// GComWrkZuApTitle. Later tests depend on what earlier ones leave behind. For example,
// titleWinsOverConnection still finds the connection list that the last switches row wrote.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // The test's folder, created empty. It holds config/secret.key, the ENV folder and whatever
    // the windows write there.
    QTemporaryDir work;
    // One window shared by several tests. environmentRoundTrip and connectionListRoundTrip clear
    // its selector and refill it before writing.
    std::unique_ptr<TFormMain> main;
    // The memo form whose RichEdit1 and StoredPages supply the page files that the main window's
    // environment write produces.
    std::unique_ptr<TFormMemo> memo;

    // The strings remembered for the switch rows; "-C:" chooses one of them, else the one chosen last.
    const QString tanaka = QStringLiteral("Provider=MSDASQL;User ID=tanaka");
    // Exactly 256 characters, so a "-C:" value of 300 characters that is cut to 256 equals this
    // entry in the list.
    const QString longest = QString(256, QLatin1Char('x'));
    // Written as the chosen entry before each switches row, so rows without a connection switch
    // expect it.
    const QString usual = QStringLiteral("Provider=SQLite;Data Source=/tmp/usual.db");

    QString fileText(const QString &path)
    {
        QFile file(path);
        // Latin-1 maps each byte to one character, so toLatin1() gives back the file's raw bytes,
        // as the code page 932 comparison below needs. A file that cannot be opened gives an empty
        // string.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    template <typename T>
    static T *control(const TFormMain &window, const QString &name)
    {
        // Looks the widget up by object name in the window and casts it to T.
        return windowtest::Widget<T>(window, name);
    }

    static TKComboBox *selector(const TFormMain &window)
    {
        return control<TKComboBox>(window, QStringLiteral("ComboConnect"));
    }

    // The chosen connection string, as the selector's entry holds it.
    static QString chosen(const TFormMain &window)
    {
        // The entry's data holds the full connection string. The visible text comes from GetDSUn
        // and may be masked.
        return selector(window)->currentData().toString();
    }

    static QPushButton *recentButton(const TFormMain &window, int n)
    {
        // Buttons are numbered from 1, as in "ButtonMemo1".
        return control<QPushButton>(window, QStringLiteral("ButtonMemo%1").arg(n));
    }

    static void writeEnvironment(const TFormMain &window)
    {
        // Clicks the button the way a user would, so the test runs the whole write path rather
        // than a helper.
        windowtest::click(control<QAbstractButton>(window, QStringLiteral("SpeedButtonEnvWrite")));
    }

    static QImage iconImage(const QIcon &icon)
    {
        // QIcon values cannot be compared directly, so each icon is rendered at 32 pixels and the
        // images are compared instead.
        return icon.pixmap(32).toImage();
    }

private slots:
    void initTestCase()
    {
        // The key file and the work folder are set before either form is constructed, so the
        // constructors already find the test folder.
        SetSecretKeyFile(work.filePath(QStringLiteral("config/secret.key")));
        // The window keeps its settings and the demo database in the test's own folder.
        qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
        main = std::make_unique<TFormMain>();
        memo = std::make_unique<TFormMemo>();
        GComWrkPATH = work.path();
        // The environment and page files are written into ENV, so the folder must exist before any
        // write.
        QDir().mkpath(work.filePath(QStringLiteral("ENV")));
    }

    void startsWithTheRowLimitAndTheDemoDatabase()
    {
        // The field named EditKensu starts at "100".
        QCOMPARE(control<QLineEdit>(*main, QStringLiteral("EditKensu"))->text(), QStringLiteral("100"));
        // The test program's folder had no connection list: the demo database is offered.
        QVERIFY(chosen(*main).endsWith(QStringLiteral("/ENV/demo.db")));
    }

    void captionAndPlacement()
    {
        QWidget form;
        form.setWindowTitle(QStringLiteral("テーブル情報表示"));
        form.move(50, 60);
        // The caption lacks the version tag, so the tag is appended after a blank and the form
        // moves to the top-left corner of the work area.
        Zu_CaptionAndPlace(&form, GVemraComCns_Version);
        QCOMPARE(form.windowTitle(), QStringLiteral("テーブル情報表示 V0.9ADB"));
        QCOMPARE(form.pos(), GVemraComWrk_WorkArea.topLeft());
        // A caption that already carries the tag is neither moved nor extended.
        form.move(50, 60);
        Zu_CaptionAndPlace(&form, GVemraComCns_Version);
        QCOMPARE(form.windowTitle(), QStringLiteral("テーブル情報表示 V0.9ADB"));
        QCOMPARE(form.pos(), QPoint(50, 60));
    }

    // Each row starts a window with the command line: what it chose and shows follows the switches.
    void switches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("zuEnv");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("readOnly");
        // The program name fills the first argument, as it would on a real command line.
        const QString p = QStringLiteral("ledgrin");
        QTest::newRow("none") << QStringList{p} << 0 << usual << 0 << QString() << false;
        // Switches are matched without regard to case, so "-zu" sets the same flag as "-ZU", and
        // "-r" and "-c:" work the same way.
        QTest::newRow("-zu small letters") << QStringList{p, QStringLiteral("-zu")} << 1 << usual << 0 << QString() << false;
        // The surrounding quotes are removed, leaving the bare connection string that is chosen.
        QTest::newRow("-c: quoted string")
            << QStringList{p, QStringLiteral("-c:\"Provider=MSDASQL;User ID=tanaka\"")} << 0 << tanaka << 0 << QString()
            << false;
        // The title gets the same version tag that Zu_CaptionAndPlace appends.
        QTest::newRow("-t: title") << QStringList{p, QStringLiteral("-t:\"売上DB\"")} << 0 << usual << 0
                                   << QStringLiteral("売上DB V0.9ADB") << false;
        QTest::newRow("-I:5") << QStringList{p, QStringLiteral("-I:5")} << 0 << usual << 5 << QString() << false;
        // A value that is not a number leaves the default icon 0.
        QTest::newRow("-I:x") << QStringList{p, QStringLiteral("-I:x")} << 0 << usual << 0 << QString() << false;
        QTest::newRow("-R") << QStringList{p, QStringLiteral("-r")} << 0 << usual << 0 << QString() << true;
        QTest::newRow("a lone minus matches no switch") << QStringList{p, QStringLiteral("-")} << 0 << usual << 0
                                                       << QString() << false;
        QTest::newRow("an empty argument matches no switch") << QStringList{p, QString()} << 0 << usual << 0
                                                             << QString() << false;
        QTest::newRow("one letter matches no switch") << QStringList{p, QStringLiteral("x")} << 0 << usual << 0
                                                      << QString() << false;
        // A minus sign and one letter are enough to select "-zu".
        QTest::newRow("two characters are a prefix") << QStringList{p, QStringLiteral("-z")} << 1 << usual << 0
                                                     << QString() << false;
        // The value keeps its first 256 characters, which match the list entry that is chosen.
        QTest::newRow("value cut at 256") << QStringList{p, QStringLiteral("-C:") + QString(300, QLatin1Char('x'))}
                                          << 0 << longest << 0 << QString() << false;
    }
    void switches()
    {
        QFETCH(QStringList, args);
        QFETCH(int, icon);
        // Write returns an empty string on success. Rewriting the list before every row keeps
        // "usual" as the chosen entry, whatever the row before did.
        QVERIFY(ConnectListFile(ProgramIniFile()).Write({tanaka, longest, usual}, usual, true).isEmpty());
        // The window reads its switches in the constructor, so the globals checked next reflect
        // this row's arguments.
        const TFormMain window(args);
        QTEST(int(GComWrkZuEnv), "zuEnv");
        QTEST(chosen(window), "connect");
        QCOMPARE(iconImage(window.windowIcon()), iconImage(AppIcon(icon)));
        QTEST(GComWrkZuApTitle, "title");
        QTEST(control<QCheckBox>(window, QStringLiteral("CheckBoxReadOnly"))->isChecked(), "readOnly");
    }

    void titleWinsOverConnection()
    {
        // "-I:-3" is out of range and falls back to icon 0, as the check below shows.
        const TFormMain window({QStringLiteral("ledgrin"), QStringLiteral("-T:売上DB"), QStringLiteral("-I:-3")});
        // No connection switch is given, so the entry remembered in the ini file is chosen.
        QVERIFY(chosen(window).contains(QStringLiteral("Data Source=")));
        QCOMPARE(window.windowTitle(), QStringLiteral("売上DB V0.9ADB"));
        QCOMPARE(iconImage(window.windowIcon()), iconImage(AppIcon(0)));
        // The title global outlives the window. Clearing it keeps windows started in later tests
        // from carrying this title.
        GComWrkZuApTitle.clear();
    }

    void userOf_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("user");
        QTest::newRow("plain") << QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb")
                               << QStringLiteral("TANAKA");
        // Blanks around the key and the equals sign keep the item from matching, so no user is
        // found.
        QTest::newRow("blanks removed") << QStringLiteral("user id = ta naka ;x") << QString();
        // The key is matched without regard to case, and blanks inside the value are dropped.
        QTest::newRow("blank inside name") << QStringLiteral("Provider=X;USER ID=ta naka") << QStringLiteral("TANAKA");
        // An empty item ends the scan before the User ID item is reached.
        QTest::newRow("empty item stops") << QStringLiteral("Provider=X;;User ID=tanaka") << QString();
        QTest::newRow("none") << QStringLiteral("Provider=X;Data Source=y") << QString();
        // Slashes and backslashes become underscores, so a name used for files in ENV cannot point
        // outside that folder.
        QTest::newRow("path kept inside ENV") << QStringLiteral("User ID=../x\\y") << QStringLiteral(".._X_Y");
    }
    void userOf()
    {
        QFETCH(QString, connect);
        QTEST(UserIDOf(connect), "user");
    }

    // What "環境書込" writes, a window started next reads: the recent tables of the connection's user.
    void environmentRoundTrip_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("pagePrefix");
        QTest::newRow("user") << QStringLiteral("Provider=SQLite;Data Source=/tmp/e.db;User ID=tanaka")
                              << QStringLiteral("TANAKA") << QStringLiteral("DB_TANAKA") << QStringLiteral("TANAKA_Memo");
        QTest::newRow("no user") << QStringLiteral("Provider=SQLite;Data Source=/tmp/e.db") << QString()
                                 << QStringLiteral("DB") << QStringLiteral("Memo");
    }
    void environmentRoundTrip()
    {
        QFETCH(QString, connect);
        QFETCH(QString, user);
        QFETCH(QString, section);
        QFETCH(QString, pagePrefix);
        // A single entry makes the written environment belong to this connection alone.
        selector(*main)->clear();
        selector(*main)->addItem(GetDSUn(connect), connect);
        selector(*main)->setCurrentIndex(0);
        // The user of the connection the window last connected with.
        GComWrkUserName = user;
        recentButton(*main, 1)->setText(QStringLiteral("社員マスタ"));
        // A label containing an ampersand is stored and read back unchanged.
        recentButton(*main, 2)->setText(QStringLiteral("ButtonMemo(&2)"));
        memo->RichEdit1->setPlainText(QStringLiteral("SELECT *\nFROM 社員マスタ"));
        // Indices 0 to 10 are filled, so the text "page 10" identifies which page landed in file
        // 10.
        for (int n = 0; n < 11; ++n)
            memo->StoredPages[size_t(n)]->setPlainText(QStringLiteral("page %1").arg(n));
        writeEnvironment(*main);

        const QString env = work.filePath(QStringLiteral("ENV/ENV.ini"));
        // Button 1's label is stored under key T1 in the connection's section.
        QCOMPARE(Zu_GetIni(env, section, QStringLiteral("T1"), QString()), QStringLiteral("社員マスタ"));
        // The statement page goes into file 0; files 1 to 10 hold the stored pages; file 11 is left alone.
        const QString page0 = work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("0.ini"));
        // The statement is stored with CRLF line endings, including a final one, and encoded in
        // code page 932. The bytes are compared, not decoded text.
        QCOMPARE(fileText(page0).toLatin1(), CodePage932Encode(QStringLiteral("SELECT *\r\nFROM 社員マスタ\r\n")));
        QCOMPARE(fileText(work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("10.ini"))),
                 QStringLiteral("page 10\r\n"));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("11.ini"))));

        // A different name proves that the window started next restores the user from the
        // environment.
        GComWrkUserName = QStringLiteral("SOMEONE");
        const TFormMain next;
        QCOMPARE(GComWrkUserName, user);
        QCOMPARE(recentButton(next, 1)->text(), QStringLiteral("社員マスタ"));
        QCOMPARE(recentButton(next, 2)->text(), QStringLiteral("ButtonMemo(&2)"));
        QPlainTextEdit back;
        // Page 0 reads back without the CRLF endings and the final line break that the file holds.
        QVERIFY(LoadMemoPage(0, &back));
        QCOMPARE(back.toPlainText(), QStringLiteral("SELECT *\nFROM 社員マスタ"));
    }

    void selectorEntry_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("entry");
        // The entry is the data source, the user and the whole connection string, separated by
        // commas. The user keeps its case, and the third field is quoted in every row here.
        QTest::newRow("oracle") << QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb")
                                << QStringLiteral("salesdb,tanaka,\"Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb\"");
        QTest::newRow("no data source") << QStringLiteral("Provider=X;User ID=a")
                                        << QStringLiteral(",a,\"Provider=X;User ID=a\"");
        // A comma in "srv,1433" and a blank in "my user" make those fields quoted.
        QTest::newRow("comma and blank quoted")
            << QStringLiteral("Provider=SQLOLEDB;Data Source=srv,1433;User ID=my user")
            << QStringLiteral("\"srv,1433\",\"my user\",\"Provider=SQLOLEDB;Data Source=srv,1433;User ID=my user\"");
        // Each quote is doubled and the field is wrapped in quotes, so the data source "a" with
        // its quotes becomes """a""".
        QTest::newRow("quote doubled") << QStringLiteral("Data Source=\"a\"")
                                       << QStringLiteral("\"\"\"a\"\"\",,\"Data Source=\"\"a\"\"\"");
    }
    void selectorEntry()
    {
        QFETCH(QString, connect);
        QTEST(GetDSUn(connect), "entry");
    }

    // "環境書込" writes the list in place of what was there; a window started next reads it back.
    void connectionListRoundTrip()
    {
        const QString ini = ProgramIniFile();
        const QString secret = QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;User ID=app;Password=s3cr\"et");
        const QString plain = QStringLiteral("Provider=SQLite;Data Source=/tmp/a b.db");
        // Six old entries are placed in the Connect section first, so the check below shows that
        // the write replaces them rather than adding to them.
        for (int n = 0; n < 6; ++n)
            QVERIFY(Zu_PutIni(ini, QStringLiteral("Connect"), QStringLiteral("C%1").arg(n), QStringLiteral("stale%1").arg(n)));
        selector(*main)->clear();
        // Only the visible text is masked. The entry's data keeps the password.
        selector(*main)->addItem(GetDSUn(MaskConnectPassword(secret)), secret);
        selector(*main)->addItem(GetDSUn(plain), plain);
        selector(*main)->setCurrentIndex(0);
        writeEnvironment(*main);

        const QString file = fileText(ini);
        // The password is not stored in the file as plain text.
        QVERIFY(!file.contains(QStringLiteral("s3cr")));
        QVERIFY(!file.contains(QStringLiteral("stale")));

        const TFormMain next;
        QCOMPARE(selector(next)->count(), 2);
        // Entry 0 was current when written, and it comes back with its full password in the data.
        QCOMPARE(chosen(next), secret);
        QVERIFY(selector(next)->currentText().contains(QStringLiteral("Password=****")));
        QVERIFY(!selector(next)->itemText(0).contains(QStringLiteral("s3cr")));
    }

    // Closing the window writes the list only in debug mode.
    void closeWritesOnlyInDebug_data()
    {
        QTest::addColumn<QString>("debug");
        QTest::addColumn<bool>("written");
        QTest::newRow("not in debug") << "NO" << false;
        QTest::newRow("in debug") << "YES" << true;
    }
    void closeWritesOnlyInDebug()
    {
        QFETCH(QString, debug);
        const QString ini = ProgramIniFile();
        // The window reads this DEBUG key, so it is written before the window is constructed.
        QVERIFY(Zu_PutIni(ini, QStringLiteral("ALL"), QStringLiteral("DEBUG"), debug));
        TFormMain window;
        selector(window)->clear();
        selector(window)->addItem(QStringLiteral("x"), QStringLiteral("Provider=SQLite;Data Source=new.db"));
        QVERIFY(window.close());
        // The list is written on close only when "new.db" appears in the file.
        QTEST(fileText(ini).contains(QStringLiteral("new.db")), "written");
    }

    void cleanupTestCase()
    {
        // The forms are released here, while the temporary folder still exists, rather than when
        // the test object is destroyed.
        memo.reset();
        main.reset();
    }
};

// Creates the application object and runs the slots in declaration order, with each _data slot
// feeding its test row by row.
QTEST_MAIN(TestMainWindow)
#include "test_startswitches.moc"
