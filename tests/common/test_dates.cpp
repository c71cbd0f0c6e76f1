// Reading and writing dates, the era calendar, and number cleaning.
#include "common/zu_dates.h"
#include "common/zu_init.h"
#include "common/zu_numbers.h"

#include <QtTest>

namespace {

// Builds a UTC date-time; the time parts default to zero, so at(y, m, d) is midnight.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms), Qt::UTC);
}

} // namespace

// Every test function runs after init and before cleanup, so each starts from the same clock and
// format settings.
class TestDates : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ymdToDate_data();
    void ymdToDate();
    void strToDate();
    void ymdhhmmToDateTime_data();
    void ymdhhmmToDateTime();
    void invalidTime();
    void namedFormats_data();
    void namedFormats();
    void editDate_data();
    void editDate();
    void separatorsFollowSettings();
    void getConst();
    void getConstReadsClockOnce();
    void delDustNumZ_data();
    void delDustNumZ();
};

// A date without a year and the stamps from Zu_GetConst come from the clock, so it is fixed here
// to keep rows repeatable; a test may set its own afterwards.
void TestDates::init()
{
    Zu_SetClock([] { return at(2012, 4, 15, 10, 20, 30); });
}

// Passes an empty function to undo init's clock and puts back the default format settings, so the
// changes in separatorsFollowSettings do not reach later tests.
void TestDates::cleanup()
{
    Zu_SetClock({});
    FormatSettings = Zu_DefaultFormatSettings();
}

