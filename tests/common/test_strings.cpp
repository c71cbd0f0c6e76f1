// String, token, cell, file, memo and quoting routines.
#include "common/zu_codepage.h"
#include "common/zu_henkanj.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "reportrecorder.h"

#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// Each _data slot supplies rows that Qt Test feeds one at a time to the slot of the same name
// without the suffix.
class TestStrings : public QObject {
    Q_OBJECT

private slots:
    void pos_data();
    void pos();
    void chg_data();
    void chg();
    void caseAndBlanks();
    void check_data();
    void check();
    void isCharType_data();
    void isCharType();
    void itemCut_data();
    void itemCut();
    void kGetToken_data();
    void kGetToken();
    void kCopy_data();
    void kCopy();
    void excelRetuID_data();
    void excelRetuID();
    void funcDelmiSet();
    void files();
    void memoInsStr();
    void byteTranslation();
    void zenToHank_data();
    void zenToHank();
    void quotes_data();
    void quotes();
};

// Zu_Pos counts characters from 1 and returns 0 when nothing is found. Searching ABCABC from 3
// finds BC at 5. A start past the end or an empty search gives 0, and a start below 1 searches
// from 1.
void TestStrings::pos_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("check");
    QTest::addColumn<int>("posi");
    QTest::addColumn<int>("expected");
    QTest::newRow("from 3") << "ABCABC" << "BC" << 3 << 5;
    QTest::newRow("past the end") << "ABC" << "C" << 4 << 0;
    QTest::newRow("last position") << "ABC" << "C" << 3 << 3;
    QTest::newRow("empty search") << "ABC" << "" << 1 << 0;
    QTest::newRow("negative start") << "ABCABC" << "A" << -5 << 1;
    QTest::newRow("empty source") << "" << "A" << 1 << 0;
    QTest::newRow("double-byte") << "漢字表字" << "字" << 3 << 4;
}

void TestStrings::pos()
{
    QFETCH(QString, source);
    QFETCH(QString, check);
    QFETCH(int, posi);
    QFETCH(int, expected);
    QCOMPARE(Zu_Pos(source, check, posi), expected);
    // Zu_PosUp must give the same position on lower-cased copies of both strings.
    QCOMPARE(Zu_PosUp(source.toLower(), check.toLower(), posi), expected);
}

// Zu_Chg replaces every occurrence and resumes after the inserted text, so aaa with a replaced by
// aa gives six a's. An empty search leaves the source unchanged.
void TestStrings::chg_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inserted text not searched again") << "aaa" << "a" << "aa" << "aaaaaa";
    QTest::newRow("same texts") << "x" << "x" << "x" << "x";
    QTest::newRow("delete") << "a,b" << "," << "" << "ab";
    QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
    QTest::newRow("longer search") << "abab" << "ab" << "b" << "bb";
}

void TestStrings::chg()
{
    QFETCH(QString, source);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(Zu_Chg(source, search, replacement), expected);
}

void TestStrings::caseAndBlanks()
{
    // Only ASCII letters change case.
    QCOMPARE(Zu_Upper(u"ｱbｃz"_qs), u"ｱBｃZ"_qs);
    QCOMPARE(Zu_Lower(u"ｱBＣZ"_qs), u"ｱbＣz"_qs);
    // Blanks are the codes up to 32; the full-width space is none.
    QCOMPARE(Zu_CutSpaceAll(u"A\u3000B C\t\r\nD\x01"_qs), u"A\u3000BCD"_qs);
    QCOMPARE(Zu_CutSpaceFirst(u" \t\r\na b \u3000"_qs), u"a b \u3000"_qs);
    QCOMPARE(Zu_CutSpaceLast(u"\u3000 a b \r\n"_qs), u"\u3000 a b"_qs);
    // A string of blanks alone trims to an empty string.
    QCOMPARE(Zu_CutSpaceLast(u"  "_qs), QString());
}

