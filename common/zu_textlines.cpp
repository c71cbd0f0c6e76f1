#include "common/zu_textlines.h"
#include "common/zu_codepage.h"
#include "common/zu_readonly.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <unistd.h>

bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines)
{
    TextFileEncoding encoding;
    return ReadTextLines(ArgPath, ArgLines, encoding);
}

bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines, TextFileEncoding &ArgEncoding)
{
    QFile file(ArgPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString text;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        ArgEncoding = {marked, true};
        QStringDecoder decoder(*marked); // skips the mark itself
        text = decoder.decode(bytes);
    } else if (IsUtf8Text(bytes)) {
        ArgEncoding = {QStringConverter::Utf8, false};
        text = QString::fromUtf8(bytes);
    } else {
        ArgEncoding = {};
        text = CodePage932Decode(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line break ends the line before it; only text after the last one makes another line.
    const bool ended = text.endsWith(QLatin1Char('\n'));
    if (ended)
        text.chop(1);
    ArgLines = text.isEmpty() && !ended ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

bool WriteTextLines(const QString &ArgPath, const QStringList &ArgLines, const TextFileEncoding &ArgEncoding)
{
    QString text;
    for (const QString &line : ArgLines)
        text += line + QStringLiteral("\r\n");
    if (!ArgEncoding.unicode) {
        const QByteArray bytes = CodePage932Encode(text);
        if (CodePage932Decode(bytes) == text)
            return Zu_WriteFileAtomic(ArgPath, bytes);
    }
    QStringEncoder encoder(ArgEncoding.unicode.value_or(QStringConverter::Utf8),
                           ArgEncoding.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return Zu_WriteFileAtomic(ArgPath, encoder.encode(text));
}

bool Zu_WriteFileAtomic(const QString &ArgPath, const QByteArray &ArgBytes)
{
    if (Zu_FileReadOnly(ArgPath))
        return false;
    QSaveFile file(ArgPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The commit renames even when buffered bytes could not reach the disk (a full disk left an empty
    // file behind), so the write, the flush and the sync are each checked before it. A file system
    // that has no sync (EINVAL) has nothing more to report.
    if (file.write(ArgBytes) != ArgBytes.size() || !file.flush()
        || (::fsync(file.handle()) != 0 && errno != EINVAL)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