// Each row brings its own now because a date without a year takes it from the clock; unreadable
// text is expected to give the fallback 2000-01-01.
void TestDates::ymdToDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    const QDateTime april = at(2012, 4, 15);
    const QDateTime january = at(2013, 1, 10);
    const QDate fallback(2000, 1, 1);
    QTest::newRow("full-width with kanji") << april << "２０１２年４月１日" << QDate(2012, 4, 1);
    QTest::newRow("slashes") << april << "2012/4/1" << QDate(2012, 4, 1);
    QTest::newRow("full-width slashes") << april << "２０１２／０４／０１" << QDate(2012, 4, 1);
    QTest::newRow("eight digits") << april << "20120401" << QDate(2012, 4, 1);
    QTest::newRow("two-digit year") << april << "12/4/1" << QDate(2012, 4, 1);
    QTest::newRow("six digits") << april << "120401" << QDate(2012, 4, 1);
    // Two-digit years split at 62: 62 gives 1962 and 61 gives 2061 with the clock in 2012.
    QTest::newRow("window start") << april << "62/1/1" << QDate(1962, 1, 1);
    QTest::newRow("before window") << april << "61/1/1" << QDate(2061, 1, 1);
    QTest::newRow("no year") << april << "4/1" << QDate(2012, 4, 1);
    QTest::newRow("no year kanji") << april << "4月1日" << QDate(2012, 4, 1);
    // A missing day is read as the 1st; four digits are MMDD, three are MDD, and one or two digits
    // are a day of the clock's month, so "5" in April 2012 gives 2012-04-05.
    QTest::newRow("no day") << april << "4/" << QDate(2012, 4, 1);
    QTest::newRow("four digits") << april << "0401" << QDate(2012, 4, 1);
    QTest::newRow("three digits") << april << "401" << QDate(2012, 4, 1);
    QTest::newRow("one digit") << april << "5" << QDate(2012, 4, 5);
    QTest::newRow("two digits") << april << "25" << QDate(2012, 4, 25);
    // A date without a year takes the clock's year, except that in January a December date goes to
    // the year before: 12/31 read on 2013-01-10 gives 2012-12-31, while 11/30 stays in 2013.
    QTest::newRow("December in January") << january << "12/31" << QDate(2012, 12, 31);
    QTest::newRow("1231 in January") << january << "1231" << QDate(2012, 12, 31);
    QTest::newRow("November in January") << january << "11/30" << QDate(2013, 11, 30);
    QTest::newRow("December in April") << april << "12/31" << QDate(2012, 12, 31);
    // Era years count from 1 in the era's first year, so Heisei 24 is 1989 + 24 - 1 = 2012; 元 is
    // the first year, and initials in either case and full-width forms are read too.
    QTest::newRow("Heisei") << april << "平成24年4月1日" << QDate(2012, 4, 1);
    QTest::newRow("Reiwa first year") << april << "令和元年5月1日" << QDate(2019, 5, 1);
    QTest::newRow("Reiwa 2") << april << "令和２年１月１日" << QDate(2020, 1, 1);
    QTest::newRow("Showa 64") << april << "昭和64/1/7" << QDate(1989, 1, 7);
    QTest::newRow("Heisei initial") << april << "H24/4/1" << QDate(2012, 4, 1);
    QTest::newRow("Reiwa initial") << april << "R6/4/1" << QDate(2024, 4, 1);
    QTest::newRow("Showa initial small") << april << "s64年1月7日" << QDate(1989, 1, 7);
    QTest::newRow("Meiji initial") << april << "M45/7/29" << QDate(1912, 7, 29);
    QTest::newRow("Taisho initial full-width") << april << "Ｔ１５／１２／２４" << QDate(1926, 12, 24);
    QTest::newRow("Reiwa initial first year") << april << "R元/5/1" << QDate(2019, 5, 1);
    // All rows from here must fall back: parts too long, stray letters, an unknown initial, a
    // fourth part, digit counts with no layout (five or seven), zero, and calendar dates that do
    // not exist.
    QTest::newRow("letters") << april << "abc" << fallback;
    QTest::newRow("three-digit day") << april << "2012/4/123" << fallback;
    QTest::newRow("three-digit month") << april << "2012/104/1" << fallback;
    QTest::newRow("five-digit year") << april << "20121/4/1" << fallback;
    QTest::newRow("three-digit day without year") << april << "4/123" << fallback;
    QTest::newRow("letter after the day") << april << "2012/4/1x" << fallback;
    QTest::newRow("letter in eight digits") << april << "2012x0401" << fallback;
    QTest::newRow("unknown initial") << april << "X24/4/1" << fallback;
    QTest::newRow("fourth part") << april << "2012/4/1/5" << fallback;
    QTest::newRow("five digits") << april << "12345" << fallback;
    QTest::newRow("seven digits") << april << "1234567" << fallback;
    QTest::newRow("empty") << april << "" << fallback;
    QTest::newRow("zero") << april << "0" << fallback;
    QTest::newRow("no such day") << april << "2012/2/30" << fallback;
    QTest::newRow("no such month") << april << "2012/13/1" << fallback;
    // An era with only two parts is refused rather than read as month and day.
    QTest::newRow("era without year") << april << "平成4/1" << fallback;
}

// "unset" is stored first so the check proves the call itself wrote "OK" or "ERROR"; a row counts
// as failing exactly when its expected date is the fallback 2000-01-01.
void TestDates::ymdToDate()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    Zu_SetClock([now] { return now; });
    GVemraComWrk_StrRet1 = "unset";
    QCOMPARE(Zu_YMDToDate(text), expected);
    const bool fellBack = expected == QDate(2000, 1, 1);
    QCOMPARE(GVemraComWrk_StrRet1, QString(fellBack ? "ERROR" : "OK"));
}

