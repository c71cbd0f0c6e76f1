#pragma once
// Pages as lines: the editors' text, read and written as the text files of common/zu_textlines.h.
#include "common/zu_textlines.h"

#include <QStringList>

class QPlainTextEdit;

// The editor's lines; an empty page has none.
QStringList EditorLines(const QPlainTextEdit *ArgEditor);
void SetEditorLines(QPlainTextEdit *ArgEditor, const QStringList &ArgLines);
