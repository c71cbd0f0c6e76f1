#include "spreadsheet/zue_names.h"

// The first ArgMax characters of the text, counting a surrogate pair as one character.
static QString leftChars(const QString &ArgText, int ArgMax)
{
    qsizetype end = 0;
    for (int chars = 0; end < ArgText.size() && chars < ArgMax; ++chars)
        end += (ArgText[end].isHighSurrogate() && end + 1 < ArgText.size()) ? 2 : 1;
    return ArgText.left(end);
}

QString Zue_ValidSheetName(const QString &ArgName)
{
    QString name = leftChars(ArgName, CnsZueSheetNameMax);
    for (QChar &ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = u'_';
    }
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    if (name.isEmpty())
        return QStringLiteral("Sheet");
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        name += u'_';
    return name;
}

QString Zue_UniqueSheetName(const QString &ArgName, const QStringList &ArgTaken)
{
    const QString base = Zue_ValidSheetName(ArgName);
    QString name = base;
    for (int n = 2; ArgTaken.contains(name, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = leftChars(base, CnsZueSheetNameMax - int(suffix.size())) + suffix;
    }
    return name;
}
