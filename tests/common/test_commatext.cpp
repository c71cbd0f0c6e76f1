// Splitting comma text, cleaning number texts and picture formatting.
#include "common/commatext.h"
#include "controls/numtext.h"

#include <QTest>

// Qt Test runs each slot once per row of the slot named like it plus _data.
class TestCommaText : public QObject
{
    Q_OBJECT

private slots:
    // Blanks and control characters separate items as commas do, quotes keep commas and blanks
    // inside an item, and text with nothing but blanks gives no item at all.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("only blanks") << "  \t " << QStringList{};
        QTest::newRow("two commas") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b", ""};
        QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
        QTest::newRow("blank separates") << "a b" << QStringList{"a", "b"};
        // A blank beside a comma joins it as one separator, so "a, b" gives two items, while two
        // commas in a row still leave an empty item between them.
        QTest::newRow("blank after comma") << "a, b" << QStringList{"a", "b"};
        QTest::newRow("blank before comma") << "a ,b" << QStringList{"a", "b"};
        QTest::newRow("control characters") << "a\tb\x01,c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted keeps commas and blanks") << "\"a, b\",c" << QStringList{"a, b", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
        // An unclosed quote takes the rest of the text as one item, commas included.
        QTest::newRow("missing closing quote") << "a,\"b,c" << QStringList{"a", "b,c"};
        QTest::newRow("empty quoted") << "\"\",a" << QStringList{"", "a"};
        QTest::newRow("quote inside word") << "a\"b,c" << QStringList{"a\"b", "c"};
        QTest::newRow("connection entry")
            << "db1,scott,\"Provider=OraOLEDB.Oracle;Data Source=db1;User ID=scott\""
            << QStringList{"db1", "scott", "Provider=OraOLEDB.Oracle;Data Source=db1;User ID=scott"};
        QTest::newRow("japanese") << "社員,社員 マスタ" << QStringList{"社員", "社員", "マスタ"};
        // U+3000, the full-width blank, stays inside the item, unlike an ASCII blank.
        QTest::newRow("full-width blank is no separator") << "1,使　用" << QStringList{"1", "使　用"};
        // The length 5 keeps the NUL and the "c" in the string; the split stops at the NUL, so "c"
        // is lost.
        QTest::newRow("nul ends the text") << QString::fromUtf16(u"a,b\0c", 5) << QStringList{"a", "b"};
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(CommaTextSplit(text), items);
    }

    // With signAtEnds false a minus anywhere makes the number negative ("1-2" gives "-12"); with
    // it true an inner sign is dropped. Leading zeros go, but a fraction keeps one zero before its
    // point.
    void clean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("signAtEnds");
        QTest::addColumn<QString>("clean");
        QTest::newRow("marks and separators") << "  -1,234.50円" << false << "-1234.50";
        QTest::newRow("leading zeros") << "00012" << false << "12";
        QTest::newRow("no digits") << "abc" << false << "0";
        QTest::newRow("fraction") << "0.5" << false << "0.5";
        QTest::newRow("small fraction") << "0.05" << false << "0.05";
        QTest::newRow("minus zero") << "-0" << false << "0";
        QTest::newRow("later sign in grid") << "12-" << false << "-12";
        QTest::newRow("trailing sign in edit") << "12-" << true << "-12";
        QTest::newRow("inner sign in edit") << "1-2" << true << "12";
        QTest::newRow("inner sign in grid") << "1-2" << false << "-12";
        QTest::newRow("negative fraction") << "-.5" << false << "-0.5";
        QTest::newRow("fourteen digits") << "12345678901234" << true << "12345678901234";
    }

    void clean()
    {
        QFETCH(QString, text);
        QFETCH(bool, signAtEnds);
        QFETCH(QString, clean);
        QCOMPARE(CleanNumberText(text, signAtEnds), clean);
    }

    // Z prints a digit or blanks a leading zero, 9 always prints a digit, a comma shows only after
    // a printed digit, and - floats; the result is as wide as the picture and is all stars when
    // the number does not fit. For "123" in "Z,ZZ9" the digits fill the last three places, and the
    // first Z and the comma become blanks, giving "  123".
    void picture_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("result");
        QTest::newRow("suppressed with comma") << "123" << "Z,ZZ9" << "  123";
        QTest::newRow("thousands") << "1234" << "Z,ZZ9" << "1,234";
        QTest::newRow("all nines") << "12" << "999" << "012";
        QTest::newRow("too long") << "123" << "Z9" << "**";
        QTest::newRow("fixed decimals") << "5" << "ZZ9.99" << "  5.00";
        QTest::newRow("floating minus") << "-5" << "---9" << "  -5";
        QTest::newRow("cut decimals") << "3.14159" << "Z9.99" << " 3.14";
        // Z after the point blanks trailing zeros, and the point goes with them when no decimal is
        // left: "5" gives "  5   ".
        QTest::newRow("suppressed decimals") << "5" << "ZZ9.ZZ" << "  5   ";
        QTest::newRow("half suppressed decimals") << "5.5" << "ZZ9.ZZ" << "  5.5 ";
        QTest::newRow("zero suppressed") << "0" << "ZZZ" << "   ";
        QTest::newRow("minus with comma") << "-12.5" << "--,--9.99" << "   -12.50";
        QTest::newRow("default picture") << "42" << "" << "        42";
        QTest::newRow("yen sign") << "42" << "\\ZZ9" << " \\42";
        // The minus needs a place of its own: "-123" overflows "-99" but fits "-999".
        QTest::newRow("sign without room") << "-123" << "-99" << "***";
        QTest::newRow("sign with room") << "-123" << "-999" << "-123";
        // Without a sign place a negative number becomes stars; a negative zero still prints as
        // zero.
        QTest::newRow("negative without sign position") << "-1234" << "Z,ZZ9" << "*****";
        QTest::newRow("negative fraction without sign position") << "-0.5" << "ZZ9.99" << "******";
        QTest::newRow("negative all nines without sign position") << "-12" << "999" << "***";
        QTest::newRow("negative zero without sign position") << "-0.00" << "ZZ9.99" << "  0.00";
    }

    void picture()
    {
        QFETCH(QString, source);
        QFETCH(QString, picture);
        QFETCH(QString, result);
        QCOMPARE(EditNumPicture(source, picture), result);
    }
};

QTEST_APPLESS_MAIN(TestCommaText)
#include "test_commatext.moc"
