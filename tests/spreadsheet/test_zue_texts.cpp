// Sheet names and page header/footer texts as Excel accepts them.
#include "spreadsheet/zue_names.h"
#include "spreadsheet/zue_pagetext.h"

#include <QTest>

class TestZueTexts : public QObject {
    Q_OBJECT
private slots:
    void sheetName_data();
    void sheetName();
    void pageText_data();
    void pageText();
    void pageTextLong();
};

void TestZueTexts::sheetName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");

    const QString long40 = QString(40, u'表');
    QTest::newRow("plain") << "EMP" << QStringList{} << "EMP";
    QTest::newRow("japanese") << "表名一覧" << QStringList{"Sheet1"} << "表名一覧";
    QTest::newRow("forbidden characters") << "a[b]c:d*e?f/g\\h" << QStringList{} << "a_b_c_d_e_f_g_h";
    QTest::newRow("apostrophes at the ends") << "'quoted'" << QStringList{} << "_quoted_";
    QTest::newRow("apostrophe inside") << "O'Brien" << QStringList{} << "O'Brien";
    QTest::newRow("empty") << "" << QStringList{} << "Sheet";
    QTest::newRow("reserved") << "history" << QStringList{} << "history_";
    QTest::newRow("31 characters") << long40 << QStringList{} << QString(31, u'表');
    QTest::newRow("surrogate pair not split")
        << QString(30, u'a') + QString::fromUtf8("\xF0\xA0\x80\x8B") + "b" << QStringList{}
        << QString(30, u'a') + QString::fromUtf8("\xF0\xA0\x80\x8B");
    QTest::newRow("duplicate ignoring case") << "emp" << QStringList{"EMP"} << "emp (2)";
    QTest::newRow("full-width duplicate ignoring case") << "ｅｍｐ" << QStringList{"ＥＭＰ"} << "ｅｍｐ (2)";
    QTest::newRow("third of a name") << "EMP" << QStringList{"emp", "Emp (2)"} << "EMP (3)";
    QTest::newRow("duplicate after cleaning") << "a/b" << QStringList{"A_B"} << "a_b (2)";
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
    QTest::newRow("picture codes dropped") << QStringList{"a&Gb", "&[Picture]", ""} << "&Lab";
    QTest::newRow("literal ampersand before G kept apart")
        << QStringList{"A&&G", "", ""} << QStringLiteral("&LA&&\u200BG");
    QTest::newRow("lone ampersand at the end dropped") << QStringList{"R&", "x", ""} << "&LR&Cx";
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
    QCOMPARE(text.size(), CnsZuePageTextMax);
    QVERIFY(text.startsWith("&L" + font + "/home/user/長"));
    QVERIFY(text.endsWith("&C" + centre + "&R" + font + "&A"));

    // The cut falls where a font code would begin: the code goes as a whole.
    const QString filler(255 - 2 - 4, u'x');
    QCOMPARE(Zue_PageText(filler + "&\"Arial\"y", "", ""), "&L" + filler);
}

QTEST_GUILESS_MAIN(TestZueTexts)
#include "test_zue_texts.moc"