void TestStrings::check_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("expected");
    QTest::newRow("prefix US") << "I" << "INT" << "US" << 0;
    QTest::newRow("switch lower case") << "-debug" << "-DEBUG" << "US" << 0;
    QTest::newRow("switch longer") << "-DEBUGX" << "-DEBUG" << "US" << 0;
    QTest::newRow("switch shorter") << "-D" << "-DEBUG" << "us" << 0;
    QTest::newRow("other switch") << "-X" << "-DEBUG" << "US" << 1;
    QTest::newRow("empty with S") << "" << "abc" << "S" << 0;
    QTest::newRow("case matters") << "abc" << "ABC" << "" << 1;
    QTest::newRow("U") << "abc" << "ABC" << "u" << 0;
    QTest::newRow("L wins") << "Abc" << "aBC" << "UL" << 0;
    QTest::newRow("before") << "a" << "b" << "" << -1;
    QTest::newRow("after") << "b" << "a" << "" << 1;
    QTest::newRow("prefix without S") << "I" << "INT" << "U" << -1;
    // The collation ignores a soft hyphen; equality must not.
    QTest::newRow("collation-equal") << "ab" << u"a\u00ADb"_qs << "" << 99;
}

void TestStrings::check()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, mode);
    QFETCH(int, expected);
    const int r = Zu_Check(a, b, mode);
    // 99 marks rows where only the sign matters: the result must be nonzero and must flip when the
    // arguments are swapped.
    if (expected == 99) {
        QVERIFY(r != 0);
        QCOMPARE(Zu_Check(b, a, mode), -r);
    } else {
        QCOMPARE(r, expected);
    }
}

// Zu_IsCharType gives 0 for ASCII alone and 1 when double-byte characters are present. It gives 2
// once a question mark, a half-width katakana or a character the code page can't write appears,
// even after kanji.
void TestStrings::isCharType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ascii") << "Table_1" << 0;
    QTest::newRow("question mark") << "A?" << 2;
    QTest::newRow("kanji") << "漢字" << 1;
    QTest::newRow("trail byte 5C") << "表ソ" << 1;
    QTest::newRow("half-width katakana") << "ｱ" << 2;
    QTest::newRow("kanji then katakana") << "漢ｱ" << 2;
    QTest::newRow("unrepresentable") << u"A\U0001F600"_qs << 2;
}

void TestStrings::isCharType()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(Zu_IsCharType(text), expected);
}

// Each call returns one item, with an empty item between adjacent delimiters and an empty string
// once the text runs out. Blanks before the first item are dropped, blanks after a comma are kept,
// and a leading comma yields no empty first item.
void TestStrings::itemCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("commas") << "a,b,c" << QChar(',') << 4 << QStringList{"a", "b", "c", ""};
    QTest::newRow("blank after comma kept") << "a, b" << QChar(',') << 2 << QStringList{"a", " b"};
    QTest::newRow("two commas") << "a,,b" << QChar(',') << 3 << QStringList{"a", "", "b"};
    QTest::newRow("leading blanks") << "  a ,b" << QChar(',') << 2 << QStringList{"a ", "b"};
    QTest::newRow("spaces") << "x  y" << QChar(' ') << 3 << QStringList{"x", "", "y"};
    QTest::newRow("double-byte") << "漢,字" << QChar(',') << 3 << QStringList{"漢", "字", ""};
    QTest::newRow("leading delimiter") << ",a" << QChar(',') << 2 << QStringList{"a", ""};
    QTest::newRow("empty") << "" << QChar(',') << 1 << QStringList{""};
}

void TestStrings::itemCut()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QFETCH(int, calls);
    QFETCH(QStringList, items);
    // idx is the caller's cursor and each call advances it, so the same variable is passed every
    // time, starting at 0.
    int idx = 0;
    QStringList got;
    for (int k = 0; k < calls; ++k)
        got << Zu_ItemCut(text, idx, delimiter);
    QCOMPARE(got, items);
}

// Tokens split at blanks. A quote that starts a token opens a literal: it keeps its blanks, turns
// doubled quotes into one, and runs to the end if never closed. A quote inside a word is plain
// text.
void TestStrings::kGetToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("quoted") << "SELECT 'It''s' , x" << QStringList{"SELECT", "'It's'", ",", "x"};
    QTest::newRow("unclosed quote") << "'abc" << QStringList{"'abc"};
    QTest::newRow("two spaces") << "x  y" << QStringList{"x", "y"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks only") << " \t\r\n" << QStringList{};
    QTest::newRow("apostrophe in word") << "a'b c" << QStringList{"a'b", "c"};
    QTest::newRow("blanks inside quotes") << "'a  b'c" << QStringList{"'a  b'", "c"};
    QTest::newRow("empty literal") << "x='' " << QStringList{"x=''"};
    QTest::newRow("quotes only") << "''''" << QStringList{"'''"};
    QTest::newRow("double-byte") << "表 '漢字'" << QStringList{"表", "'漢字'"};
}

