// Encoding detection and the text-file layer, on small real samples and made-up edge files.
#include "common/zu_codepage.h"
#include "common/zu_encodedetect.h"
#include "common/zu_textfile.h"
#include "reportrecorder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the encoding detector CheckEncoding and the Zu_FT text-file layer against sample files in
// the test data folder and against files written into one temporary folder. Detection results are
// integer codes, named by the rows of samples_data, with -1 for undecided. Reading runs Zu_FTOpen,
// then Zu_FTRead until it stops returning 0, with each line left in CnvBuf, then Zu_FTClose.
// Writing runs Zu_FTAOpen, then Zu_FTWrite for each record, then Zu_FTWClose. Each test fills its
// own TFS_Inf. Sample rows marked readsText must read back as kSampleText split at its newlines.
const QString kSampleText = QStringLiteral(
    "日本語のテキスト、カタカナとひらがな。\nSELECT * FROM 表 WHERE 名前 = 'ソ';\n半角ｶﾀｶﾅ");

// Returns the whole file, or an empty array when it cannot be opened, so a missing sample fails
// the comparison instead of stopping the run.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line of the file through the reading pattern of the windows.
QStringList readLines(TFS_Inf &fs)
{
    QStringList lines;
    // When Zu_FTOpen fails the list comes back empty and Zu_FTClose is not called.
    if (Zu_FTOpen(fs) != 0)
        return lines;
    // Any nonzero return ends the loop, whether end of file or an error; lineBreaks shows that end
    // of file is -2 in line mode.
    while (Zu_FTRead(fs) == 0)
        lines << fs.CnvBuf;
    Zu_FTClose(fs);
    return lines;
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void samples_data();
    void samples();
    void checkEncoding_data();
    void checkEncoding();
    void checkEncodingStream();
    void readUndecided_data();
    void readUndecided();
    void lineBreaks_data();
    void lineBreaks();
    void openFailures();
    void fixedLength();
    void write();
    void writeLimits();

private:
    // One folder for the whole run; every file the tests write lives in it and goes away with it.
    QTemporaryDir dir_;
    QString write(const QString &name, const QByteArray &bytes);
};

void TestTextFile::initTestCase()
{
    QVERIFY(dir_.isValid());
}

QString TestTextFile::write(const QString &name, const QByteArray &bytes)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    // A failed or short write aborts the run, because every later check would otherwise read a
    // wrong file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestTextFile::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("readsText");
    QTest::newRow("Shift_JIS") << "cp932.txt" << 0 << true;
    QTest::newRow("EUC-JP") << "eucjp.txt" << 1 << false;
    QTest::newRow("ISO-2022-JP") << "iso2022jp.txt" << 2 << false;
    QTest::newRow("UTF-16LE") << "utf16le.txt" << 3 << true;
    QTest::newRow("UTF-16BE") << "utf16be.txt" << 4 << true;
    QTest::newRow("UTF-8") << "utf8.txt" << 5 << true;
    QTest::newRow("UTF-8 with mark") << "utf8bom.txt" << 6 << true;
    QTest::newRow("UTF-32LE") << "utf32le.txt" << 7 << true;
    QTest::newRow("UTF-32BE") << "utf32be.txt" << 8 << true;
    QTest::newRow("UTF-7") << "utf7.txt" << 9 << false;
    QTest::newRow("ASCII") << "ascii.txt" << -1 << false;
}

void TestTextFile::samples()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(bool, readsText);
    // LEDGRIN_TEST_DIR must expand to a string literal, since it is joined to the folder name by
    // literal concatenation.
    const QString path = QStringLiteral(LEDGRIN_TEST_DIR "/encodings/") + file;
    // The detector on the raw bytes and the file layer's ENCRet must agree on the same code.
    QCOMPARE(CheckEncoding(readBytes(path)), code);
    TFS_Inf fs;
    fs.FNm = path;
    const QStringList lines = readLines(fs);
    QCOMPARE(fs.ENCRet, code);
    // Only rows marked readsText are compared with kSampleText; the ASCII sample holds other text
    // and is checked on its own below.
    if (readsText)
        QCOMPARE(lines, kSampleText.split('\n'));
    if (file == "ascii.txt")
        QCOMPARE(lines, (QStringList{"SELECT * FROM t;", "WHERE a = 'b'"}));
}

