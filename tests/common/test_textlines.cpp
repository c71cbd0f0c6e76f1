// Whole text files as lines (memo pages, SQL files, settings): a failed write keeps the old file, and
// each file is read and written in an encoding that loses none of its text.
#include "common/zu_codepage.h"
#include "common/zu_readonly.h"
#include "common/zu_textlines.h"
#include "filefaults.h"
#include "reportrecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

// Tests WriteTextLines, ReadTextLines, Zu_FileReadOnly and TZuReplaceReadOnly on files in a fresh
// QTemporaryDir for each test. A write that cannot finish, on a full disk or under a file size
// limit, must leave the earlier bytes in place and no extra file behind. A read-only file is
// replaced only inside a TZuReplaceReadOnly whose question was answered yes, and its permission
// bits come back afterwards. Lines are written with CR LF, in code page 932 unless that would lose
// a character or a Unicode encoding is named, and they read back as the same lines.
class TestTextLines : public QObject {
    Q_OBJECT

private slots:
    void failedWriteKeepsTheOldFile_data()
    {
        // Each row from AddWriteFaultRows names one kind of fault in the fault column.
        AddWriteFaultRows();
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, fault);
        QTemporaryDir dir;
        const std::optional<TestMount> disk = SmallDiskFor(fault, dir.path());
        // When a small disk is needed but could not be mounted, the row is skipped with the reason
        // it gives.
        if (disk && !disk->mounted())
            QSKIP(disk->refusal().constData());
        const QString path = dir.filePath(QStringLiteral("Memo0.ini"));
        QVERIFY(WriteTextLines(path, {QStringLiteral("SELECT *"), QStringLiteral("FROM 社員")}));
        const QByteArray before = FileBytes(path);
        // Small enough to sit in a write buffer until the file is closed.
        const QStringList longer{QStringLiteral("SELECT *"), QStringLiteral("FROM 社員"), QStringLiteral("WHERE 社員コード = '0001'")};
        // FullDisk fills the file system so the longer text cannot fit; every other fault caps the
        // file size at the old length, which the longer text exceeds.
        if (fault == FullDisk) {
            FillFileSystem(dir.filePath(QStringLiteral("filler")));
            QVERIFY(!WriteTextLines(path, longer));
        } else {
            FileSizeLimit limit(before.size());
            QVERIFY(!WriteTextLines(path, longer));
        }
        // The old bytes must survive, and no other file whose name contains Memo, hidden ones
        // included, may be left in the folder.
        QCOMPARE(FileBytes(path), before);
        QDir::Filters files = QDir::Files | QDir::Hidden;
        QCOMPARE(QDir(dir.path()).entryList(files).filter(QStringLiteral("Memo")), QStringList{QStringLiteral("Memo0.ini")});
    }

    // A file marked read-only is never replaced unasked, root's power to write it notwithstanding.
    // A window asks: no leaves the file alone; yes replaces it and the mark comes back on the new file.
    void readOnlyFileIsReplacedOnlyWhenGranted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer"); // 0: nothing is asked
        QTest::newRow("writable: not asked") << 0644 << 0;
        // 0444, 0400 and 0555 all clear the owner write bit; the answer column holds what the
        // question box returns.
        QTest::newRow("0444, no") << 0444 << int(mrNo);
        QTest::newRow("0444, yes") << 0444 << int(mrYes);
        QTest::newRow("0400, yes") << 0400 << int(mrYes);
        QTest::newRow("0555, yes") << 0555 << int(mrYes);
    }
    void readOnlyFileIsReplacedOnlyWhenGranted()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script.sql"));
        QVERIFY(WriteTextLines(path, {QStringLiteral("old")}));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const QByteArray before = FileBytes(path);
        // Read-only means the owner write bit 0200 is clear, even though root could still write
        // the file.
        const bool marked = (mode & 0200) == 0;
        QCOMPARE(Zu_FileReadOnly(path), marked);
        // WriteTextLines on its own refuses a marked file and leaves its bytes untouched.
        QCOMPARE(WriteTextLines(path, {QStringLiteral("new")}), !marked);
        if (marked)
            QCOMPARE(FileBytes(path), before);
        // A missing file does not count as read-only.
        QVERIFY(!Zu_FileReadOnly(dir.filePath(QStringLiteral("none.sql"))));

        // The recorder answers each question box with the row's answer and keeps its text.
        ReportRecorder boxes(static_cast<std::uint16_t>(answer));
        {
            // Leaving this scope must put the original permission bits back, as the stat check
            // below requires.
            const TZuReplaceReadOnly replace(nullptr, path);
            // Granted is true both for a writable file, where nothing is asked, and for a yes.
            QCOMPARE(replace.Granted(), answer != mrNo);
            if (replace.Granted())
                QVERIFY(WriteTextLines(path, {QStringLiteral("newer")}));
        }
        // A marked file raises exactly one box; a writable one raises none.
        QCOMPARE(boxes.texts().size(), answer == 0 ? 0 : 1);
        QCOMPARE(FileBytes(path), answer == mrNo ? before : QByteArray("newer\r\n"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The file keeps its row's mode bits, whether it was left alone or replaced.
        QCOMPARE(int(status.st_mode & 0777), mode);
    }

    void writtenEncoding_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("unicode");         // -1: none named
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QByteArray>("bytes");
        const QString japanese = QStringLiteral("社員ｶﾅ");
        const QString beyond = QStringLiteral("müller/€uro😀.db");
        QTest::newRow("code page 932") << QStringList{japanese} << -1 << false
                                       << CodePage932Encode(japanese + QStringLiteral("\r\n"));
        // A single line outside code page 932 switches the whole file to UTF-8, not only that
        // line.
        QTest::newRow("beyond the code page: UTF-8, not \"?\"") << QStringList{japanese, beyond} << -1 << false
            << (japanese + QStringLiteral("\r\n") + beyond + QStringLiteral("\r\n")).toUtf8();
        QTest::newRow("UTF-8 kept") << QStringList{japanese} << int(QStringConverter::Utf8) << false
                                    << (japanese + QStringLiteral("\r\n")).toUtf8();
        QTest::newRow("UTF-8 mark kept") << QStringList{japanese} << int(QStringConverter::Utf8) << true
                                         << QByteArray("\xEF\xBB\xBF") + (japanese + QStringLiteral("\r\n")).toUtf8();
        const QString line = beyond + QStringLiteral("\r\n");
        const QByteArray utf16(reinterpret_cast<const char *>(line.utf16()), line.size() * 2); // this machine is little-endian
        // UTF-16LE with a mark writes FF FE ahead of the little-endian code units.
        QTest::newRow("UTF-16 kept") << QStringList{beyond} << int(QStringConverter::Utf16LE) << true
                                     << QByteArray("\xFF\xFE") + utf16;
    }
    void writtenEncoding()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, unicode);
        QFETCH(bool, mark);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.sql"));
        TextFileEncoding encoding;
        if (unicode >= 0)
            encoding = {QStringConverter::Encoding(unicode), mark};
        QVERIFY(WriteTextLines(path, lines, encoding));
        QCOMPARE(FileBytes(path), bytes);
        QStringList back;
        TextFileEncoding found;
        // Whatever the encoding, the written file reads back into the same lines.
        QVERIFY(ReadTextLines(path, back, found));
        QCOMPARE(back, lines);
    }

    void readEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("code page 932") << CodePage932Encode(QStringLiteral("C0=社員")) << QStringLiteral("C0=社員") << false;
        QTest::newRow("ASCII") << QByteArray("C0=x") << QStringLiteral("C0=x") << false;
        QTest::newRow("UTF-8") << QStringLiteral("C0=müller/€uro😀.db").toUtf8() << QStringLiteral("C0=müller/€uro😀.db") << true;
        // ﾃｽ and ﾏｲ in code page 932 are also the UTF-8 bytes of "ý" and "ϲ".
        QTest::newRow("half-width katakana alone") << CodePage932Encode(QStringLiteral("T1=ﾃｽ")) << QStringLiteral("T1=ﾃｽ") << false;
        // Still code page 932 when the katakana sit among spaces and underscores.
        QTest::newRow("half-width katakana words")
            << CodePage932Encode(QStringLiteral("ﾃｽ ﾏｲ_ﾃｽ")) << QStringLiteral("ﾃｽ ﾏｲ_ﾃｽ") << false;
        // Accented Latin letters inside words are read as UTF-8, unlike the katakana rows.
        QTest::newRow("accented letters in words") << QStringLiteral("café Zürich über").toUtf8()
                                                    << QStringLiteral("café Zürich über") << true;
    }
    void readEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QStringList lines;
        TextFileEncoding found;
        QVERIFY(ReadTextLines(path, lines, found));
        QCOMPARE(lines, QStringList{text});
        // found.unicode is set only when the file was read as UTF-8, and none of these files
        // carries a mark.
        QCOMPARE(found.unicode.has_value(), utf8);
        QVERIFY(!found.mark);
    }
};

QTEST_MAIN(TestTextLines)
#include "test_textlines.moc"