void TestStrings::kGetToken()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    // Seeded with an item to show that the call replaces the list rather than appending to it.
    QStringList list{"left over"};
    QVERIFY(Zu_KGetToken(text, list));
    QCOMPARE(list, tokens);

    QStringList values;
    // A null string is stored as the marker --NULL NULL--, and a non-null one as it is.
    Zu_TStringListAdd(QString(), values);
    Zu_TStringListAdd("v", values);
    QCOMPARE(values, (QStringList{"--NULL NULL--", "v"}));
}

// Start and size count code page 932 bytes from 1, and a double-byte character cut by either end
// becomes a space. In 漢字表, bytes 2 to 4 are the second half of 漢 and all of 字, which gives a space
// then 字. A start of 0 acts as 1, and an unwritable character takes one byte and comes out as ?.
void TestStrings::kCopy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("split first") << "漢字表" << 2 << 3 << 0 << " 字";
    QTest::newRow("split last") << "漢字表" << 1 << 3 << 0 << "漢 ";
    QTest::newRow("split both") << "漢字表" << 2 << 4 << 0 << " 字 ";
    QTest::newRow("whole") << "漢字表" << 1 << 6 << 0 << "漢字表";
    QTest::newRow("source ends") << "漢字表" << 3 << 10 << 0 << "字表";
    QTest::newRow("mixed") << "ab漢c" << 2 << 2 << 0 << "b ";
    QTest::newRow("half-width katakana") << "ｱｲｳ" << 2 << 1 << 0 << "ｲ";
    QTest::newRow("zero size") << "abc" << 1 << 0 << 0 << "";
    QTest::newRow("start 0") << "abc" << 0 << 2 << 0 << "ab";
    QTest::newRow("past end") << "abc" << 5 << 2 << 0 << "";
    // Option 1 on ASCII text, where byte and character counts agree, gives bc.
    QTest::newRow("plain range") << "abcd" << 2 << 2 << 1 << "bc";
    QTest::newRow("unrepresentable") << u"a\U0001F600b"_qs << 2 << 2 << 0 << "?b";
}

void TestStrings::kCopy()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, size);
    QFETCH(int, option);
    QFETCH(QString, expected);
    QCOMPARE(Zu_KCopy(text, start, size, option), expected);
}

// The column number becomes letters in base 26 with no zero digit, followed by the row: 27 is AA,
// 53 is BA, and 512 = 19×26+18 is SR. A column outside 1 to 512 or a row below 1 gives an empty
// string and one reported message.
void TestStrings::excelRetuID_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    QTest::newRow("A1") << 1 << 1 << "A1" << "";
    QTest::newRow("Z") << 26 << 3 << "Z3" << "";
    QTest::newRow("AA") << 27 << 3 << "AA3" << "";
    QTest::newRow("AB10") << 28 << 10 << "AB10" << "";
    QTest::newRow("AZ") << 52 << 1 << "AZ1" << "";
    QTest::newRow("BA") << 53 << 1 << "BA1" << "";
    QTest::newRow("largest column") << 512 << 65536 << "SR65536" << "";
    QTest::newRow("column 0") << 0 << 1 << "" << "*E:ArgRetuが小さすぎます。MIN(1)";
    QTest::newRow("row 0") << 1 << 0 << "" << "*E:ArgGyoが小さすぎます。MIN(1)";
    QTest::newRow("column 513") << 513 << 1 << "" << "*E:ArgRetuが大きすぎます。MAX(512)";
    QTest::newRow("column 703") << 703 << 1 << "" << "*E:ArgRetuが大きすぎます。MAX(512)";
}

void TestStrings::excelRetuID()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    // The recorder's texts are compared with the expected message, and there is none for valid
    // arguments.
    ReportRecorder reported;
    QCOMPARE(Zu_ExcelRetuID(column, row), expected);
    QCOMPARE(reported.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// A trailing slash is added only when it is missing, and an empty path stays empty.
void TestStrings::funcDelmiSet()
{
    QCOMPARE(Zu_FuncDelmiSet(QString()), QString());
    QCOMPARE(Zu_FuncDelmiSet("/tmp/a"), QString("/tmp/a/"));
    QCOMPARE(Zu_FuncDelmiSet("/tmp/a/"), QString("/tmp/a/"));
}

void TestStrings::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    QFile file(a);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ReportRecorder reported;

    // Zu_FileRename fails when the source is missing or the target already exists.
    QVERIFY(Zu_FileRename(a, b));
    QVERIFY(!QFile::exists(a) && QFile::exists(b));
    QVERIFY(!Zu_FileRename(a, b));          // the old name is gone
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!Zu_FileRename(a, b));          // the new name is taken

    QVERIFY(Zu_DosFDel(b));
    QVERIFY(!QFile::exists(b));
    // Deleting a file that is already gone counts as success and reports nothing, while a
    // directory fails with a message.
    QVERIFY(Zu_DosFDel(b));                 // already gone
    QVERIFY(reported.texts().isEmpty());
    QVERIFY(!Zu_DosFDel(dir.path()));
    QCOMPARE(reported.texts(), QStringList{dir.path() + "が削除できません"});
}

