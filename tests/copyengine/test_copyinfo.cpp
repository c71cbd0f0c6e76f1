// Copy-information files (".CPI") written and read back, their reading rules, and batch lists (".CIS").
#include "copyengine/copyinfo.h"
#include "common/zu_codepage.h"
#include "common/zu_textlines.h"
#include "dbaccess/connsecret.h"
#include "tests/common/filefaults.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Its password sits in double quotes and holds a semicolon, a blank and a single quote. roundTrip
// checks that the file lacks the piece "ss wo", so the password can only be stored encrypted, and
// the passwords test reads this same string back through encryption.
const QString kPgConnect =
    QStringLiteral("Provider=PostgreSQL;Data Source=db.example:5432;Location=売上;User ID=app;Password=\"pa;ss wo'rd\"");
// A destination string with no password, whose file path mixes Japanese text and a blank.
const QString kSqliteConnect = QStringLiteral("Provider=SQLite;Data Source=/data/コピー 先.db");

// The set-up that each test starts from and changes. Every field is filled, so a field lost in
// writing or reading shows up when fields() are compared.
TCopySetup sampleSetup()
{
    TCopySetup setup;
    setup.SourceConnect = kPgConnect;
    setup.DestConnect = kSqliteConnect;
    setup.SourceTable = QStringLiteral("受注");
    setup.DestTable = QStringLiteral("受注_控え");
    setup.DestKind = QStringLiteral("POSTGRESQL");
    setup.Condition = QStringLiteral("WHERE 区分 = '1'");
    setup.Truncate = true;
    // Each mapping line has nine items, like a row of the mapping grid; the leading blank in " 1"
    // and the empty items must come back exactly.
    setup.MappingLines = {{" 1", "ID", "", "ID", "int4", "", "写", "I", ""},
                          {" 2", "", "", "名前", "varchar", "未定", "", "", "HS"}};
    return setup;
}

// The fields of a set-up, one text each; mapping lines as items joined by "|", lines by "/".
QStringList fields(const TCopySetup &ArgSetup)
{
    QStringList mapping;
    for (const QStringList &items : ArgSetup.MappingLines)
        mapping << items.join(QLatin1Char('|'));
    // The order of the texts is source and destination connections, tables, kind, condition, the
    // truncate flag as "1" or "0", then the mapping. The expected lists in readingRules_data
    // follow this order, and no mapping lines gives an empty last text.
    return {ArgSetup.SourceConnect, ArgSetup.DestConnect, ArgSetup.SourceTable, ArgSetup.DestTable, ArgSetup.DestKind,
            ArgSetup.Condition,     ArgSetup.Truncate ? QStringLiteral("1") : QStringLiteral("0"),
            mapping.join(QLatin1Char('/'))};
}

} // namespace

