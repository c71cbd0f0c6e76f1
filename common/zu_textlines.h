#pragma once
// Text files as lines: settings files, memo pages and SQL files.
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <optional>

// The form of a file's bytes: code page 932, or the Unicode form named (with its byte-order mark or not).
struct TextFileEncoding {
    std::optional<QStringConverter::Encoding> unicode;
    bool mark = false;
};

// A file's lines (CR LF, LF or CR ends a line): a byte-order mark decides the encoding, else UTF-8 when
// the bytes are UTF-8 text, else code page 932. False when the file cannot be opened or read whole.
bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines);
// The same, telling in which form the file was found, so that a rewrite keeps it.
bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines, TextFileEncoding &ArgEncoding);
// Writes the lines, each ended by CR LF, through a temporary file renamed over the old one; any failure
// (an old file marked read-only too) leaves the old file as it was. Code page 932 unless ArgEncoding names a Unicode form; text that the
// code page cannot hold is written in UTF-8 rather than lost.
bool WriteTextLines(const QString &ArgPath, const QStringList &ArgLines, const TextFileEncoding &ArgEncoding = {});
// Writes a whole file atomically: a temporary file, written and synced, renamed over the old one. A file
// marked read-only (Zu_FileReadOnly) is not replaced: false.
bool Zu_WriteFileAtomic(const QString &ArgPath, const QByteArray &ArgBytes);
