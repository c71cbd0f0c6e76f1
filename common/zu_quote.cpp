#include "common/zu_quote.h"

QString Zu_DelDQ(const QString &ArgStr)
{
    if (!ArgStr.startsWith(QLatin1Char('"')))
        return ArgStr;
    QString out;
    const QString text = ArgStr.left(32767);
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        out += text[i];
    }
    return out;
}