// Zu_StrToDate throws EConvertError on a day past the month's end, a missing day or a stray
// letter; "99" becomes 1999 as in the window above.
void TestDates::strToDate()
{
    QCOMPARE(Zu_StrToDate("2012/04/01"), QDate(2012, 4, 1));
    QCOMPARE(Zu_StrToDate("99/12/31"), QDate(1999, 12, 31));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_StrToDate("2012/04/31"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_StrToDate("2012/04"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_StrToDate("2012/4/1x"));
}

// After the date, four digits are HHNN, five HNNSS and six HHNNSS; a clock time alone lands on
// Zu_DayZero, and an unreadable date takes 2000-01-01 but keeps its time.
void TestDates::ymdhhmmToDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate zero = Zu_DayZero();
    QTest::newRow("date and hhnn") << "2012/4/1 1305" << at(2012, 4, 1, 13, 5);
    QTest::newRow("date and hnnss") << "2012/4/1 93005" << at(2012, 4, 1, 9, 30, 5);
    QTest::newRow("date and hhnnss") << "2012/4/1  130509" << at(2012, 4, 1, 13, 5, 9);
    QTest::newRow("date and clock") << "2012/4/1 13:05" << at(2012, 4, 1, 13, 5);
    QTest::newRow("milliseconds") << "2012/04/01 13:05:09.120" << at(2012, 4, 1, 13, 5, 9, 120);
    QTest::newRow("clock alone") << "13:05:09" << QDateTime(zero, QTime(13, 5, 9), Qt::UTC);
    QTest::newRow("date alone") << "2012/4/1" << at(2012, 4, 1);
    // Three digits match no time layout, so the time is dropped and the result is midnight.
    QTest::newRow("three-digit time ignored") << "2012/4/1 123" << at(2012, 4, 1);
    QTest::newRow("full-width") << "２０１２／４／１　１３：０５" << at(2012, 4, 1, 13, 5);
    QTest::newRow("nothing") << "" << QDateTime(zero, QTime(0, 0), Qt::UTC);
    QTest::newRow("unreadable date") << "abc 1305" << at(2000, 1, 1, 13, 5);
}

// The try form is expected to report false where the date cannot be read or the text is empty,
// told apart here by the "abc" prefix and emptiness; read is compared only when it reports true.
void TestDates::ymdhhmmToDateTime()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(Zu_YMDHHMMToDateTime(text), expected);
    QDateTime read;
    const bool readable = !text.startsWith("abc") && !text.isEmpty();
    QCOMPARE(Zu_TryYMDHHMMToDateTime(text, read), readable);
    if (readable)
        QCOMPARE(read, expected);
}

// "126000" fails on its minutes, 60; where the plain form throws, the try form returns false.
void TestDates::invalidTime()
{
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_YMDHHMMToDateTime("2012/4/1 25:00"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_YMDHHMMToDateTime("2012/4/1 126000"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Zu_YMDHHMMToDateTime("12:3x"));
    QDateTime read;
    QVERIFY(!Zu_TryYMDHHMMToDateTime("2012/4/1 25:00", read));
}

// Named constants map to fixed layouts; any other name is used as a pattern with yyyy, mm, dd, hh,
// nn and aaa for the weekday, quoted text copied as it stands and other letters kept. An "mm"
// right after an "h" means minutes; 2012-04-01 is a Sunday, hence 日.
void TestDates::namedFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("GGEEMMDD") << "Cns_GGEEMMDD" << "平成24年04月01日";
    QTest::newRow("GGEMD") << "Cns_GGEMD" << "平成24年4月1日";
    QTest::newRow("YYYYMMDDW") << "GVemraComCns_YYYYMMDDW" << "2012年04月01日(日)";
    QTest::newRow("YYYYMDW") << "GVemraComCns_YYYYMDW" << "2012年4月1日(日)";
    QTest::newRow("YYYYMMDD") << "GVemraComCns_YYYYMMDD" << "2012年04月01日";
    QTest::newRow("YYYYMMDDO") << "GVemraComCns_YYYYMMDDO" << "2012/04/01";
    QTest::newRow("YYMMDDW") << "GVemraComCns_YYMMDDW" << "12年04月01日(日)";
    QTest::newRow("YYMMDD") << "GVemraComCns_YYMMDD" << "12年04月01日";
    QTest::newRow("YYMMDDO") << "GVemraComCns_YYMMDDO" << "12/04/01";
    QTest::newRow("YYMMDDOHHMMSS") << "GVemraComCns_YYMMDDOHHMMSS" << "12/04/01 13:05:09";
    QTest::newRow("YYMMDDOHHMM") << "GVemraComCns_YYMMDDOHHMM" << "12/04/01 13:05";
    QTest::newRow("YYYYMMDDHHMM") << "GVemraComCns_YYYYMMDDHHMM" << "2012/04/01 13:05";
    QTest::newRow("YYYYMMDDHHMMSS") << "GVemraComCns_YYYYMMDDHHMMSS" << "2012/04/01 13:05:09";
    QTest::newRow("HHMM") << "GVemraComCns_HHMM" << "13:05";
    QTest::newRow("HHMMSS") << "GVemraComCns_HHMMSS" << "13:05:09";
    QTest::newRow("HHMMSSZZZ") << "GVemraComCns_HHMMSSZZZ" << "13:05:09.120";
    QTest::newRow("pattern") << "yyyy-mm-dd hh:nn aaa" << "2012-04-01 13:05 日";
    QTest::newRow("minutes after hour") << "h:mm" << "13:05";
    QTest::newRow("quoted literal") << "yyyy'mm'\"dd\"" << "2012mmdd";
    QTest::newRow("other letters as typed") << "Tt yyyy AA" << "Tt 2012 AA";
}

