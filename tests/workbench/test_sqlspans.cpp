/*
 * Checks SqlLineSpans one line at a time. describe feeds each line of a test text to it with a
 * single TSqlLineState kept across the lines, so a literal, quoted name, comment, dollar body or
 * page block left open on one line colours the next. It renders the spans as compact text, which
 * is compared with the expected column. pageLines turns on the page-only forms, the // line and
 * the { } block. Names and operators get no span, so they never appear in the expected strings.
 */
#include "workbench/sqlspans.h"

#include <QTest>

// The spans of each line of a text as "kind:covered text", lines joined by " | ", so that a row reads
// like the text it colours.
static QString describe(const QString &ArgText, bool ArgPageLines)
{
    // One letter per span type, picked by span.Type, so this order must follow the order of the
    // type's values. As the rows read them: keyword, literal, quoted name, comment, number, dollar
    // body, parameter.
    static const char kinds[] = "KLQCNDP";
    // Declared once for the whole text, so each line starts from the state the line before left. A
    // fresh state per line would lose open literals and comments.
    TSqlLineState state;
    QStringList lines;
    // Splitting on a bare line feed keeps empty lines as empty entries. They still pass through
    // SqlLineSpans, so they carry the state on, and they show as nothing between two separators.
    for (const QString &line : ArgText.split(QLatin1Char('\n'))) {
        QStringList spans;
        for (const TSqlSpan &span : SqlLineSpans(line, state, ArgPageLines))
            spans << QString(QLatin1Char(kinds[span.Type])) + QLatin1Char(':') + line.mid(span.Start, span.Length);
        lines << spans.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1String(" | "));
}

class TestSqlSpans : public QObject
{
    Q_OBJECT
private slots:
    void spansOfLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pageLines");
        QTest::addColumn<QString>("spans");
        QTest::newRow("keywords and a number") << "SELECT a FROM t WHERE id = 10" << true
                                               << "K:SELECT K:FROM K:WHERE N:10";
        // updated_at and orders contain update and or but get no span, because a keyword must be a
        // whole word.
        QTest::newRow("keywords inside words are names") << "select updated_at from orders" << true
                                                         << "K:select K:from";
        QTest::newRow("doubled quotes inside") << "SELECT 'it''s', \"Col\"\"X\" FROM t" << true
                                               << "K:SELECT L:'it''s' Q:\"Col\"\"X\" K:FROM";
        QTest::newRow("escape string E'\\''") << "SELECT E'\\'', 1" << true << "K:SELECT L:E'\\'' N:1";
        // An E opens an escape string only when it starts a word, so the E that ends ELSE leaves
        // 'b' a plain literal.
        QTest::newRow("ELSE'x' is no escape string") << "CASE WHEN x THEN 'a' ELSE'b' END" << true
                                                     << "K:CASE K:WHEN K:THEN L:'a' K:ELSE L:'b' K:END";
        // A backslash before the line break keeps the escape string open, and the \' on the next
        // line does not close it.
        QTest::newRow("escape string over two lines") << "SELECT E'a\\\nb\\'c', 1" << true
                                                      << "K:SELECT L:E'a\\ | L:b\\'c' N:1";
        QTest::newRow("line comment hides quotes") << "SELECT 1 -- note 'x\nFROM t" << true
                                                   << "K:SELECT N:1 C:-- note 'x | K:FROM";
        QTest::newRow("block comment over lines")
            << "SELECT /* a\nstill 'open\n*/ 2" << true << "K:SELECT C:/* a | C:still 'open | C:*/ N:2";
        // A comment ends at its first "*/", as statements are cut.
        QTest::newRow("nested comment") << "/* a /* b */ SELECT */" << true << "C:/* a /* b */ K:SELECT";
        QTest::newRow("literal over lines") << "SELECT 'a\nb' FROM t" << true << "K:SELECT L:'a | L:b' K:FROM";
        QTest::newRow("quote closing at a line's start") << "SELECT 'a\n' x, \"b\n\" FROM t" << true
                                                         << "K:SELECT L:'a | L:' Q:\"b | Q:\" K:FROM";
        QTest::newRow("doubled quote at a line's start") << "'a\n''b' c\n'" << true << "L:'a | L:''b' | L:'";
        QTest::newRow("quoted name over lines") << "SELECT \"a\nb\" FROM t" << true
                                                << "K:SELECT Q:\"a | Q:b\" K:FROM";
        QTest::newRow("$tag$ body over lines")
            << "CREATE FUNCTION f() RETURNS int AS $body$\nSELECT 'x'; $$\n$body$ LANGUAGE sql" << true
            << "K:CREATE K:FUNCTION K:RETURNS K:AS D:$body$ | D:SELECT 'x'; $$ | D:$body$";
        QTest::newRow("$$ body") << "AS $$ SELECT 1 $$, 2" << true << "K:AS D:$$ SELECT 1 $$ N:2";
        QTest::newRow("// line on a page") << "// SELECT 'x\nSELECT 1" << true << "C:// SELECT 'x | K:SELECT N:1";
        // Without page lines the // is no comment, so the quote after it opens a literal that runs
        // on into the next line.
        QTest::newRow("// line outside a page") << "// SELECT 'x\nSELECT 1" << false << "K:SELECT L:'x | L:SELECT 1";
        QTest::newRow("{ } block on a page")
            << "{\nSELECT /* x\n}\nSELECT 1" << true << "C:{ | C:SELECT /* x | C:} | K:SELECT N:1";
        // Inside an open block comment the page-line forms are plain comment text; they neither
        // end the comment nor start a new one.
        QTest::newRow("// line inside an open comment")
            << "/* a\n// b\n{\n}\nc */ 1" << true << "C:/* a | C:// b | C:{ | C:} | C:c */ N:1";
        // A // is a comment only at the very start of a line; with a blank before it the line is
        // SQL that holds no span.
        QTest::newRow("indented // is SQL") << " // x" << true << "";
        QTest::newRow("Japanese names")
            << "SELECT \"社員名\", 住所 FROM 社員 WHERE 番号 = :番号 -- 名前" << true
            << "K:SELECT Q:\"社員名\" K:FROM K:WHERE P::番号 C:-- 名前";
        // ?, $1 and @c are parameters while the :: of a cast is not, and the int after it gets no
        // keyword span.
        QTest::newRow("parameters and a cast")
            << "WHERE a = ? AND b = $1 AND c = @c AND d::int = 2" << true
            << "K:WHERE P:? K:AND P:$1 K:AND P:@c K:AND N:2";
        // Digits inside a name, as in t1 or c2, are no number.
        QTest::newRow("numbers") << "SELECT 1.5e3, t1.c2, 3" << true << "K:SELECT N:1.5e3 N:3";
        QTest::newRow("empty lines keep the state") << "'a\n\nb'" << true << "L:'a |  | L:b'";
    }

    void spansOfLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, pageLines);
        QFETCH(QString, spans);
        QCOMPARE(describe(text, pageLines), spans);
    }
};

QTEST_APPLESS_MAIN(TestSqlSpans)
#include "test_sqlspans.moc"
