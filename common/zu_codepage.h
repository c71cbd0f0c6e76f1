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
// True when the bytes are UTF-8 text rather than code page 932: well-formed UTF-8 holding at least one
// character beyond ASCII, and not half-width katakana that happens to be well-formed UTF-8.
bool IsUtf8Text(const QByteArray &ArgBytes);