// Each row is checked on a QDateTime and on text, so reading the text must keep the milliseconds
// that HHMMSSZZZ shows.
void TestDates::namedFormats()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Zu_FormatDateTime(at(2012, 4, 1, 13, 5, 9, 120), name), expected);
    QCOMPARE(Zu_EditDate("2012/04/01 13:05:09.120", name, false), expected);
}

// With option true each leading zero of a field becomes a blank, so minutes 00 become two blanks.
// The era rows pin each boundary day, such as 1989-01-07 as Showa 64 and 1989-01-08 as Heisei 1; a
// day before Meiji prints with its Western year. Empty text, zero or no format give empty text.
void TestDates::editDate_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zeros to spaces") << "2012/4/1" << "GVemraComCns_YYYYMMDDO" << true << "2012/ 4/ 1";
    QTest::newRow("zero minutes") << "12:00:05" << "GVemraComCns_HHMMSS" << true << "12:  : 5";
    QTest::newRow("Heisei first day") << "1989/01/08" << "Cns_GGEEMMDD" << false << "平成01年01月08日";
    QTest::newRow("Showa last day") << "1989/01/07" << "Cns_GGEEMMDD" << false << "昭和64年01月07日";
    QTest::newRow("Heisei last day") << "2019/04/30" << "Cns_GGEMD" << false << "平成31年4月30日";
    QTest::newRow("Reiwa first day") << "2019/05/01" << "Cns_GGEMD" << false << "令和1年5月1日";
    QTest::newRow("Reiwa 2") << "2020/01/01" << "Cns_GGEMD" << false << "令和2年1月1日";
    QTest::newRow("Showa first day") << "1926/12/25" << "Cns_GGEMD" << false << "昭和1年12月25日";
    QTest::newRow("Taisho first day") << "1912/07/30" << "Cns_GGEMD" << false << "大正1年7月30日";
    QTest::newRow("Meiji first day") << "1868/09/08" << "Cns_GGEMD" << false << "明治1年9月8日";
    QTest::newRow("before the eras") << "1868/09/07" << "Cns_GGEEMMDD" << false << "1868年09月07日";
    QTest::newRow("empty") << "" << "GVemraComCns_YYYYMMDDO" << false << "";
    QTest::newRow("zero") << "0" << "GVemraComCns_YYYYMMDDO" << false << "";
    QTest::newRow("no format") << "2012/4/1" << "" << false << "";
    QTest::newRow("full-width") << "２０１２年４月１日" << "GVemraComCns_YYYYMMDDO" << false << "2012/04/01";
}

// Zu_EditItemData with type "DA" takes no option, so it is compared only on rows without it.
void TestDates::editDate()
{
    QFETCH(QString, source);
    QFETCH(QString, format);
    QFETCH(bool, option);
    QFETCH(QString, expected);
    QCOMPARE(Zu_EditDate(source, format, option), expected);
    if (!option)
        QCOMPARE(Zu_EditItemData(source, "DA", format), expected);
}

