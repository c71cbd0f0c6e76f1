// Colouring a workbench page of 10,000 lines: opening it, and one keystroke in its middle.
#include "workbench/sqlhighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>

namespace {

// Lines of every kind the colouring knows, with comments, literals and bodies over several lines.
QString page(int lines)
{
    // Twelve lines reused by index modulo 12, so 10,000 lines make 833 full rounds plus four
    // lines; block 5000, where the keystrokes go, gets pattern[5000 % 12], the "{" line.
    static const QStringList pattern = {
        QStringLiteral("SELECT a.id, a.\"Name\", b.金額, 'it''s' AS txt, 1.5e3 FROM orders a"),
        QStringLiteral("  JOIN customers b ON b.id = a.customer_id -- the buyer"),
        QStringLiteral(" WHERE a.created_at >= :from_date AND a.total > $1 /* a comment"),
        QStringLiteral("    over two lines */ AND E'\\'' <> ?;"),
        QStringLiteral("// a note that running the page skips"),
        QStringLiteral("CREATE FUNCTION f() RETURNS int AS $body$"),
        QStringLiteral("  SELECT 1; -- inside the body"),
        QStringLiteral("$body$ LANGUAGE sql;"),
        QStringLiteral("{"),
        QStringLiteral("UPDATE t SET a = 'kept out' WHERE id = 3;"),
        QStringLiteral("}"),
        QStringLiteral("INSERT INTO 社員 (番号, 氏名) VALUES (10, '山田 太郎');"),
    };
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << pattern[i % pattern.size()];
    // Joined with newlines and no trailing one, so the document has exactly `lines` blocks and
    // findBlockByNumber(lines / 2) lands inside it.
    return text.join(QLatin1Char('\n'));
}

double ms(const QElapsedTimer &timer)
{
    // nsecsElapsed keeps fractions of a millisecond, which the insert of one letter needs;
    // elapsed() would give whole milliseconds only.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The time of typing ArgTyped at the start of line ArgLine and of taking it back, averaged over ArgRounds.
double keystroke(QPlainTextEdit &ArgEditor, int ArgLine, const QString &ArgTyped, int ArgRounds)
{
    // The cursor starts at the block's beginning, and insertText leaves it after the inserted
    // text, so deleting ArgTyped.size() characters before it restores the page. Each round
    // therefore starts from the same text, and only the insert is timed.
    QTextCursor cursor(ArgEditor.document()->findBlockByNumber(ArgLine));
    double total = 0;
    for (int i = 0; i < ArgRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        cursor.insertText(ArgTyped);
        total += ms(timer);
        for (qsizetype n = 0; n < ArgTyped.size(); ++n)
            cursor.deletePreviousChar();
    }
    return total / ArgRounds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int lines = 10000;
    const QString text = page(lines);

    QPlainTextEdit plain;
    QElapsedTimer timer;
    timer.start();
    plain.setPlainText(text);
    const double plainOpen = ms(timer);

    // The highlighter is attached before setPlainText, so colouring the whole page falls inside
    // the timed open; the bare editor above gives the baseline.
    QPlainTextEdit editor;
    TSqlHighlighter highlighter(&editor, true);
    timer.restart();
    editor.setPlainText(text);
    const double open = ms(timer);

    std::printf("open %d lines: %.1f ms with colours (%.1f ms without)\n", lines, open, plainOpen);
    std::printf("keystroke in line %d, a letter: %.3f ms\n", lines / 2,
                keystroke(editor, lines / 2, QStringLiteral("x"), 200));
    // Only five rounds here instead of 200, printed in tenths rather than thousandths of a
    // millisecond.
    std::printf("keystroke in line %d, an unclosed $x$ that turns every later line into a body: %.1f ms\n",
                lines / 2, keystroke(editor, lines / 2, QStringLiteral("$x$"), 5));
    return 0;
}
