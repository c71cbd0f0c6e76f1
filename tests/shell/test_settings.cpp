// Settings files: defaults, the probe, names without regard to case, the code page on disk, what a
// failed or concurrent write leaves behind, the main window and the workbench telling a failed write,
// and the connection list's passwords when the key file fails.
#include "../browser/windowtest_support.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "controls/kcombobox.h"
#include "dbaccess/connectlistfile.h"
#include "dbaccess/connsecret.h"
#include "tests/common/filefaults.h"
#include "tests/common/reportrecorder.h"
#include "workbench/fmemo.h"
#include "../dbaccess/dbtest_support.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <optional>
#include <thread>

// Most slots work in their own temporary folder. The static helpers find a TFormMain's widgets by
// object name, so tests act on windows the way a user would.
class TestSettings : public QObject {
    Q_OBJECT

    static TKComboBox *selector(const TFormMain &window)
    {
        // ComboConnect shows the masked text and holds the real connection string as item data.
        return windowtest::Widget<TKComboBox>(window, QStringLiteral("ComboConnect"));
    }

    static QString errorLine(const TFormMain &window)
    {
        // Panel 1 of StatusBar1 is the window's error line.
        return windowtest::Widget<TStatusBarPanels>(window, QStringLiteral("StatusBar1"))->PanelText(1);
    }

    // "環境書込": the recent tables, the pages and the connection list.
    static void writeEnvironment(const TFormMain &window)
    {
        // Clicking the button runs the whole handler, not just a single function of it.
        windowtest::click(windowtest::Widget<QAbstractButton>(window, QStringLiteral("SpeedButtonEnvWrite")));
    }

private slots:
    void missingFileGivesDefaultAndCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ENV/none.ini"));
        // Reading a missing file returns the default and creates neither the file nor its folder.
        QCOMPARE(Zu_GetIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")),
                 QStringLiteral("def"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QDir(dir.filePath(QStringLiteral("ENV"))).exists());
    }