void TestStrings::memoInsStr()
{
    // Zu_MemoInsStr inserts at the caret and leaves the caret after the inserted text.
    QPlainTextEdit plain("abc\ndef");
    QTextCursor cursor = plain.textCursor();
    cursor.setPosition(0);
    plain.setTextCursor(cursor);
    QVERIFY(Zu_MemoInsStr(&plain, "X"));
    QCOMPARE(plain.toPlainText(), QString("Xabc\ndef"));
    QCOMPARE(plain.textCursor().position(), 1);

    cursor.setPosition(6);                  // after "Xabc\nd"
    plain.setTextCursor(cursor);
    QCOMPARE(Zu_CorrectionRichEdit(&plain), 6);
    // CR LF in the inserted text becomes one line break. The text 1, break, 2 is three characters,
    // so the caret moves from 6 to 9, and a single undo removes the whole insertion.
    QVERIFY(Zu_MemoInsStr(&plain, "1\r\n2"));
    QCOMPARE(plain.toPlainText(), QString("Xabc\nd1\n2ef"));
    QCOMPARE(plain.textCursor().position(), 9);
    plain.undo();
    QCOMPARE(plain.toPlainText(), QString("Xabc\ndef"));

    // The rich memo counts each line break before the caret as CR LF.
    QTextEdit rich;
    rich.setPlainText("ab\ncd\nef");
    cursor = rich.textCursor();
    cursor.setPosition(7);                  // after "ab\ncd\ne"
    rich.setTextCursor(cursor);
    // Caret 7 follows two line breaks, each counted as two, which gives 9. For the QPlainTextEdit
    // above, the caret position was returned unchanged.
    QCOMPARE(Zu_CorrectionRichEdit(&rich), 9);
    cursor.setPosition(0);
    rich.setTextCursor(cursor);
    QCOMPARE(Zu_CorrectionRichEdit(&rich), 0);
    QVERIFY(Zu_MemoInsStr(&rich, "S"));
    QCOMPARE(rich.toPlainText(), QString("Sab\ncd\nef"));

    QPlainTextEdit empty;
    QVERIFY(Zu_MemoInsStr(&empty, "only"));
    QCOMPARE(empty.toPlainText(), QString("only"));
    QCOMPARE(empty.textCursor().position(), 4);

    // A widget that is not a text editor is refused and gives position 0.
    QWidget other;
    QVERIFY(!Zu_MemoInsStr(&other, "x"));
    QCOMPARE(Zu_CorrectionRichEdit(&other), 0);
}

void TestStrings::byteTranslation()
{
    // Zu_ToEBC must map the 256 bytes to 256 distinct bytes, and Zu_ToJis must undo it.
    QSet<int> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        seen.insert(Zu_ToEBC(byte));
        QCOMPARE(Zu_ToJis(Zu_ToEBC(byte)), byte);
    }
    QCOMPARE(seen.size(), 256);
    // Printable ASCII stays printable ASCII, and most of it is moved.
    int moved = 0;
    for (int b = 0x20; b <= 0x7E; ++b) {
        const int to = Zu_ToEBC(static_cast<std::uint8_t>(b));
        QVERIFY2(to >= 0x20 && to <= 0x7E, qPrintable(QString::number(b, 16)));
        moved += to != b ? 1 : 0;
    }
    // More than 80 of the 95 printable characters must change.
    QVERIFY(moved > 80);
    QCOMPARE(Zu_ToEBC('\r'), std::uint8_t('\r'));
    QCOMPARE(Zu_ToEBC('\n'), std::uint8_t('\n'));
    // Every double-byte character that the code page writes back the same stays such a character.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const QByteArray pair{char(lead), char(trail)};
            // A pair counts only when it decodes to a single character other than ? and encodes
            // back to the same two bytes.
            const QString text = CodePage932Decode(pair);
            if (text.size() != 1 || text == QStringLiteral("?") || CodePage932Encode(text) != pair)
                continue;
            // Each byte is translated on its own, and the new pair must then pass the same test.
            const QByteArray scrambled{char(Zu_ToEBC(std::uint8_t(lead))), char(Zu_ToEBC(std::uint8_t(trail)))};
            const QString out = CodePage932Decode(scrambled);
            QVERIFY2(out.size() == 1 && out != QStringLiteral("?") && CodePage932Encode(out) == scrambled,
                     qPrintable(QString::fromLatin1(pair.toHex())));
        }
    }
}

