// "整形" and "解析" on the statement page's text.
#include "dbaccess/zu_sqlrender.h"
#include "workbench/memoarrange.h"

#include <QtTest>

class TestMemoArrange : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text, whether commas also start a new line, and the lines expected back.
    // In the rows, FROM, WHERE and AND begin new lines that keep their leading blank. Commas and
    // keywords inside single-quoted literals or double-quoted names never cause a break.
    void arrange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commaBreak");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("comma break")
            << "SELECT A, B FROM T WHERE X = 1 AND Y = 2" << true
            << QStringList{"SELECT A", ", B", " FROM T", " WHERE X = 1", " AND Y = 2"};
        // This row has the same 40-character statement as the first row, but with comma breaking
        // off. The text comes back as a single line, and the row's name ties that to the
        // 55-character limit.
        QTest::newRow("55 characters or fewer unchanged")
            << "SELECT A, B FROM T WHERE X = 1 AND Y = 2" << false
            << QStringList{"SELECT A, B FROM T WHERE X = 1 AND Y = 2"};
        // The text is 65 characters, so it is split before FROM. The WHERE that comes earlier in
        // the text still stays on the first line.
        QTest::newRow("FROM before an earlier WHERE")
            << "SELECT A WHERE X = 1 FROM TABLE_WITH_A_RATHER_LONG_NAME_0123456789" << false
            << QStringList{"SELECT A WHERE X = 1", " FROM TABLE_WITH_A_RATHER_LONG_NAME_0123456789"};
        // A text wrapped in a matching pair of double quotes loses them. A single quote at one end
        // and a double quote at the other is not a pair, so both are kept.
        QTest::newRow("wrapped in double quotes") << "\"SELECT A FROM T\"" << false << QStringList{"SELECT A FROM T"};
        QTest::newRow("one single and one double quote") << "'SELECT A FROM T\"" << false
                                                         << QStringList{"'SELECT A FROM T\""};
        // Leading blanks are trimmed, and so are trailing blanks and newlines.
        QTest::newRow("trailing and leading blanks") << "  SELECT 1 \n\n" << false << QStringList{"SELECT 1"};
        QTest::newRow("keywords and commas inside a literal")
            << "SELECT A FROM T WHERE B = 'x FROM y, z AND w'" << true
            << QStringList{"SELECT A", " FROM T", " WHERE B = 'x FROM y, z AND w'"};
        QTest::newRow("comma inside a quoted name")
            << "SELECT \"a, b\", C FROM T" << true << QStringList{"SELECT \"a, b\"", ", C", " FROM T"};
        // The literal alone is longer than the limit, yet its commas never split it. The only
        // break falls before the opening bracket of VALUES.
        QTest::newRow("long literal not broken at its commas")
            << "INSERT INTO T VALUES ('one, two, three, four, five, six, seven, eight, nine')" << false
            << QStringList{"INSERT INTO T VALUES", " ('one, two, three, four, five, six, seven, eight, nine')"};
    }
    // QCOMPARE checks the whole list: the number of lines, their order and each line's leading
    // blank must all match.
    void arrange()
    {
        QFETCH(QString, text);
        QFETCH(bool, commaBreak);
        QFETCH(QStringList, lines);
        QCOMPARE(ArrangeSql(text, commaBreak), lines);
    }

    // Each row gives page lines written as program source, the SQL lines expected back, and the
    // alias and table name taken from directives. The rows show that the text is upper-cased, a
    // doubled quote inside a string becomes a single quote, and a leading assignment and trailing
    // // comment are dropped. On a two-line page only the page's outermost quotes and the joining
    // "+" and ";" go: the first line keeps its closing quote and the second keeps its opening
    // quote.
    void analyze_data()
    {
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("one-line expression") << QStringList{"'select a from t'"} << QStringList{"SELECT A FROM T"}
                                             << QString() << QString();
        QTest::newRow("two lines") << QStringList{"'select a from t ' +", "'where id = 1';"}
                                   << QStringList{"SELECT A FROM T '", "'WHERE ID = 1"} << QString() << QString();
        // Directive lines add no SQL line. Their values come back upper-cased, so "ora1" becomes
        // "ORA1" and "emp" becomes "EMP".
        QTest::newRow("directives") << QStringList{"//[DataSource]ora1", "//[TableName]emp", "'select 1'"}
                                    << QStringList{"SELECT 1"} << "ORA1" << "EMP";
        QTest::newRow("assignment before the string")
            << QStringList{"WrkSQL := 'select a, b from t where c = ''x, from y'' ' + // note"}
            << QStringList{"SELECT A, B FROM T WHERE C = 'X, FROM Y' "} << QString() << QString();
        // The call to the rendering routine is replaced by the literal it produces. Here that is
        // 12, written straight after the closing quote of "'WHERE N = '".
        QTest::newRow("rendering routine")
            << QStringList{"'select a from t ' +", "'where n = ' + Zu_OraSqlAddSepa(CnsOraNumber, 12);"}
            << QStringList{"SELECT A FROM T '", "'WHERE N = '12"} << QString() << QString();
    }
    // Alias and TableName come back empty when the page has no directive lines.
    void analyze()
    {
        QFETCH(QStringList, page);
        QFETCH(QStringList, lines);
        QFETCH(QString, alias);
        QFETCH(QString, tableName);
        const TAnalyzedSql analyzed = AnalyzeSourceSql(page);
        QCOMPARE(analyzed.Lines, lines);
        QCOMPARE(analyzed.Alias, alias);
        QCOMPARE(analyzed.TableName, tableName);
    }

    // Each of the three routines renders its value by its type constant.
    void analyzeRoutines_data()
    {
        // Each row pairs a call as written in program source with the literal its routine returns
        // for the matching type code and the upper-cased argument. The Oracle row passes the
        // constant in quotes and with a blank before the closing bracket, and still maps to "CH".
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("literal");
        QTest::newRow("Access date") << "Zu_AccSqlAddSepa(CnsOraDate, Edit1.Text)" << Zu_AccSqlAddSepa("DA", "EDIT1.TEXT");
        QTest::newRow("Oracle text") << "Zu_OraSqlAddSepa('CnsOraChar', Edit1.Text )" << Zu_OraSqlAddSepa("CH", "EDIT1.TEXT");
        QTest::newRow("Paradox date and time") << "Zu_ParaSqlAddSepa(CnsOraDateTime, D)" << Zu_ParaSqlAddSepa("DT", "D");
    }
    void analyzeRoutines()
    {
        QFETCH(QString, call);
        QFETCH(QString, literal);
        // The call sits on the middle of three lines, so the check covers a line that is neither
        // the first nor the last of the page.
        const TAnalyzedSql analyzed
            = AnalyzeSourceSql({QStringLiteral("x"), QStringLiteral("'a = ' + ") + call, QStringLiteral("y")});
        // The expected middle line is the upper-cased prefix followed by the routine's literal
        // with every blank removed.
        QCOMPARE(analyzed.Lines.value(1), QStringLiteral("'A = '") + QString(literal).remove(QLatin1Char(' ')));
    }
};

QTEST_MAIN(TestMemoArrange)
#include "test_memoarrange.moc"