// Output uses the separators from FormatSettings, while reading still accepts "/" as well as the
// set "-"; an item of type "CH" comes back unchanged even with a date format.
void TestDates::separatorsFollowSettings()
{
    FormatSettings.DateSeparator = "-";
    FormatSettings.TimeSeparator = ".";
    QCOMPARE(Zu_EditDate("2012/4/1 13:05", "GVemraComCns_YYYYMMDDHHMM", false), QString("2012-04-01 13.05"));
    QCOMPARE(Zu_YMDToDate("2012/4/1"), QDate(2012, 4, 1));
    QCOMPARE(Zu_StrToDate("2012-04-01"), QDate(2012, 4, 1));
    QCOMPARE(Zu_EditItemData("abc", "CH", "GVemraComCns_YYYYMMDDO"), QString("abc"));
}

// A name that is no known format comes back as given, and an invalid QDateTime formats to empty
// text.
void TestDates::getConst()
{
    Zu_SetClock([] { return at(2012, 4, 1, 13, 5, 9, 120); });
    QCOMPARE(Zu_GetConst("GVemraComCns_YYMMDDOHHMMSS"), QString("12/04/01 13:05:09"));
    QCOMPARE(Zu_GetConst("GVemraComCns_YYYYMMDDW"), QString("2012年04月01日(日)"));
    QCOMPARE(Zu_GetConst("Cns_GGEEMMDD"), QString("平成24年04月01日"));
    QCOMPARE(Zu_GetConst("NoSuchFormat"), QString("NoSuchFormat"));
    QCOMPARE(Zu_FormatDateTime(QDateTime(), "GVemraComCns_YYYYMMDDW"), QString());
}

void TestDates::getConstReadsClockOnce()
{
    // The clock passes midnight between two readings: a stamp must come from one of them.
    int readings = 0;
    // The first reading is 2012-04-01 23:59:59.999 and every later one is midnight of the 2nd, so
    // the expected stamp and a count of one show that a single reading built every part.
    Zu_SetClock([&readings] {
        return readings++ == 0 ? at(2012, 4, 1, 23, 59, 59, 999) : at(2012, 4, 2, 0, 0, 0);
    });
    QCOMPARE(Zu_GetConst("GVemraComCns_YYYYMMDDHHMMSS"), QString("2012/04/01 23:59:59"));
    QCOMPARE(readings, 1);
}

// Unlike CleanNumberText, this drops the zero before a point ("-0.50" gives "-.50") yet keeps
// "0.00", keeps a leading plus and drops a second point; a sign or point alone gives "0".
void TestDates::delDustNumZ_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yen and thousands") << "￥1,234" << "1234";
    QTest::newRow("backslash yen") << "\\1,234" << "1234";
    QTest::newRow("negative fraction") << "-0.50" << "-.50";
    QTest::newRow("zero with decimals") << "0.00" << "0.00";
    QTest::newRow("trailing sign") << "12-" << "-12";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("minus alone") << "-" << "0";
    QTest::newRow("plus alone") << "+" << "0";
    QTest::newRow("point alone") << "." << "0";
    QTest::newRow("minus zero") << "-0" << "0";
    QTest::newRow("all decorations") << "$ -1,234.50" << "-1234.50";
    QTest::newRow("second point dropped") << "1.2.3" << "1.23";
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("fraction") << "0.5" << "0.5";
    QTest::newRow("inner sign dropped") << "1-2" << "12";
    QTest::newRow("plus kept") << "+5" << "+5";
    QTest::newRow("trailing sign after leading") << "-5-" << "-5";
}

// The Zu_DelDustNumeric checks repeat on every row: it keeps only ASCII digits, so the full-width
// １ in "a１b2" is dropped too.
void TestDates::delDustNumZ()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Zu_DelDustNumZ(text), expected);
    QCOMPARE(Zu_DelDustNumeric("2012-04-01"), QString("20120401"));
    QCOMPARE(Zu_DelDustNumeric("a１b2"), QString("2"));
}

QTEST_MAIN(TestDates)
#include "test_dates.moc"
