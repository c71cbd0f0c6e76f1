/*
 * Converts between an editor's plain text and its lines by splitting and joining on line feeds.
 */
#include "workbench/memotext.h"
#include <QPlainTextEdit>

QStringList EditorLines(const QPlainTextEdit *ArgEditor)
{
    const QString text = ArgEditor->toPlainText();
    // Without this check, an empty page would give one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void SetEditorLines(QPlainTextEdit *ArgEditor, const QStringList &ArgLines)
{
    ArgEditor->setPlainText(ArgLines.join(QLatin1Char('\n')));
}
