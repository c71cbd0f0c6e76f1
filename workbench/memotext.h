#pragma once
// Pages as lines: the editors' text, and the text files that pages and SQL files are kept in.
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The editor's lines; an empty page has none.
QStringList EditorLines(const QPlainTextEdit *ArgEditor);
void SetEditorLines(QPlainTextEdit *ArgEditor, const QStringList &ArgLines);
// A file's lines (CR LF, LF or CR ends a line): a UTF-16 or UTF-32 mark decides the encoding, else
// UTF-8 with or without its mark when the bytes are valid UTF-8, else code page 932.
bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines);
// Writes the lines, each ended by CR LF, in code page 932 through a temporary file renamed over the old one.
bool WriteTextLines(const QString &ArgPath, const QStringList &ArgLines);
