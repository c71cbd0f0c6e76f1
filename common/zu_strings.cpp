#include "common/zu_strings.h"

#include <QCollator>

namespace {

QString mapAscii(const QString &text, char from, char to, int shift)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() + shift);
    }
    return out;
}

} // namespace

QString Zu_Upper(const QString &ArgStrS)
{
    return mapAscii(ArgStrS, 'a', 'z', 'A' - 'a');
}

QString Zu_Lower(const QString &ArgStrS)
{
    return mapAscii(ArgStrS, 'A', 'Z', 'a' - 'A');
}

int Zu_Check(const QString &ArgSource1, const QString &ArgSource2, const QString &ArgMode)
{
    const QString mode = ArgMode.toUpper();
    QString a = ArgSource1;
    QString b = ArgSource2;
    if (mode.contains(QLatin1Char('U'))) {
        a = Zu_Upper(a);
        b = Zu_Upper(b);
    }
    if (mode.contains(QLatin1Char('L'))) {
        a = Zu_Lower(a);
        b = Zu_Lower(b);
    }
    if (mode.contains(QLatin1Char('S'))) {
        const qsizetype n = std::min(ArgSource1.size(), ArgSource2.size());
        a.truncate(n);
        b.truncate(n);
    }
    // The locale's collation may call different texts equal: equality is decided exactly first.
    if (a == b)
        return 0;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    int r = collator.compare(a, b);
    if (r == 0)
        r = a < b ? -1 : 1;
    return r < 0 ? -1 : 1;
}

QString Zu_ItemCut(const QString &ArgStr, int &ArgIdx, QChar ArgDel)
{
    if (ArgIdx < 1)
        ArgIdx = 1;
    const int start = ArgIdx;
    const int len = static_cast<int>(ArgStr.size());
    while (ArgIdx <= len) {
        const QChar c = ArgStr[ArgIdx - 1];
        if (c == ArgDel) {
            if (ArgIdx == start)
                ++ArgIdx;
            break;
        }
        if (c.unicode() > 32)
            break;
        ++ArgIdx;
    }
    QString item;
    while (ArgIdx <= len && ArgStr[ArgIdx - 1] != ArgDel) {
        item += ArgStr[ArgIdx - 1];
        ++ArgIdx;
    }
    return item;
}