void TestTextFile::checkEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ignore");
    QTest::addColumn<int>("code");
    const QByteArray kanji = QString("漢字かな").toUtf8();
    const QByteArray text = QString("日本語のテキスト").toUtf8();
    // Neither empty input nor pure ASCII picks an encoding, so both give -1.
    QTest::newRow("empty") << QByteArray() << 0 << -1;
    QTest::newRow("ascii") << QByteArray("SELECT 1") << 0 << -1;
    // FF FE 00 00 begins with the UTF-16LE mark FF FE, so the UTF-32 marks must be tested first or
    // this would come back as 3.
    QTest::newRow("32LE before 16LE") << QByteArray("\xFF\xFE\x00\x00", 4) << 0 << 7;
    QTest::newRow("16LE mark alone") << QByteArray("\xFF\xFE") << 0 << 3;
    QTest::newRow("32BE") << QByteArray("\x00\x00\xFE\xFF", 4) << 0 << 8;
    // With ieBOM the mark is passed over and the content decides, giving 5 (UTF-8) rather than 6
    // (UTF-8 with mark).
    QTest::newRow("UTF-8 mark ignored") << QByteArray("\xEF\xBB\xBF") + kanji << int(ieBOM) << 5;
    QTest::newRow("JIS escape") << QByteArray("abc\x1B$Bxyz\x1B(B") << 0 << 2;
    QTest::newRow("JIS ignored") << QByteArray("abc\x1B$Bxyz\x1B(B") << int(ieJIS) << -1;
    // An escape cut off after ESC $ is not taken as ISO-2022-JP.
    QTest::newRow("escape cut off") << QByteArray("abc\x1B$") << 0 << -1;
    // The input ends with two of the three bytes of 日, and a cut last character still counts as
    // UTF-8.
    QTest::newRow("UTF-8 cut in a character") << text + text.left(2) << 0 << 5;
    // The UTF-8 bytes of café are also valid EUC-JP, and a tie between the two stays undecided.
    QTest::newRow("tie UTF-8 and EUC") << QByteArray("caf\xC3\xA9") << 0 << -1;
    // With UTF-8 ruled out, the same kanji and kana bytes fall to Shift_JIS (0).
    QTest::newRow("UTF-8 ignored") << kanji << int(ieUTF8) << 0;
    // A lone lead byte at the very end does not spoil an otherwise valid Shift_JIS text.
    QTest::newRow("Shift_JIS lead at end") << CodePage932Encode("日本") + "\x93" << 0 << 0;
    QTest::newRow("invalid everywhere") << QByteArray("\x80\xFF\x80") << 0 << -1;
    QTest::newRow("UTF-7 run") << QByteArray("a +ZeVnLA- b") << 0 << 9;
    // The same UTF-7 run with a trailing semicolon added is no longer taken as UTF-7.
    QTest::newRow("UTF-7 with a symbol") << QByteArray("a +ZeVnLA- b;") << 0 << -1;
}

void TestTextFile::checkEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, ignore);
    QFETCH(int, code);
    QCOMPARE(CheckEncoding(bytes, TIgnoreEncode(ignore)), code);
}

void TestTextFile::checkEncodingStream()
{
    // Three ASCII bytes followed by the six Shift_JIS bytes of 日本語, nine in all.
    QByteArray bytes = "abc" + CodePage932Encode("日本語");
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The second argument limits how many bytes are examined; the first 3 are pure ASCII, so the
    // result is -1.
    QCOMPARE(CheckEncoding(buffer, 3), -1);
    // The stream position is put back after the check, so the next call sees the same bytes.
    QCOMPARE(buffer.pos(), 0);
    // A limit of 0 reaches the Shift_JIS bytes, just as a limit of 1000, beyond all nine bytes,
    // does.
    QCOMPARE(CheckEncoding(buffer, 0), 0);
    QCOMPARE(CheckEncoding(buffer, 1000), 0);
    QByteArray empty;
    QBuffer none(&empty);
    QVERIFY(none.open(QIODevice::ReadOnly));
    QCOMPARE(CheckEncoding(none, 0), -1);
}

