#pragma once
// The one place where texts cross between UTF-16 and the system code page (Windows code page 932).
#include <QByteArray>
#include <QString>

// Encodes to code page 932; a character the code page cannot represent becomes "?".
QByteArray CodePage932Encode(const QString &ArgStr);
// Decodes code page 932; a byte sequence that is not valid there becomes "?".
QString CodePage932Decode(const QByteArray &ArgBytes);
// The text as the code page sees it: encoded and decoded again, so unrepresentable characters read "?".
QString CodePage932RoundTrip(const QString &ArgStr);
// True when the bytes are well-formed UTF-8 (an empty array is).
bool IsValidUtf8(const QByteArray &ArgBytes);
// Reads a settings or page file's bytes: UTF-8 with or without a mark when valid, else code page 932.
QString DecodeSystemText(const QByteArray &ArgBytes);
