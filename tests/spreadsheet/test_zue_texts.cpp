// Sheet names and page header/footer texts as Excel accepts them.
#include "spreadsheet/zue_names.h"
#include "spreadsheet/zue_pagetext.h"

#include <QTest>

// Data-driven checks of Zue_UniqueSheetName, Zue_XmlText and Zue_PageText, each comparing one call
// with the expected text.
class TestZueTexts : public QObject {
    Q_OBJECT
private slots:
    void sheetName_data();
    void sheetName();
    void xmlText_data();
    void xmlText();
    void pageText_data();
    void pageText();
    void pageTextLong();
};

void TestZueTexts::sheetName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");

    // 40 characters, cut to Excel's limit of 31.
    const QString long40 = QString(40, u'表');
    QTest::newRow("plain") << "EMP" << QStringList{} << "EMP";
    QTest::newRow("japanese") << "表名一覧" << QStringList{"Sheet1"} << "表名一覧";
    QTest::newRow("forbidden characters") << "a[b]c:d*e?f/g\\h" << QStringList{} << "a_b_c_d_e_f_g_h";
    QTest::newRow("apostrophes at the ends") << "'quoted'" << QStringList{} << "_quoted_";
    QTest::newRow("apostrophe inside") << "O'Brien" << QStringList{} << "O'Brien";
    QTest::newRow("empty") << "" << QStringList{} << "Sheet";
    QTest::newRow("reserved") << "history" << QStringList{} << "history_";
    QTest::newRow("31 characters") << long40 << QStringList{} << QString(31, u'表');
    // The four-byte UTF-8 sequence is one character held as two UTF-16 units. 30 a's plus that
    // pair make 31 characters but 32 units, so the limit counts characters and the pair stays
    // whole.
    QTest::newRow("surrogate pair not split")
        << QString(30, u'a') + QString::fromUtf8("\xF0\xA0\x80\x8B") + "b" << QStringList{}
        << QString(30, u'a') + QString::fromUtf8("\xF0\xA0\x80\x8B");
    QTest::newRow("duplicate ignoring case") << "emp" << QStringList{"EMP"} << "emp (2)";
    QTest::newRow("full-width duplicate ignoring case") << "ｅｍｐ" << QStringList{"ＥＭＰ"} << "ｅｍｐ (2)";
    // Case is ignored, and the lowest free number is taken: "Emp (2)" is taken, so this name gets
    // (3).
    QTest::newRow("third of a name") << "EMP" << QStringList{"emp", "Emp (2)"} << "EMP (3)";
    QTest::newRow("duplicate after cleaning") << "a/b" << QStringList{"A_B"} << "a_b (2)";
    // The string literal is split after each \x01 so that the next letter is not read as part of
    // the hex escape. Each control character becomes "_".
    QTest::newRow("control characters") << "a\tb\nc\x01" "d\x7F" << QStringList{} << "a_b_c_d_";
    QTest::newRow("non-characters and a lone surrogate")
        << QStringLiteral("a\uFFFE") + QChar(0xD800) + "b\uFFFF" << QStringList{} << "a__b_";
    // " (2)" takes 4 of the 31 characters, so the name itself is cut to 27.
    QTest::newRow("long duplicate stays within 31") << long40 << QStringList{QString(31, u'表')}
                                                     << QString(27, u'表') + " (2)";
}

void TestZueTexts::sheetName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QCOMPARE(Zue_UniqueSheetName(name, taken), expected);
}