    void writeCreatesFolderAndLeavesNoProbe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ENV/ENV.ini"));
        // The write creates the missing ENV folder, and the ENV.tmp probe made during the write is
        // gone afterwards.
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB_TANAKA"), QStringLiteral("T1"), QStringLiteral("売上")));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ENV/ENV.tmp"))));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB_TANAKA"), QStringLiteral("T1"), QString()), QStringLiteral("売上"));
    }

    void namesIgnoreCaseValuesStayUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("abc");
        QTest::newRow("blanks kept") << QStringLiteral("  a b  ");
        QTest::newRow("quotes kept") << QStringLiteral("\"quoted\"");
        QTest::newRow("equals and semicolons") << QStringLiteral("Provider=X;Data Source=a=b");
        QTest::newRow("empty") << QString();
        QTest::newRow("japanese") << QStringLiteral("社員マスタ（全角）");
    }
    void namesIgnoreCaseValuesStayUnchanged()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QVERIFY(Zu_PutIni(path, QStringLiteral("Connect"), QStringLiteral("C0"), value));
        // Section and key names match without regard to case, while the value comes back exactly:
        // blanks, quotes, '=' and ';' kept, and an empty value stays empty.
        QCOMPARE(Zu_GetIni(path, QStringLiteral("CONNECT"), QStringLiteral("c0"), QStringLiteral("x")), value);
        // Writing again under another spelling replaces the key rather than adding a second one.
        QVERIFY(Zu_PutIni(path, QStringLiteral("connect"), QStringLiteral("c0"), QStringLiteral("new")));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("Connect"), QStringLiteral("C0"), QString()), QStringLiteral("new"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The case-sensitive count finds one "c0=" line, so the line now carries the spelling of
        // the latest put and no second line was added.
        QCOMPARE(file.readAll().count("c0=") + 0, 1);
    }

    void sectionsKeepTheirOwnKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        // DB and DB_X use the same key names. A section whose name starts with another section's
        // name is still a separate section.
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB"), QStringLiteral("T1"), QStringLiteral("one")));
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB_X"), QStringLiteral("T1"), QStringLiteral("two")));
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB"), QStringLiteral("T2"), QStringLiteral("three")));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("db"), QStringLiteral("t1"), QString()), QStringLiteral("one"));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB_X"), QStringLiteral("T1"), QString()), QStringLiteral("two"));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB"), QStringLiteral("T2"), QString()), QStringLiteral("three"));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB_X"), QStringLiteral("T2"), QStringLiteral("d")), QStringLiteral("d"));
        // Removing T1 from DB leaves T1 in DB_X as it was.
        QVERIFY(Zu_DelIni(path, QStringLiteral("DB"), QStringLiteral("T1")));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB"), QStringLiteral("T1"), QStringLiteral("gone")), QStringLiteral("gone"));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("DB_X"), QStringLiteral("T1"), QString()), QStringLiteral("two"));
    }

    void fileIsCodePage932WithCrLfAndNoMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QVERIFY(Zu_PutIni(path, QStringLiteral("表"), QStringLiteral("T1"), QStringLiteral("社員")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The exact bytes are the section line and the key line, each followed by CR LF, with no
        // byte-order mark and nothing more.
        QCOMPARE(bytes, QByteArray("[\x95\x5c]\r\nT1=\x8e\xd0\x88\xf5\r\n"));
    }

    void utf8FileEditedElsewhereReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A UTF-8 file with LF line ends, as another editor may write it, is read correctly.
        file.write(QStringLiteral("[Connect]\nC0=社員;x\n").toUtf8());
        file.close();
        QCOMPARE(Zu_GetIni(path, QStringLiteral("Connect"), QStringLiteral("C0"), QString()), QStringLiteral("社員;x"));
    }

    void lineBreakInValueIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        // A value holding CR or LF is refused as a whole, so no value can start a new section such
        // as [Other] in the file.
        QVERIFY(!Zu_PutIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\n[Other]")));
        QVERIFY(!Zu_PutIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\nb")));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("none")), QStringLiteral("none"));
    }

    void unwritableFolderWritesNothing()
    {
        // Root may write anywhere on a disk; /sys refuses new files even to root.
        const QString path = QStringLiteral("/sys/ledgrin-test.ini");
        // The failed write returns false and leaves no file, and a read afterwards gives the
        // default.
        QVERIFY(!Zu_PutIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(Zu_GetIni(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    }

    void connectionListStoresNoPasswordWithoutAUsableKey()
    {
        // The window created here reads and writes its settings in this folder. Its first
        // environment write stores the password in a form starting with ENC1:.
        QTemporaryDir work;
        qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
        TFormMain main;
        GComWrkPATH = work.path();
        const QString key = work.filePath(QStringLiteral("config/secret.key"));
        SetSecretKeyFile(key);
        const QString ini = ProgramIniFile();
        const QString section = QStringLiteral("Connect");
        auto addEntry = [&](const TFormMain &ArgWindow, const QString &ArgConnect) {
            // The display text uses the masked string, the item data keeps the real one, and index
            // 0 is chosen each time.
            selector(ArgWindow)->addItem(GetDSUn(MaskConnectPassword(ArgConnect)), ArgConnect);
            selector(ArgWindow)->setCurrentIndex(0);
        };
        selector(main)->clear();
        addEntry(main, QStringLiteral("Provider=PostgreSQL;Data Source=h;User ID=a;Password=zq7old"));
        writeEnvironment(main);
        const QString older = Zu_GetIni(ini, section, QStringLiteral("C0"), QString());
        QVERIFY(older.contains(QStringLiteral("Password=ENC1:")));

        // The key file is damaged: a window started now keeps the stored password encrypted and its
        // error line says why.
        QFile damaged(key);
        // Overwriting the key file with seven bytes leaves it without a usable key.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) && damaged.write("damaged") == 7);
        damaged.close();
        TFormMain next;
        // The new window keeps C0 exactly as stored, ENC1: text included, and its error line names
        // the key file.
        QCOMPARE(selector(next)->itemData(0).toString(), older);
        QVERIFY2(errorLine(next).contains(key), qPrintable(errorLine(next)));

        // A new password is not stored at all, the older one goes back as it was, the key file stays.
        addEntry(next, QStringLiteral("Provider=MSDASQL;DSN=x;UID=b;PWD={zq7}}new;x}"));
        writeEnvironment(next);
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("zq7"));
        QCOMPARE(Zu_GetIni(ini, section, QStringLiteral("C0"), QString()), older);
        QCOMPARE(Zu_GetIni(ini, section, QStringLiteral("C1"), QString()), QStringLiteral("Provider=MSDASQL;DSN=x;UID=b;PWD="));
        QVERIFY2(errorLine(next).contains(key), qPrintable(errorLine(next)));
        // The damaged key file still holds its seven bytes: the failed write did not replace it.
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray("damaged"));

        // Written at closing, the reason comes in a box: the error line goes with the window.
        QVERIFY(Zu_PutIni(ini, QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("YES")));
        // With DEBUG=YES the list is written on close. The key problem is reported exactly once,
        // and the report names the key file.
        const QStringList boxes = dbtest::reported([&] { QVERIFY(next.close()); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].contains(key));
    }

    // One read-modify-write gives the file that the same puts and removals give key by key.
    void severalKeysInOnePass_data()
    {
        // Each row is the starting content of both files. An empty value means that no file exists
        // yet.
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("other section only") << QByteArray("[ALL]\r\nDEBUG=NO\r\n");
        QTest::newRow("keys in mixed case, a section after")
            << QByteArray("[connect]\r\nc1=old;x\r\nKeep=me\r\nC5=gone\r\n\r\n[Other]\r\nC1=other\r\n");
        QTest::newRow("UTF-8 file") << QStringLiteral("[Connect]\nC0=社員;\"a b\"\n").toUtf8();
    }
    void severalKeysInOnePass()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString byKey = dir.filePath(QStringLiteral("bykey.ini")), onePass = dir.filePath(QStringLiteral("onepass.ini"));
        for (const QString &path : {byKey, onePass}) {
            QFile file(path);
            // Both files start from the same bytes, so any difference afterwards comes from the
            // two ways of writing.
            if (!before.isEmpty())
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        const QString section = QStringLiteral("Connect");
        // The items mix puts and removals. They include removals of keys that do not exist, a
        // second C1 that removes the C1 put just before it, a value with a line break, and the key
        // "C-".
        const QList<std::pair<QString, std::optional<QString>>> items = {
            {QStringLiteral("C5"), std::nullopt},
            {QStringLiteral("C0"), QStringLiteral("Data Source='a;b';User ID=\"x y\"")},
            {QStringLiteral("C1"), QStringLiteral("データ")},
            {QStringLiteral("C2"), QStringLiteral("two\nlines")},
            {QStringLiteral("C-"), QStringLiteral("Data Source='a;b'")},
            {QStringLiteral("C1"), std::nullopt},
            {QStringLiteral("C9"), std::nullopt},
        };
        for (const auto &[key, value] : items) {
            // The key-by-key results are not checked here: the C2 put fails, and the rest take
            // effect in order.
            if (value)
                Zu_PutIni(byKey, section, key, *value);
            else
                Zu_DelIni(byKey, section, key);
        }
        // The value holding a line break is refused, the others are written.
        QVERIFY(!Zu_PutIniKeys(onePass, section, items));
        QCOMPARE(FileBytes(onePass), FileBytes(byKey));
        // Zu_GetIniKeys looks up several keys in one read, ignoring case, and gives "-" for each
        // missing one. C2 was refused, and Keep exists only in the row that had it.
        QCOMPARE(Zu_GetIniKeys(onePass, section, {QStringLiteral("c0"), QStringLiteral("C2"), QStringLiteral("keep")}, QStringLiteral("-")),
                 QStringList({QStringLiteral("Data Source='a;b';User ID=\"x y\""), QStringLiteral("-"),
                              before.contains("Keep") ? QStringLiteral("me") : QStringLiteral("-")}));

        // Keys of several sections, a new one among them, in one pass as well.
        const QList<TZuIniItem> spread = {
            {QStringLiteral("Other"), QStringLiteral("C1"), QStringLiteral("moved")},
            {QStringLiteral("NEW1"), QStringLiteral("PASSWORD"), QStringLiteral("a=b;[c]")},
            {QStringLiteral("CONNECT"), QStringLiteral("c0"), std::nullopt},
            {QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("YES")},
        };
        for (const TZuIniItem &item : spread) {
            if (item.Value)
                Zu_PutIni(byKey, item.Section, item.Key, *item.Value);
            else
                Zu_DelIni(byKey, item.Section, item.Key);
        }
        // This pass succeeds because no value holds a line break. A new section is appended, and
        // "[c]" inside a value does not start a section.
        QVERIFY(Zu_PutIniKeys(onePass, spread));
        QCOMPARE(FileBytes(onePass), FileBytes(byKey));
        QCOMPARE(Zu_GetIni(onePass, QStringLiteral("new1"), QStringLiteral("password"), QString()), QStringLiteral("a=b;[c]"));
    }

    // The list goes back as it was written; keys past its end go, the section's other keys stay.
    void connectionListRoundTrip()
    {
        QTemporaryDir work;
        SetSecretKeyFile(work.filePath(QStringLiteral("config/secret.key")));
        const QString ini = work.filePath(QStringLiteral("Ledgrin.ini"));
        QVERIFY(Zu_PutIni(ini, QStringLiteral("Connect"), QStringLiteral("Keep"), QStringLiteral("me")));
        // The list is kept in the Connect section as C0, C1 and so on, and no password text
        // appears in the file. Read gives back the real strings and the chosen one.
        const ConnectListFile list(ini);
        const QStringList strings = {QStringLiteral("Provider=PostgreSQL;Data Source=\"h;1\";User ID='o''k';Password=zq7 a;b"),
                                     QStringLiteral("Provider=SQLite;Data Source=/tmp/社員 表.db"),
                                     QStringLiteral("Provider=MSDASQL;DSN=x;UID=b;PWD={zq7}}x;y}")};
        // Write returns an empty string on success. Its arguments are the strings, the chosen
        // string and a flag.
        QVERIFY(list.Write(strings, strings[1], false).isEmpty());
        QVERIFY(!FileBytes(ini).contains("zq7"));
        ConnectListFile::Entries entries = list.Read(true);
        QCOMPARE(entries.Strings, strings);
        QCOMPARE(entries.Chosen, strings[1]);
        QVERIFY(entries.KeyError.isEmpty());

        // Writing a one-entry list removes the C1 and C2 left from before but keeps Keep. With no
        // chosen string, Read reports none.
        QVERIFY(list.Write({strings[2]}, QString(), false).isEmpty());
        entries = list.Read(false);
        QCOMPARE(entries.Strings, QStringList({strings[2]}));
        QVERIFY(entries.Chosen.isEmpty());
        QCOMPARE(Zu_GetIni(ini, QStringLiteral("Connect"), QStringLiteral("C1"), QStringLiteral("-")), QStringLiteral("-"));
        QCOMPARE(Zu_GetIni(ini, QStringLiteral("Connect"), QStringLiteral("Keep"), QString()), QStringLiteral("me"));

        // An empty list with a chosen string keeps that string as C0; removing all first writes anew.
        QVERIFY(list.Write({}, strings[0], true).isEmpty());
        QCOMPARE(list.Read(true).Strings, QStringList({strings[0]}));
        // The start of the file shows Keep still first, followed directly by the new C0.
        QVERIFY(FileBytes(ini).startsWith("[Connect]\r\nKeep=me\r\nC0="));
    }

    void argSwitch_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("switchText");
        QTest::addColumn<bool>("matches");
        // Case is ignored. An argument longer than the switch matches when it begins with the
        // whole switch, and a two-character argument matches when it begins the switch. A lone
        // minus, an empty argument and "-D2" against "-DEBUG" do not match.
        QTest::newRow("whole, small letters") << "-debug" << "-DEBUG" << true;
        QTest::newRow("argument longer") << "-C:DSN=my-db" << "-C:" << true;
        QTest::newRow("two characters begin the switch") << "-D" << "-DEBUG" << true;
        QTest::newRow("lone minus") << "-" << "-DEBUG" << false;
        QTest::newRow("empty") << "" << "-ZU" << false;
        QTest::newRow("other switch") << "-D2" << "-DEBUG" << false;
    }
    void argSwitch()
    {
        QFETCH(QString, arg);
        QFETCH(QString, switchText);
        QTEST(Zu_ArgSwitch(arg, switchText), "matches");
    }

    void computerNameWarnings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("warnings");
        // Two warnings are possible: one for characters such as an underscore or a blank, and one
        // for a name of 16 or more characters. Fifteen characters give none. When both apply, the
        // character warning comes first.
        const QString chars = QStringLiteral("マシン名にORACLEで利用できない文字が含まれています");
        const QString length = QStringLiteral("マシン名が１６文字以上あります。マシン名を変更してください");
        QTest::newRow("plain") << QStringLiteral("devbox") << QStringList{};
        QTest::newRow("fifteen characters") << QString(15, QLatin1Char('a')) << QStringList{};
        QTest::newRow("underscore") << QStringLiteral("dev_box") << QStringList{chars};
        QTest::newRow("blank") << QStringLiteral("dev box") << QStringList{chars};
        QTest::newRow("sixteen characters") << QString(16, QLatin1Char('a')) << QStringList{length};
        QTest::newRow("both, in order") << QStringLiteral("a_very_long_hostname") << QStringList{chars, length};
    }
    void computerNameWarnings()
    {
        QFETCH(QString, name);
        QTEST(Zu_ComputerNameWarnings(name), "warnings");
    }

    void failedWriteKeepsTheOldFile_data()
    {
        // The shared rows supply the fault column. FullDisk fills a small disk, and the other rows
        // limit the file size.
        AddWriteFaultRows();
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, fault);
        QTemporaryDir dir;
        // When the fault needs a small mount that cannot be made here, the row is skipped with the
        // refusal as its reason.
        const std::optional<TestMount> disk = SmallDiskFor(fault, dir.path());
        if (disk && !disk->mounted())
            QSKIP(disk->refusal().constData());
        const QString path = dir.filePath(QStringLiteral("ENV.ini"));
        // Eight keys with values repeated four times make the file large, so rewriting it needs
        // much more room than a single page.
        for (int n = 1; n <= 8; ++n)
            QVERIFY(Zu_PutIni(path, QStringLiteral("DB_TANAKA"), QStringLiteral("T%1").arg(n),
                              QStringLiteral("社員マスタ_%1_").arg(n).repeated(4)));
        const QByteArray before = FileBytes(path);
        bool written = true;
        if (fault == FullDisk) {
            // One page stays free: the lock is taken, the new copy of the file finds no room.
            FillFileSystem(dir.filePath(QStringLiteral("filler")), ::sysconf(_SC_PAGESIZE));
            written = Zu_PutIni(path, QStringLiteral("DB_TANAKA"), QStringLiteral("T1"), QStringLiteral("部署"));
        } else {
            // The limit equals the current file size, and the new T1 value is longer than the old
            // one, so the rewritten file cannot fit. The limit ends with this block.
            FileSizeLimit limit(before.size());
            written = Zu_PutIni(path, QStringLiteral("DB_TANAKA"), QStringLiteral("T1"), QStringLiteral("部署マスタ_1_").repeated(5));
        }
        // Both faults make Zu_PutIni return false, and the file keeps its old bytes exactly.
        QVERIFY(!written);
        QCOMPARE(FileBytes(path), before);
        // Neither the probe, the lock nor a half-written copy is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("ENV")),
                 QStringList{QStringLiteral("ENV.ini")});
    }

    void unreadableFileIsNeverRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ENV.ini"));
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB"), QStringLiteral("T1"), QStringLiteral("社員")));
        QVERIFY(Zu_PutIni(path, QStringLiteral("DB"), QStringLiteral("T2"), QStringLiteral("部署")));
        const QByteArray before = FileBytes(path);
        // The owner may only write. The file cannot be read, so a rewrite could not keep T1 and
        // T2; both the put and the removal must fail and leave the bytes alone.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        {
            // Permission bits apply only while `bits` lives. Where root's overrides cannot be set
            // aside, the slot is skipped.
            PermissionBitsApply bits;
            if (!bits.holds())
                QSKIP("root's permission overrides cannot be set aside here");
            QVERIFY(!Zu_PutIni(path, QStringLiteral("DB"), QStringLiteral("T3"), QStringLiteral("x")));
            QVERIFY(!Zu_DelIni(path, QStringLiteral("DB"), QStringLiteral("T1")));
        }
        QCOMPARE(FileBytes(path), before);
    }

    void concurrentWritersKeepEveryKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ENV/ENV.ini"));
        constexpr int kKeys = 50;
        std::atomic<int> failures = 0;
        // Two threads each put 50 keys with their own prefix into the same file at the same time.
        // Every put must succeed, and no key may be lost to the other thread's read and rewrite.
        auto writer = [&](QChar prefix) {
            for (int n = 0; n < kKeys; ++n) {
                if (!Zu_PutIni(path, QStringLiteral("Connect"), prefix + QString::number(n), QStringLiteral("v%1").arg(n)))
                    ++failures;
            }
        };
        std::thread a(writer, QLatin1Char('A'));
        std::thread b(writer, QLatin1Char('B'));
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        // After both threads finish, all 100 keys must read back with their values.
        for (const QChar prefix : {QLatin1Char('A'), QLatin1Char('B')}) {
            for (int n = 0; n < kKeys; ++n)
                QCOMPARE(Zu_GetIni(path, QStringLiteral("Connect"), prefix + QString::number(n), QString()),
                         QStringLiteral("v%1").arg(n));
        }
    }

    void otherKeysKeepTheirText_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("c0");
        // Columns: the starting bytes, the value put as C1, the exact bytes expected afterwards,
        // and C0 as read back.
        const QString head = QStringLiteral("[Connect]\r\nC0=");
        const QString path = QStringLiteral("müller/€uro😀.db");
        const QByteArray mark("\xEF\xBB\xBF");
        // A UTF-8 file stays UTF-8, even when the code page could hold all its text, and keeps a
        // leading mark. A code page 932 file becomes wholly UTF-8 once a value needs it.
        // Half-width katakana stay code page 932.
        QTest::newRow("UTF-8 stays UTF-8") << (head + path + "\r\n").toUtf8() << QStringLiteral("x")
                                           << (head + path + "\r\nC1=x\r\n").toUtf8() << path;
        QTest::newRow("UTF-8 the code page could hold stays UTF-8")
            << (head + "社員\r\n").toUtf8() << QStringLiteral("部署") << (head + "社員\r\nC1=部署\r\n").toUtf8()
            << QStringLiteral("社員");
        QTest::newRow("UTF-8 keeps its mark") << mark + (head + path + "\r\n").toUtf8() << QStringLiteral("x")
                                              << mark + (head + path + "\r\nC1=x\r\n").toUtf8() << path;
        QTest::newRow("a value beyond the code page makes the file UTF-8")
            << CodePage932Encode(head + "社員\r\n") << path << (head + "社員\r\nC1=" + path + "\r\n").toUtf8()
            << QStringLiteral("社員");
        QTest::newRow("half-width katakana stay code page 932")
            << CodePage932Encode(head + "ﾃｽ\r\n") << QStringLiteral("ｶﾅ")
            << CodePage932Encode(head + "ﾃｽ\r\nC1=ｶﾅ\r\n") << QStringLiteral("ﾃｽ");
    }
    void otherKeysKeepTheirText()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ledgrin.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The raw bytes are written directly, so the starting encoding and any mark are exactly
        // the row's.
        file.write(before);
        file.close();
        QVERIFY(Zu_PutIni(path, QStringLiteral("Connect"), QStringLiteral("C1"), value));
        QTEST(FileBytes(path), "after");
        QTEST(Zu_GetIni(path, QStringLiteral("Connect"), QStringLiteral("C0"), QString()), "c0");
        QCOMPARE(Zu_GetIni(path, QStringLiteral("Connect"), QStringLiteral("C1"), QString()), value);
    }

    void failedPageWriteIsTold()
    {
        QTemporaryDir work;
        SetSecretKeyFile(work.filePath(QStringLiteral("config/secret.key")));
        qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
        TFormMain main;
        TFormMemo memo;
        GComWrkPATH = work.path();
        GComWrkUserName.clear();
        // A folder stands where page file 0 must go.
        QVERIFY(QDir().mkpath(MemoPageFile(0)));
        const QString told = QStringLiteral("*E:ファイルに書き込めません。(") + MemoPageFile(0) + QStringLiteral(")");

        // "環境書込" stops at the page that failed and says so on its error line.
        writeEnvironment(main);
        // The error line carries the told text, while T8 already holds ButtonMemo8's caption: the
        // settings file was written before page 0 failed, and page 1 was never written.
        QCOMPARE(errorLine(main), told);
        QCOMPARE(Zu_GetIni(EnvIniFile(), QStringLiteral("DB"), QStringLiteral("T8"), QString()),
                 windowtest::Widget<QPushButton>(main, QStringLiteral("ButtonMemo8"))->text());
        QVERIFY(!QFile::exists(MemoPageFile(1)));

        // The workbench's closing tries every page and tells the first that failed.
        GComWrkZuEnv = 1;
        ReportRecorder reported;
        memo.done(0);
        GComWrkZuEnv = 0;
        // Closing goes on past the failed page 0, yet only one report comes, and it is for that
        // page.
        QCOMPARE(reported.texts(), QStringList{told});
        QVERIFY(QFile::exists(MemoPageFile(1)));
        QVERIFY(QFile::exists(MemoPageFile(11)));
    }

    void debugMode_data()
    {
        QTest::addColumn<QString>("fileValue");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        const QString prog = QStringLiteral("ledgrin");
        // The mode comes from [Debug] Mode in the file. Any -D<n> argument overrides it, the last
        // one winning. "-DEBUG" gives 0. Values outside 0 to 65535, and text that is not a number,
        // give 0. A "-d" inside a -C: or -T: value is not a switch.
        QTest::newRow("file") << QStringLiteral("3") << QStringList{prog} << 3;
        QTest::newRow("no file value") << QString() << QStringList{prog} << 0;
        QTest::newRow("argument wins") << QStringLiteral("3") << QStringList{prog, QStringLiteral("-D2")} << 2;
        QTest::newRow("later argument wins") << QString() << QStringList{prog, QStringLiteral("-D2"), QStringLiteral("-d7")} << 7;
        QTest::newRow("-DEBUG means 0") << QStringLiteral("5") << QStringList{prog, QStringLiteral("-DEBUG")} << 0;
        QTest::newRow("largest") << QStringLiteral("65535") << QStringList{prog} << 65535;
        QTest::newRow("file out of range") << QStringLiteral("65536") << QStringList{prog} << 0;
        QTest::newRow("file negative") << QStringLiteral("-1") << QStringList{prog} << 0;
        QTest::newRow("file not a number") << QStringLiteral("abc") << QStringList{prog} << 0;
        QTest::newRow("-D inside a connection string") << QStringLiteral("3")
                                                       << QStringList{prog, QStringLiteral("-C:DSN=my-db;UID=x")} << 3;
        QTest::newRow("-D inside a title") << QString() << QStringList{prog, QStringLiteral("-T:x-d5")} << 0;
        QTest::newRow("small letters begin") << QString() << QStringList{prog, QStringLiteral("-d4")} << 4;
        QTest::newRow("argument out of range") << QString() << QStringList{prog, QStringLiteral("-D70000")} << 0;
    }
    void debugMode()
    {
        QFETCH(QString, fileValue);
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ENV/Dummyvm.ini"));
        // Only rows with a non-null file value write the file. The others read with no file
        // present.
        if (!fileValue.isNull())
            QVERIFY(Zu_PutIni(path, QStringLiteral("Debug"), QStringLiteral("Mode"), fileValue));
        QCOMPARE(int(Zu_ReadDebugMode(path, args)), mode);
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