void TestTextFile::readUndecided_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // 1100 ASCII bytes, so any non-ASCII text after them starts beyond the first 1024 bytes.
    const QByteArray ascii(1100, 'a');
    const QString asciiText = QString::fromLatin1(ascii);
    // 1022 'a' plus the three bytes of 漢 puts byte 1024 inside 漢, yet the file layer still settles
    // on UTF-8 (5).
    QTest::newRow("UTF-8 cut at byte 1024") << QByteArray(1022, 'a') + "漢字" << 5 << QString(1022, 'a') + "漢字";
    // The sample ends inside ト: the Shift_JIS test scores 10, the UTF-8 test 9.
    QTest::newRow("UTF-8 that the sample takes for Shift_JIS")
        << QByteArray(1013, 'a') + "テストテスト" << 5 << QString(1013, 'a') + "テストテスト";
    QTest::newRow("UTF-8 after ASCII") << ascii + "\n日本" << 5 << asciiText + "\n日本";
    // With only ASCII up to byte 1024, the Shift_JIS tail leaves ENCRet at -1, and the undecided
    // file is still read as code page 932.
    QTest::newRow("Shift_JIS after ASCII") << ascii + "\n" + CodePage932Encode("日本") << -1 << asciiText + "\n日本";
    // CheckEncoding calls these bytes a tie (-1), but the file layer reads and reports them as
    // UTF-8.
    QTest::newRow("tie read as UTF-8") << QByteArray("caf\xC3\xA9") << 5 << "café";
    // The code page 932 bytes of ﾃｽ and ﾏｲ are also the UTF-8 of "ý" and "ϲ".
    QTest::newRow("half-width katakana read as code page 932")
        << CodePage932Encode("T1=ﾃｽ\r\nT2=ﾏｲ ﾃｽ") << -1 << "T1=ﾃｽ\nT2=ﾏｲ ﾃｽ";
    // A zero byte ends the text, so everything after it, later lines included, is dropped.
    QTest::newRow("zero ends the text") << QByteArray("ab\0cd\nef", 8) << -1 << "ab";
}

void TestTextFile::readUndecided()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, text);
    TFS_Inf fs;
    fs.FNm = write("undecided.txt", bytes);
    QCOMPARE(readLines(fs).join('\n'), text);
    QCOMPARE(fs.ENCRet, code);
}

void TestTextFile::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // A final CR LF ends the last line without adding an empty one.
    QTest::newRow("CR LF at the end") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("empty line") << QByteArray("a\n\r\nb") << QStringList{"a", "", "b"};
    // LF followed by CR counts as two breaks, not one, so an empty line lies between.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // A lone break is one empty line, not zero lines.
    QTest::newRow("break alone") << QByteArray("\r\n") << QStringList{""};
}

void TestTextFile::lineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TFS_Inf fs;
    fs.FNm = write("lines.txt", bytes);
    QCOMPARE(Zu_FTOpen(fs), 0);
    // SZ holds the byte size of the file once it is open.
    QCOMPARE(fs.SZ, bytes.size());
    QStringList got;
    while (Zu_FTRead(fs) == 0)
        got << fs.CnvBuf;
    QCOMPARE(got, lines);
    // After the last line, a further read returns -2, sets Status to -3 and clears CnvBuf.
    QCOMPARE(Zu_FTRead(fs), -2);
    QCOMPARE(fs.Status, -3);
    QCOMPARE(fs.CnvBuf, QString());
    QCOMPARE(Zu_FTClose(fs), 0);
    // Closing resets Status to 0 and drops both the stream and its buffer.
    QCOMPARE(fs.Status, 0);
    QVERIFY(!fs.TFS && !fs.TFBuf);
}

void TestTextFile::openFailures()
{
    ReportRecorder reported;
    TFS_Inf fs;
    // An empty file fails with Status -3 and no report, unlike a missing file.
    fs.FNm = write("empty.txt", QByteArray());
    QCOMPARE(Zu_FTOpen(fs), -1);
    QCOMPARE(fs.Status, -3);
    QVERIFY(!fs.TFS);
    QVERIFY(reported.texts().isEmpty());

    fs.FNm = dir_.filePath("missing.txt");
    QCOMPARE(Zu_FTOpen(fs), -1);
    // A missing file sets Status -1 and reports; the empty name below also fails and reports,
    // making three texts together with the relative path.
    QCOMPARE(fs.Status, -1);
    fs.FNm = QString();
    QCOMPARE(Zu_FTOpen(fs), -1);
    const QString relative = "no-such-dir/missing.txt";
    fs.FNm = relative;
    QCOMPARE(Zu_FTOpen(fs), -1);
    QCOMPARE(reported.texts().size(), 3);
    QCOMPARE(reported.texts()[0], "*E:ファイルが存在しません。(Zu_FTOpen:" + dir_.filePath("missing.txt") + ")");
    // The relative name is reported resolved against the current directory.
    QCOMPARE(reported.texts()[2], "*E:ファイルが存在しません。(Zu_FTOpen:" + QDir::current().absoluteFilePath(relative) + ")");
}

