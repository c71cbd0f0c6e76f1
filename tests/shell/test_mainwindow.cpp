// The main window's start-up switches, the current user, the per-user environment and the
// remembered connection strings.
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "dbaccess/connsecret.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// One main window and one workbench serve every slot in declaration order. State a slot leaves
// behind, such as the globals, the switches and the files under `work`, is seen by the slots after
// it.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir work;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormMemo> memo;

    QString fileText(const QString &path)
    {
        QFile file(path);
        // The bytes are read as Latin-1, so non-ASCII content has to be compared after toLatin1(),
        // which gives the raw bytes back. The page-0 check does this.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        // The key file is set before any window exists, so every stored password uses a key inside
        // the temporary folder.
        SetSecretKeyFile(work.filePath(QStringLiteral("config/secret.key")));
        // The window keeps its settings and the demo database in the test's own folder.
        qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
        // The window is created after LEDGRIN_WORK is set. The ENV folder is made by hand so that
        // the environment writes below have somewhere to go.
        main = std::make_unique<TFormMain>();
        memo = std::make_unique<TFormMemo>();
        GComWrkPATH = work.path();
        QDir().mkpath(work.filePath(QStringLiteral("ENV")));
    }

    void startsWithTheRowLimitAndTheDemoDatabase()
    {
        // The row-limit field starts at 100.
        QCOMPARE(main->EditKensu->text(), QStringLiteral("100"));
        // The test program's folder had no connection list: the demo database is offered.
        QVERIFY(main->ChosenConnectString().endsWith(QStringLiteral("/ENV/demo.db")));
    }

    void captionAndPlacement()
    {
        QWidget form;
        form.setWindowTitle(QStringLiteral("テーブル情報表示"));
        form.move(50, 60);
        // On first use the version tag is appended to the caption and the form moves to the
        // top-left corner of the work area.
        Zu_CaptionAndPlace(&form, GVemraComCns_Version);
        QCOMPARE(form.windowTitle(), QStringLiteral("テーブル情報表示 V0.9ADB"));
        QCOMPARE(form.pos(), GVemraComWrk_WorkArea.topLeft());
        // A caption that already carries the tag is neither moved nor extended.
        form.move(50, 60);
        Zu_CaptionAndPlace(&form, GVemraComCns_Version);
        QCOMPARE(form.windowTitle(), QStringLiteral("テーブル情報表示 V0.9ADB"));
        QCOMPARE(form.pos(), QPoint(50, 60));
    }

    void switches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("zuEnv");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("readOnly");
        const QString p = QStringLiteral("ledgrin");
        // Columns: arguments, the zu flag, the connection argument, the icon number, the title and
        // the read-only box. Switch names ignore case (-r, -zu) and match by a prefix of at least
        // two characters. A -c: value loses its surrounding quotes. A -t: title gains the version
        // tag. A non-numeric -I: leaves the icon at 0. A value past 256 characters is cut to 256.
        QTest::newRow("none") << QStringList{p} << 0 << QString() << 0 << QString() << false;
        QTest::newRow("-zu small letters") << QStringList{p, QStringLiteral("-zu")} << 1 << QString() << 0 << QString() << false;
        QTest::newRow("-c: quoted string")
            << QStringList{p, QStringLiteral("-c:\"Provider=MSDASQL;User ID=tanaka\"")} << 0
            << QStringLiteral("Provider=MSDASQL;User ID=tanaka") << 0 << QString() << false;
        QTest::newRow("-t: title") << QStringList{p, QStringLiteral("-t:\"売上DB\"")} << 0 << QString() << 0
                                   << QStringLiteral("売上DB V0.9ADB") << false;
        QTest::newRow("-I:5") << QStringList{p, QStringLiteral("-I:5")} << 0 << QString() << 5 << QString() << false;
        QTest::newRow("-I:x") << QStringList{p, QStringLiteral("-I:x")} << 0 << QString() << 0 << QString() << false;
        QTest::newRow("-R") << QStringList{p, QStringLiteral("-r")} << 0 << QString() << 0 << QString() << true;
        QTest::newRow("a lone minus matches no switch") << QStringList{p, QStringLiteral("-")} << 0 << QString() << 0
                                                       << QString() << false;
        QTest::newRow("an empty argument matches no switch") << QStringList{p, QString()} << 0 << QString() << 0
                                                             << QString() << false;
        QTest::newRow("one letter matches no switch") << QStringList{p, QStringLiteral("x")} << 0 << QString() << 0
                                                      << QString() << false;
        QTest::newRow("two characters are a prefix") << QStringList{p, QStringLiteral("-z")} << 1 << QString() << 0
                                                     << QString() << false;
        QTest::newRow("value cut at 256") << QStringList{p, QStringLiteral("-C:") + QString(300, QLatin1Char('x'))}
                                          << 0 << QString(256, QLatin1Char('x')) << 0 << QString() << false;
    }
    void switches()
    {
        QFETCH(QStringList, args);
        // The box is unchecked first so that every row starts alike, because the same window
        // serves all rows.
        main->CheckBoxReadOnly->setChecked(false);
        main->ReadSwitches(args);
        QTEST(int(GComWrkZuEnv), "zuEnv");
        QTEST(main->ComConnectArg, "connect");
        QTEST(main->ComIconNo, "icon");
        QTEST(GComWrkZuApTitle, "title");
        QTEST(main->CheckBoxReadOnly->isChecked(), "readOnly");
    }

    void titleWinsOverConnection()
    {
        main->ReadSwitches({QStringLiteral("ledgrin"), QStringLiteral("-T:売上DB")});
        // The caption set by IConChange still comes from the -T: title, so the title switch wins
        // over the connection.
        main->IConChange(-3);
        QCOMPARE(main->windowTitle(), QStringLiteral("売上DB V0.9ADB"));
        // Reading only the program name clears the title again, as the "none" row shows, so later
        // slots see no title.
        main->ReadSwitches({QStringLiteral("ledgrin")});
    }

    void userOf_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("user");
        // UserIDOf takes the User ID item and upper-cases it. A blank inside the name is dropped.
        // A blank between "user id" and "=" makes the item not match. An empty item between two
        // semicolons stops the search. Dots stay, and slashes and backslashes become underscores,
        // so the result cannot lead out of ENV.
        QTest::newRow("plain") << QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb")
                               << QStringLiteral("TANAKA");
        QTest::newRow("blanks removed") << QStringLiteral("user id = ta naka ;x") << QString();
        QTest::newRow("blank inside name") << QStringLiteral("Provider=X;USER ID=ta naka") << QStringLiteral("TANAKA");
        QTest::newRow("empty item stops") << QStringLiteral("Provider=X;;User ID=tanaka") << QString();
        QTest::newRow("none") << QStringLiteral("Provider=X;Data Source=y") << QString();
        QTest::newRow("path kept inside ENV") << QStringLiteral("User ID=../x\\y") << QStringLiteral(".._X_Y");
    }
    void userOf()
    {
        QFETCH(QString, connect);
        QTEST(UserIDOf(connect), "user");
    }

    void environmentRoundTrip_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("pagePrefix");
        // Section and page prefix depend on the user: DB_ plus the name and name_Memo, or just DB
        // and Memo when there is no user.
        QTest::newRow("user") << QStringLiteral("TANAKA") << QStringLiteral("DB_TANAKA") << QStringLiteral("TANAKA_Memo");
        QTest::newRow("no user") << QString() << QStringLiteral("DB") << QStringLiteral("Memo");
    }
    void environmentRoundTrip()
    {
        QFETCH(QString, user);
        QFETCH(QString, section);
        QFETCH(QString, pagePrefix);
        GComWrkUserName = user;
        // The button captions, the statement on the workbench and the eleven stored pages are
        // filled in, and then one environment write stores all of them.
        main->ButtonMemo[0]->setText(QStringLiteral("社員マスタ"));
        main->ButtonMemo[1]->setText(QStringLiteral("ButtonMemo(&2)"));
        memo->RichEdit1->setPlainText(QStringLiteral("SELECT *\nFROM 社員マスタ"));
        for (int n = 0; n < 11; ++n)
            memo->StoredPages[size_t(n)]->setPlainText(QStringLiteral("page %1").arg(n));
        main->SpeedButtonEnvWriteClick();

        const QString env = work.filePath(QStringLiteral("ENV/ENV.ini"));
        QCOMPARE(Zu_GetIni(env, section, QStringLiteral("T1"), QString()), QStringLiteral("社員マスタ"));
        // The statement page goes into file 0; files 1 to 10 hold the stored pages; file 11 is left alone.
        const QString page0 = work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("0.ini"));
        // Page 0 is stored in code page 932 with CR LF line ends, and a line break is added after
        // the last line.
        QCOMPARE(fileText(page0).toLatin1(), CodePage932Encode(QStringLiteral("SELECT *\r\nFROM 社員マスタ\r\n")));
        // The text of StoredPages[10] lands in file 10.
        QCOMPARE(fileText(work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("10.ini"))),
                 QStringLiteral("page 10\r\n"));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("ENV/") + pagePrefix + QStringLiteral("11.ini"))));

        main->ButtonMemo[0]->setText(QStringLiteral("changed"));
        // LoadEnv reads the section back: the changed caption is restored, and the default-looking
        // caption "ButtonMemo(&2)" comes back unchanged too.
        main->LoadEnv();
        QCOMPARE(main->ButtonMemo[0]->text(), QStringLiteral("社員マスタ"));
        QCOMPARE(main->ButtonMemo[1]->text(), QStringLiteral("ButtonMemo(&2)"));
        QPlainTextEdit back;
        // Reading page 0 back turns CR LF into plain line breaks and drops the trailing break that
        // the write added.
        QVERIFY(LoadMemoPage(0, &back));
        QCOMPARE(back.toPlainText(), QStringLiteral("SELECT *\nFROM 社員マスタ"));
    }

    void selectorEntry_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("entry");
        // GetDSUn gives three CSV fields: the data source, the user and the whole string. A
        // missing field stays empty. A field holding a comma, a blank or a quote is quoted, with
        // quotes doubled. The whole string is quoted in every row here.
        QTest::newRow("oracle") << QStringLiteral("Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb")
                                << QStringLiteral("salesdb,tanaka,\"Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb\"");
        QTest::newRow("no data source") << QStringLiteral("Provider=X;User ID=a")
                                        << QStringLiteral(",a,\"Provider=X;User ID=a\"");
        QTest::newRow("comma and blank quoted")
            << QStringLiteral("Provider=SQLOLEDB;Data Source=srv,1433;User ID=my user")
            << QStringLiteral("\"srv,1433\",\"my user\",\"Provider=SQLOLEDB;Data Source=srv,1433;User ID=my user\"");
        QTest::newRow("quote doubled") << QStringLiteral("Data Source=\"a\"")
                                       << QStringLiteral("\"\"\"a\"\"\",,\"Data Source=\"\"a\"\"\"");
    }
    void selectorEntry()
    {
        QFETCH(QString, connect);
        QTEST(GetDSUn(connect), "entry");
    }

    void connectionListRoundTrip()
    {
        const QString ini = ProgramIniFile();
        const QString secret = QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;User ID=app;Password=s3cr\"et");
        const QString plain = QStringLiteral("Provider=SQLite;Data Source=/tmp/a b.db");
        // Six old keys C0 to C5 are seeded, so writing a two-entry list must also remove C2 to C5.
        for (int n = 0; n < 6; ++n)
            QVERIFY(Zu_PutIni(ini, QStringLiteral("Connect"), QStringLiteral("C%1").arg(n), QStringLiteral("stale%1").arg(n)));
        main->ComboConnect->clear();
        // The display text is built from the masked string while the item data holds the real one,
        // so the list never shows the password.
        main->ComboConnect->addItem(GetDSUn(MaskConnectPassword(secret)), secret);
        main->ComboConnect->addItem(GetDSUn(plain), plain);
        main->ComboConnect->setCurrentIndex(0);
        // Empty arguments write the list. Afterwards the file may hold neither the password text
        // nor any of the stale values.
        main->ConnectStrReadWrite(QString(), QString());

        const QString file = fileText(ini);
        QVERIFY(!file.contains(QStringLiteral("s3cr")));
        QVERIFY(!file.contains(QStringLiteral("stale")));

        main->ComboConnect->clear();
        // "read" fills the selector again from the file.
        main->ConnectStrReadWrite(QStringLiteral("read"), QString());
        QCOMPARE(main->ComboConnect->count(), 2);
        // The real string, password and quote included, comes back as the chosen entry's data,
        // while its display text shows only Password=****.
        QCOMPARE(main->ChosenConnectString(), secret);
        QVERIFY(main->ComboConnect->currentText().contains(QStringLiteral("Password=****")));
        QVERIFY(!main->ComboConnect->itemText(0).contains(QStringLiteral("s3cr")));
    }

    void closeWritesOnlyInDebug()
    {
        const QString ini = ProgramIniFile();
        main->ComboConnect->clear();
        main->ComboConnect->addItem(QStringLiteral("x"), QStringLiteral("Provider=SQLite;Data Source=new.db"));
        // "CLOSE" writes the list only once [ALL] DEBUG=YES is present in the program settings
        // file.
        main->ConnectStrReadWrite(QStringLiteral("CLOSE"), QString());
        QVERIFY(!fileText(ini).contains(QStringLiteral("new.db")));
        QVERIFY(Zu_PutIni(ini, QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("YES")));
        main->ConnectStrReadWrite(QStringLiteral("CLOSE"), QString());
        QVERIFY(fileText(ini).contains(QStringLiteral("new.db")));
    }

    void cleanupTestCase()
    {
        memo.reset();
        main.reset();
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