// Full-width letters, digits, symbols and kana become half-width. A voiced kana becomes two
// characters, and hiragana comes out as katakana. Characters with no half-width form, such as 漢, ヷ
// and Ω, stay as they are.
void TestStrings::zenToHank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "２０１２／０４／０１" << "2012/04/01";
    QTest::newRow("letters") << "ＡＺａｚ" << "AZaz";
    QTest::newRow("voiced katakana") << "ガ" << "ｶﾞ";
    QTest::newRow("voiced hiragana") << "が" << "ｶﾞ";
    QTest::newRow("semi-voiced") << "パぽ" << "ﾊﾟﾎﾟ";
    QTest::newRow("small kana") << "ァっゃ" << "ｧｯｬ";
    // Small wa maps to plain ﾜ, and ゐ and ゑ map to ｲ and ｴ.
    QTest::newRow("wa wi we") << "ゎヮゐヰゑヱ" << "ﾜﾜｲｲｴｴ";
    QTest::newRow("vu small ka ke") << "ヴゔヵヶ" << "ｳﾞｳﾞｶｹ";
    QTest::newRow("n wo") << "んヲ" << "ﾝｦ";
    QTest::newRow("symbols") << "！”＃＄％＆’（）＝‘｜－＾￥￣｛＠［＋＊｝；：］＞？＿"
                             << "!\"#$%&'()=`|-^\\~{@[+*};:]>?_";
    QTest::newRow("punctuation") << "、。・，．／ー「」＜" << "､｡･,./ｰ｢｣<";
    QTest::newRow("ideographic space") << "a\u3000b" << "a b";
    QTest::newRow("unchanged") << "漢ヷΩabc" << "漢ヷΩabc";
}

void TestStrings::zenToHank()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ZenToHank(text), expected);
}

// AddDQ and AddSQ wrap the text and double any quote inside it. DelDQ returns unquoted text
// unchanged; otherwise it returns the text up to the closing quote, makes doubled quotes single
// and drops what follows. DelSQ gives an empty string when the quote is unclosed, returns a lone
// quote as is and keeps doubled quotes.
void TestStrings::quotes_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("AddDQ") << "AddDQ" << "a\"b" << "\"a\"\"b\"";
    QTest::newRow("AddSQ") << "AddSQ" << "O'Neil" << "'O''Neil'";
    QTest::newRow("AddSQ empty") << "AddSQ" << "" << "''";
    QTest::newRow("DelDQ unquoted") << "DelDQ" << "ab\"c" << "ab\"c";
    QTest::newRow("DelDQ unclosed") << "DelDQ" << "\"ab\"\"c" << "ab\"c";
    QTest::newRow("DelDQ closed") << "DelDQ" << "\"ab\"cd" << "ab";
    QTest::newRow("DelSQ quoted") << "DelSQ" << "'abc'" << "abc";
    QTest::newRow("DelSQ unclosed") << "DelSQ" << "'abc" << "";
    QTest::newRow("DelSQ unquoted") << "DelSQ" << "abc" << "abc";
    QTest::newRow("DelSQ one quote") << "DelSQ" << "'" << "'";
    QTest::newRow("DelSQ empty literal") << "DelSQ" << "''" << "";
    QTest::newRow("DelSQ doubled stay") << "DelSQ" << "'a''b' x" << "a''b";
}

void TestStrings::quotes()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Any routine name other than the first three runs Zu_DelSQ.
    const QString got = routine == "AddDQ" ? Zu_AddDQ(text)
        : routine == "AddSQ"               ? Zu_AddSQ(text)
        : routine == "DelDQ"               ? Zu_DelDQ(text)
                                           : Zu_DelSQ(text);
    QCOMPARE(got, expected);
}

QTEST_MAIN(TestStrings)
#include "test_strings.moc"