void TestTextFile::fixedLength()
{
    TFS_Inf fs;
    fs.FNm = write("records.txt", "abcdefghij");
    // RecSize 4 reads fixed records of four bytes instead of lines, so the 10 bytes give abcd,
    // efgh and a short ij.
    fs.RecSize = 4;
    QCOMPARE(Zu_FTOpen(fs), 0);
    QStringList records;
    while (Zu_FTRead(fs) == 0)
        records << fs.CnvBuf;
    QCOMPARE(records, (QStringList{"abcd", "efgh", "ij"}));
    QCOMPARE(fs.CharTbl[2], std::uint8_t(0));
    // At the end of fixed records a further read returns -3, where line mode returns -2.
    QCOMPARE(Zu_FTRead(fs), -3);
    Zu_FTClose(fs);
}

void TestTextFile::write()
{
    ReportRecorder reported;
    // Neither new1 nor new2 exists; Zu_FTAOpen creates the folders and an empty file.
    const QString path = dir_.filePath("new1/new2/out.sql");
    TFS_Inf fs;
    fs.FNm = path;
    QVERIFY(Zu_FTAOpen(fs));
    QVERIFY(QFile::exists(path));
    QCOMPARE(fs.SZ, 0);
    // 行 is two bytes in code page 932, so with CR LF the record is 5 bytes, and both SZ and RP
    // advance by 5.
    fs.Buf = "行1\r\n";
    QVERIFY(Zu_FTWrite(fs, 0));
    QCOMPARE(fs.SZ, 5);
    QCOMPARE(fs.RP, 5);
    QVERIFY(Zu_FTWClose(fs));
    QVERIFY(!fs.TFS);
    // A second close, with the stream already gone, still succeeds.
    QVERIFY(Zu_FTWClose(fs));

    // Appending: the size at open counts, and "65001" writes UTF-8.
    TFS_Inf more;
    more.FNm = path;
    more.OutEncoding = "65001";
    QVERIFY(Zu_FTAOpen(more));
    QCOMPARE(more.SZ, 5);
    more.Buf = "行2\r\n";
    QVERIFY(Zu_FTWrite(more, 0));
    // 行 is three bytes in UTF-8, so 3 + 1 + 2 added to the 5 bytes already there gives 11.
    QCOMPARE(more.SZ, 11);
    QVERIFY(Zu_FTWClose(more));
    // The file now mixes encodings: the first record stays code page 932 and the appended one is
    // UTF-8.
    QCOMPARE(readBytes(path), CodePage932Encode("行1\r\n") + QString("行2\r\n").toUtf8());
    QVERIFY(reported.texts().isEmpty());

    // A file where a folder must be.
    TFS_Inf blocked;
    blocked.FNm = path + "/below/x.txt";
    // The path lies below a regular file, so no folder can be made for it: open fails with Status
    // -1 and exactly one report.
    QVERIFY(!Zu_FTAOpen(blocked));
    QCOMPARE(blocked.Status, -1);
    QCOMPARE(reported.texts(), QStringList{"指定されたファイルにアクセスできません(" + blocked.FNm + ")"});
}

void TestTextFile::writeLimits()
{
    ReportRecorder reported;
    TFS_Inf fs;
    fs.Buf = "x";
    // Writing without an open stream fails; with a second argument of 1 nothing is reported, and
    // with 0 it reports and sets Status -1.
    QVERIFY(!Zu_FTWrite(fs, 1));
    QVERIFY(reported.texts().isEmpty());
    QVERIFY(!Zu_FTWrite(fs, 0));
    QCOMPARE(fs.Status, -1);
    QCOMPARE(reported.texts(), QStringList{"*E:Zu_FTWrite:No Open"});

    fs.FNm = dir_.filePath("limit.txt");
    QVERIFY(Zu_FTAOpen(fs));
    fs.Buf = QString(1024, QChar(u'漢'));          // 2048 bytes in code page 932
    // A record of exactly 2048 bytes is still accepted.
    QVERIFY(Zu_FTWrite(fs, 0));
    fs.Buf += "a";
    // One byte more fails with Status -1, and with 1 the error is not reported.
    QVERIFY(!Zu_FTWrite(fs, 1));
    QCOMPARE(fs.Status, -1);
    QCOMPARE(reported.texts().size(), 1);
    QVERIFY(!Zu_FTWrite(fs, 0));
    // With 0 the same overlong record is reported with the 2048 limit.
    QCOMPARE(reported.texts().last(), QString("*E:最大レコード長を超えました(Zu_FTWrite) 2048"));
    // Neither failed write added a byte: SZ and the size on disk both stay 2048.
    QCOMPARE(fs.SZ, 2048);
    QVERIFY(Zu_FTWClose(fs));
    QCOMPARE(QFileInfo(fs.FNm).size(), 2048);
}

QTEST_MAIN(TestTextFile)
#include "test_textfile.moc"
