#include "common/zu_textlines.h"
#include "common/zu_codepage.h"
#include "common/zu_ini.h"

#include <QFile>
#include <QStringDecoder>

bool ReadTextLines(const QString &ArgPath, QStringList &ArgLines)
{
    QFile file(ArgPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QString text;
    const auto marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked); // skips the mark itself
        text = decoder.decode(bytes);
    } else {
        text = DecodeSystemText(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line break ends the line before it; only text after the last one makes another line.
    const bool ended = text.endsWith(QLatin1Char('\n'));
    if (ended)
        text.chop(1);
    ArgLines = text.isEmpty() && !ended ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

bool WriteTextLines(const QString &ArgPath, const QStringList &ArgLines)
{
    QString text;
    for (const QString &line : ArgLines)
        text += line + QStringLiteral("\r\n");
    return Zu_WriteFileAtomic(ArgPath, CodePage932Encode(text));
}