// Every slot writes or reads its files below one temporary folder, which lasts as long as the test
// object.
class TestCopyInfo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by freshPath and by the slots that name files themselves, so every file or folder
    // made during the run gets a number of its own.
    int m_count = 0;

    // Gives each caller its own empty numbered folder, so checks on the written name, the ".BAK"
    // file and a folder's whole listing see only that test's files.
    QString freshPath(const QString &ArgName)
    {
        const QString folder = m_dir.filePath(QString::number(++m_count));
        // Only the numbered folder is made here. For "sub dir/a.CPI" in extension_data the folder
        // "sub dir" doesn't exist yet, and the test expects WriteCopyInfo to make it.
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + ArgName;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the password key at a path inside the temporary folder whose folders don't exist
        // yet. This runs before every other slot, so each encryption and reading of a password
        // below sees this setting.
        SetSecretKeyFile(m_dir.filePath(QStringLiteral("config/ledgrin/secret.key")));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<QStringList>>("mapping");
        // True when every character fits code page 932; roundTrip then expects a file that isn't
        // UTF-8, and a UTF-8 file otherwise.
        QTest::addColumn<bool>("codePage");
        const QList<QStringList> plain = sampleSetup().MappingLines;
        QTest::newRow("one line") << "WHERE 区分 = '1'" << plain << true;
        // Several lines with a comma inside quotes, an empty line, a comment line and a closing
        // line break; all must come back unchanged.
        QTest::newRow("several lines") << "WHERE A = 1\n  AND B IN ('a,b', 'c d')\n\n-- 終わり\n" << plain << true;
        // The old-style reading in roundTrip sees an empty first line here, so it must give an
        // empty condition.
        QTest::newRow("first line empty") << "\nORDER BY 1" << plain << true;
        // Condition lines that look like a TABLE_D key, a "#SELECT_SQL+=" line and a nine-item
        // mapping line. They must stay part of the condition and change no other field.
        QTest::newRow("lines that look like keys") << "WHERE 1=1\nTABLE_D=x\n#SELECT_SQL+=y\n1,2,3,4,5,6,7,8,9" << plain
                                                   << true;
        // Mapping items hold commas, double quotes, leading blanks, a full-width blank and a tab.
        // The first items "#3" and "TABLE_S=x" must be read neither as a comment nor as a key.
        QTest::newRow("cells with comma, blank, quote")
            << QString() << QList<QStringList>{{"1", "A", "n,o", "B", "t", "a, \"b\" c", "写", "", "HS A"},
                                               {"", "", "", "全角　空白", "", " lead", "", "", "\t"},
                                               {"#3", "", "", "C", "", "\"", "", "", ""},
                                               {"TABLE_S=x", "", "", "D", "", "", "", "", ""}}
            << true;
        // Characters outside code page 932, so the file must be written as UTF-8 and still read
        // back the same.
        QTest::newRow("beyond code page 932") << "WHERE 名 = '𠮷野家 😀'" << QList<QStringList>{{"1", "", "", "D", "", "🍣", "", "", ""}}
                                              << false;
    }
    void roundTrip()
    {
        QFETCH(QString, condition);
        QFETCH(QList<QStringList>, mapping);
        QFETCH(bool, codePage);
        TCopySetup setup = sampleSetup();
        setup.Condition = condition;
        setup.MappingLines = mapping;
        QString written;
        QString error;
        // WriteCopyInfo may change the name (see extension), so every later step uses the path it
        // returns in written.
        QVERIFY2(WriteCopyInfo(freshPath(QStringLiteral("受注 copy.CPI")), setup, written, error), qPrintable(error));
        TCopySetup read;
        QVERIFY2(ReadCopyInfo(written, read, error), qPrintable(error));
        QCOMPARE(fields(read), fields(setup));

        const QByteArray bytes = FileBytes(written);
        QCOMPARE(IsUtf8Text(bytes), !codePage);
        // Lines end in CR LF, including the last one.
        QVERIFY(bytes.endsWith("\r\n"));
        // The passwords are stored encrypted, never in the clear.
        QVERIFY(bytes.contains("ENC1:"));
        QVERIFY(!bytes.contains("ss wo"));
        // A reader that skips "#" lines as comments gets the condition's first line, as such readers did.
        QStringList lines;
        QVERIFY(ReadTextLines(written, lines));
        // Drops every line that starts with "#", which removes the condition's further lines.
        // Because the mapping must still match afterwards, no written mapping line may start with
        // "#", not even the one whose first item is "#3".
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith('#'); }), lines.end());
        // Named in the temporary folder's root with the shared counter, so each data row gets a
        // file of its own.
        const QString old = m_dir.filePath(QStringLiteral("old%1.CPI").arg(++m_count));
        QVERIFY(WriteTextLines(old, lines));
        QVERIFY(ReadCopyInfo(old, read, error));
        // Only the condition's first line is on the plain key line; for "first line empty" that is
        // the empty text.
        QCOMPARE(read.Condition, condition.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(read.MappingLines, mapping);
    }

    void blankCondition()
    {
        // A condition of blanks and line breaks alone is not written.
        TCopySetup setup = sampleSetup();
        setup.Condition = QStringLiteral(" \n\t\n");
        QString written;
        QString error;
        QVERIFY(WriteCopyInfo(freshPath(QStringLiteral("a.CPI")), setup, written, error));
        // The key is left out entirely, not written with blanks.
        QVERIFY(!FileBytes(written).contains("SELECT_SQL"));
        TCopySetup read;
        QVERIFY(ReadCopyInfo(written, read, error));
        // A file without the key reads back an empty condition, not the blanks that were set.
        QCOMPARE(read.Condition, QString());
    }

    void readingRules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const QString dest = QStringLiteral("Provider=SQLite;Data Source=b.db");
        // Keys match in any letter case. The expected list follows fields(), so the kind comes
        // before the condition even though the file has it after; "1" sets truncate.
        QTest::newRow("keys in any letter case")
            << QStringList{"connectstr_s=Provider=SQLite;Data Source=a.db", "CONNECTSTR_D=" + dest, "Table_S=T1",
                           "select_sql=WHERE x=1", "TABLE_d=T2", "comcnsdbtype_d=ORACLE", "outtabletrncate=1"}
            << QStringList{"Provider=SQLite;Data Source=a.db", dest, "T1", "T2", "ORACLE", "WHERE x=1", "1", ""};
        // A line starting with "#" is skipped even when the rest is a key or a full mapping line.
        // Without OUTTABLETRNCATE the flag reads as "0".
        QTest::newRow("comments and empty lines skipped")
            << QStringList{"", "# TABLE_S=X", "TABLE_S=T1", "", "#1,a,,a,,,,,"}
            << QStringList{"", "", "T1", "", "", "", "0", ""};
        // The bare "TABLE_" line has no "=" and no value, yet it is taken as TABLE_S and empties
        // the "T1" set by the line before.
        QTest::newRow("a leading part of a key is that key")
            << QStringList{"TABLE_S=T1", "TABLE_"} << QStringList{"", "", "", "", "", "", "0", ""};
        // After OUTTABLETRNCATE, the seven-item line is dropped while the eight-item lines are
        // kept with eight items. The third line shows that blanks also separate items and that
        // double quotes hold "c d" and an empty item together.
        QTest::newRow("short mapping lines ignored")
            << QStringList{"OUTTABLETRNCATE=0", "1,a,,a,,,", "2,b,,b,,,,", "3 \"c d\" \"\" c,,,,H"}
            << QStringList{"", "", "", "", "", "", "0", "2|b||b||||/3|c d||c||||H"};
        // The nine-item line before OUTTABLETRNCATE is dropped; only the one after it becomes a
        // mapping line.
        QTest::newRow("mapping lines before the structures are read")
            << QStringList{"1,a,,a,,,,,", "OUTTABLETRNCATE=1", "2,b,,b,,,,,"}
            << QStringList{"", "", "", "", "", "", "1", "2|b||b|||||"};
        // Plain values keep their first 256 characters and the condition its first 1024: 300 "T"s
        // come back as 256, and 1100 "w"s as 1024.
        QTest::newRow("values cut") << QStringList{"TABLE_S=" + QString(300, 'T'), "SELECT_SQL=" + QString(1100, 'w')}
                                    << QStringList{"", "", QString(256, 'T'), "", "", QString(1024, 'w'), "0", ""};
        // A connection string in the clear is cut at 256 like any value; the passwords test shows
        // that an encrypted one is not.
        QTest::newRow("clear connection string cut") << QStringList{"CONNECTSTR_D=" + dest + QString(300, ';')}
                                                     << QStringList{"", (dest + QString(300, ';')).left(256), "", "", "", "", "0", ""};
        // A "#SELECT_SQL+=" line adds a line break and its text only while it follows SELECT_SQL
        // or another such line. The line before SELECT_SQL and the one after TABLE_S are dropped,
        // and the empty one leaves the trailing line break.
        QTest::newRow("further condition lines only after the first")
            << QStringList{"#SELECT_SQL+=lost", "SELECT_SQL=WHERE a=1", "#SELECT_SQL+=AND b=2", "#SELECT_SQL+=",
                           "TABLE_S=T", "#SELECT_SQL+=lost too"}
            << QStringList{"", "", "T", "", "", "WHERE a=1\nAND b=2\n", "0", ""};
    }
    void readingRules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        // A lower-case ".cpi" name is read as well.
        const QString path = m_dir.filePath(QStringLiteral("rules%1.cpi").arg(++m_count));
        QVERIFY(WriteTextLines(path, lines));
        TCopySetup read;
        QString error;
        QVERIFY2(ReadCopyInfo(path, read, error), qPrintable(error));
        QCOMPARE(fields(read), expected);
    }

    void passwords_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("connect");
        QTest::newRow("clear") << false << kPgConnect;
        // The same string, stored through EncryptConnectPassword, must come back as the clear
        // text.
        QTest::newRow("encrypted") << true << kPgConnect;
        // An encrypted password makes the line far longer than the 256 characters that a value keeps.
        QTest::newRow("encrypted, long") << true
                                         << "Provider=PostgreSQL;Data Source=h;Location=" + QString(150, 'd')
                                                + ";User ID=u;Password=" + QString(40, 'p');
    }
    void passwords()
    {
        QFETCH(bool, encrypted);
        QFETCH(QString, connect);
        QString error;
        const QString stored = encrypted ? EncryptConnectPassword(connect, error) : connect;
        QVERIFY(error.isEmpty());
        // Only the long row exceeds 200 characters: 43 + 150 + 20 + 40 = 253, which would fit in
        // 256 in the clear. Encrypted it goes past 256, so reading must not cut an encrypted value
        // as it cuts a clear one.
        if (connect.size() > 200)
            QVERIFY(stored.size() > 256);
        const QString path = m_dir.filePath(QStringLiteral("pw%1.CPI").arg(++m_count));
        QVERIFY(WriteTextLines(path, {"CONNECTSTR_S=" + stored, "CONNECTSTR_D=" + stored}));
        TCopySetup read;
        QVERIFY2(ReadCopyInfo(path, read, error), qPrintable(error));
        // Both connection keys read back as the clear string in every row.
        QCOMPARE(read.SourceConnect, connect);
        QCOMPARE(read.DestConnect, connect);
    }

    void extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // Any other extension is replaced by ".CPI", even after several dots.
        QTest::newRow("other extension") << "set.up.txt" << "set.up.CPI";
        // A name without an extension gets ".CPI" added, with its blank kept.
        QTest::newRow("none") << "コピー 設定" << "コピー 設定.CPI";
        // A lower-case ".cpi" is written in upper case.
        QTest::newRow("lower case") << "a.cpi" << "a.CPI";
        // A subfolder that doesn't exist yet is made, and the name is kept.
        QTest::newRow("new folder") << "sub dir/a.CPI" << "sub dir/a.CPI";
    }
    void extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        const QString path = freshPath(name);
        QString result;
        QString error;
        QVERIFY2(WriteCopyInfo(path, sampleSetup(), result, error), qPrintable(error));
        // The expected path keeps the requested folder, "sub dir" included, and takes only the
        // file name from the written path.
        const QString expected = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(written).fileName();
        QCOMPARE(result, expected);
        QVERIFY(QFileInfo::exists(expected));
    }

    // Three set-ups are written to one path in turn. After each write the file holds the newest,
    // and from the second write on "bak.BAK" holds the one written just before.
    void backupKept()
    {
        const QString path = freshPath(QStringLiteral("bak.CPI"));
        const QString bak = QFileInfo(path).path() + QStringLiteral("/bak.BAK");
        QList<TCopySetup> setups;
        for (const char *table : {"first", "second", "third"}) {
            TCopySetup setup = sampleSetup();
            setup.SourceTable = QString::fromLatin1(table);
            setups << setup;
            QString written;
            QString error;
            QVERIFY2(WriteCopyInfo(path, setup, written, error), qPrintable(error));
            TCopySetup read;
            QVERIFY(ReadCopyInfo(path, read, error));
            QCOMPARE(read.SourceTable, setup.SourceTable);
            // The first write finds no earlier file, so no ".BAK" exists yet.
            QCOMPARE(QFileInfo::exists(bak), setups.size() > 1);
            if (setups.size() > 1) {
                QVERIFY(ReadCopyInfo(bak, read, error));
                // setups.size() - 2 is the set-up before the last one: after the third write the
                // backup holds "second", not "first".
                QCOMPARE(fields(read), fields(setups[setups.size() - 2]));
            }
        }
    }

    void unwritableFolderKeepsTheFile()
    {
        const QString path = freshPath(QStringLiteral("kept.CPI"));
        const QString folder = QFileInfo(path).path();
        QString written;
        QString error;
        QVERIFY(WriteCopyInfo(path, sampleSetup(), written, error));
        const QByteArray before = FileBytes(path);
        TCopySetup other = sampleSetup();
        other.SourceTable = QStringLiteral("other");
        // Removes write permission from the folder, so WriteCopyInfo can neither replace the file
        // nor create any file beside it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        bool wrote = false;
        {
            // PermissionBitsApply, a test helper, reports through holds() whether permission bits
            // take effect for this process.
            const PermissionBitsApply bits;
            if (!bits.holds()) {
                // Write permission is restored before skipping; otherwise the temporary folder
                // could not be removed at the end.
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("root keeps its permission overrides here");
            }
            wrote = WriteCopyInfo(path, other, written, error);
        }
        // Restored before any check, since a failing QVERIFY returns at once and would leave the
        // folder unwritable.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!wrote);
        QVERIFY(!error.isEmpty());
        // The failed write leaves the earlier file byte for byte as it was, and the folder holds
        // no ".BAK" or other leftover file.
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"kept.CPI"});
    }

    void batchList()
    {
        const QString path = m_dir.filePath(QStringLiteral("一括.CIS"));
        // Lines that start with "#" and empty lines are skipped; every other line is a path, kept
        // as written.
        QVERIFY(WriteTextLines(path, {"# nightly", "/data/受注 copy.CPI", "", "relative.cpi", " #not a comment",
                                      "#/data/skipped.CPI", "/missing.CPI"}));
        QStringList paths;
        QString error;
        QVERIFY(ReadCopyBatchList(path, paths, error));
        // " #not a comment" keeps its leading blank because only a "#" in the first position marks
        // a comment. Neither "/missing.CPI" nor the relative path is checked against the disk.
        QCOMPARE(paths, (QStringList{"/data/受注 copy.CPI", "relative.cpi", " #not a comment", "/missing.CPI"}));
        // A list file that doesn't exist fails, and the error names the file.
        QVERIFY(!ReadCopyBatchList(m_dir.filePath(QStringLiteral("none.CIS")), paths, error));
        QVERIFY(error.contains(QStringLiteral("none.CIS")));
    }

    void unreadableFile()
    {
        TCopySetup read;
        QString error;
        QVERIFY(!ReadCopyInfo(m_dir.filePath(QStringLiteral("none.CPI")), read, error));
        // The message for a file that can't be read starts with this fixed text.
        QVERIFY(error.startsWith(QStringLiteral("ファイルを読めません(")));
    }
};

QTEST_GUILESS_MAIN(TestCopyInfo)
#include "test_copyinfo.moc"
