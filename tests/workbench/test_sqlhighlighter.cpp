#include "workbench/sqlhighlighter.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

namespace {

// The format the highlighter gave the character at ArgColumn of line ArgLine (a plain one if none).
QTextCharFormat formatAt(const QPlainTextEdit &ArgEditor, int ArgLine, int ArgColumn)
{
    const QTextBlock block = ArgEditor.document()->findBlockByNumber(ArgLine);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (ArgColumn >= range.start && ArgColumn < range.start + range.length)
            return range.format;
    }
    return {};
}

} // namespace

class TestSqlHighlighter : public QObject
{
    Q_OBJECT
private slots:
    // What a line leaves open reaches the lines after it, and an edit that closes it recolours them.
    void editsRecolourTheLinesAfter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::newRow("block comment") << "/* a\nSELECT 1\nSELECT 2" << " */";
        QTest::newRow("literal") << "SELECT 'a\nSELECT 1\nSELECT 2" << "'";
        QTest::newRow("dollar body with another tag inside") << "AS $a$ $b$\nSELECT 1\nSELECT 2" << " $a$";
        QTest::newRow("{ } block") << "{\nSELECT 1\nSELECT 2" << "}";
    }

    void editsRecolourTheLinesAfter()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QPlainTextEdit editor;
        TSqlHighlighter highlighter(&editor, true);
        editor.setPlainText(text);
        QVERIFY(formatAt(editor, 2, 0).fontWeight() != QFont::Bold);
        // Typed at the end of the first line, or as a line of its own for the "}" of a block.
        QTextCursor cursor(editor.document()->findBlockByNumber(typed == QLatin1String("}") ? 1 : 0));
        if (typed == QLatin1String("}"))
            cursor.insertText(typed + QLatin1Char('\n'));
        else {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(typed);
        }
        QCOMPARE(formatAt(editor, 2, 0).fontWeight(), QFont::Bold);
    }

    // Keywords stay readable on a dark background as on a light one.
    void coloursFollowThePalette_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::newRow("light") << QColor(Qt::white);
        QTest::newRow("dark") << QColor(30, 30, 30);
    }

    void coloursFollowThePalette()
    {
        QFETCH(QColor, base);
        QPlainTextEdit editor;
        QPalette palette = editor.palette();
        palette.setColor(QPalette::Base, base);
        editor.setPalette(palette);
        TSqlHighlighter highlighter(&editor, true);
        editor.setPlainText(QStringLiteral("SELECT 'x' -- note"));
        for (const int column : {0, 7, 12}) {
            const int contrast = formatAt(editor, 0, column).foreground().color().lightness() - base.lightness();
            QVERIFY2(std::abs(contrast) >= 60, qPrintable(QString::number(column)));
        }
    }
};

QTEST_MAIN(TestSqlHighlighter)
#include "test_sqlhighlighter.moc"