void TestZueTexts::pageText_data()
{
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("expected");

    const QString font = QStringLiteral("&\"ＭＳ ゴシック\"&8");
    QTest::newRow("three sections") << QStringList{font, font + " P.&P / &N", font + " &A 印刷日：&D &T"}
                                    << "&L" + font + "&C" + font + " P.&P / &N&R" + font + " &A 印刷日：&D &T";
    QTest::newRow("empty sections left out") << QStringList{"", "P &P/&N", ""} << "&CP &P/&N";
    QTest::newRow("all empty") << QStringList{"", "", ""} << "";
    // &G and &[Picture] are removed. That leaves the centre empty, so its &C is left out too.
    QTest::newRow("picture codes dropped") << QStringList{"a&Gb", "&[Picture]", ""} << "&Lab";
    // "&&" is a literal ampersand. A zero-width space keeps the following G from being read as the
    // picture code &G.
    QTest::newRow("literal ampersand before G kept apart")
        << QStringList{"A&&G", "", ""} << QStringLiteral("&LA&&\u200BG");
    QTest::newRow("lone ampersand at the end dropped") << QStringList{"R&", "x", ""} << "&LR&Cx";
    QTest::newRow("characters the XML cannot hold escaped")
        << QStringList{"/tmp/a\x01" "b", "\uFFFF", ""} << "&L/tmp/a_x0001_b&C_xFFFF_";
}

void TestZueTexts::xmlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    // One character outside the Basic Multilingual Plane, so it takes two UTF-16 units.
    const QString key = QStringLiteral("\U0001F511");
    QTest::newRow("plain") << "表 abc" << -1 << "表 abc";
    // XML can hold tab, line feed and carriage return, so they pass unchanged. A max of -1 means
    // no length limit.
    QTest::newRow("tab, line feed and carriage return kept") << "a\tb\nc\rd" << -1 << "a\tb\nc\rd";
    QTest::newRow("C0 controls") << "a\x01" "b\x1F" "c" << -1 << "a_x0001_b_x001F_c";
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + "b" << -1 << "a_x0000_b";
    QTest::newRow("non-characters") << "\uFFFEx\uFFFF" << -1 << "_xFFFE_x_xFFFF_";
    QTest::newRow("lone high surrogate at the end") << QStringLiteral("a") + QChar(0xD800) << -1 << "a_xD800_";
    QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xDC00) + "b" << -1 << "a_xDC00_b";
    QTest::newRow("pair in the wrong order") << QString(QChar(0xDC00)) + QChar(0xD800) << -1 << "_xDC00__xD800_";
    QTest::newRow("pair kept") << "a" + key << -1 << "a" + key;
    // An escape such as _x0001_ is 7 units and is never split. "ab" plus 7 is 9, more than 4, so
    // the text stops before it.
    QTest::newRow("cut before an escape that would not fit") << "ab\x01" "c" << 4 << "ab";
    // 2 + 7 = 9 fits exactly, and the "c" after it would be the 10th unit.
    QTest::newRow("cut after a whole escape") << "ab\x01" "c" << 9 << "ab_x0001_";
    // 'a' plus the pair's two units is 3, more than 2, so the pair is dropped whole.
    QTest::newRow("cut before a pair that would not fit") << "a" + key << 2 << "a";
    QTest::newRow("not cut when it fits") << "abc" << 3 << "abc";
}

void TestZueTexts::xmlText()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QCOMPARE(Zue_XmlText(text, max), expected);
}

void TestZueTexts::pageText()
{
    QFETCH(QStringList, sections);
    QFETCH(QString, expected);
    QCOMPARE(Zue_PageText(sections[0], sections[1], sections[2]), expected);
}

// A long path in the left section is cut so that the whole stays within 255 characters, the other
// sections and the font code stay whole, and no code is cut in half.
void TestZueTexts::pageTextLong()
{
    const QString font = QStringLiteral("&\"ＭＳ ゴシック\"&8");
    const QString path = "/home/user/" + QString(300, u'長') + "/Ledgrin.xlsx";
    const QString centre = font + "P &P/&N";
    const QString text = Zue_PageText(font + path, centre, font + "&A");
    // The path is cut so that the whole text fills exactly CnsZuePageTextMax characters.
    QCOMPARE(text.size(), CnsZuePageTextMax);
    QVERIFY(text.startsWith("&L" + font + "/home/user/長"));
    QVERIFY(text.endsWith("&C" + centre + "&R" + font + "&A"));

    // The cut falls where a font code would begin: the code goes as a whole.
    const QString filler(255 - 2 - 4, u'x');
    QCOMPARE(Zue_PageText(filler + "&\"Arial\"y", "", ""), "&L" + filler);
}

QTEST_GUILESS_MAIN(TestZueTexts)
#include "test_zue_texts.moc"
