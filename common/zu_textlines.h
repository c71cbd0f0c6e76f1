#pragma once
// Text files as lines: settings files, memo pages and SQL files.
#include <QString>
#include <QStringList>

// A file's lines (CR LF, LF or CR ends a line): a UTF-16 or UTF-32 mark decides the encoding, else
// UTF-8 with or without its mark when the bytes are valid UTF-8, else code page 932.
bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines);
// Writes the lines, each ended by CR LF, in code page 932 through a temporary file renamed over the old one.
bool WriteTextLines(const QString &ArgPath, const QStringList &ArgLines);
