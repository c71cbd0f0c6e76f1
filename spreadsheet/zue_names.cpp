/*
 * Makes texts and sheet names fit what the workbook file can hold. Zue_XmlCanHold judges one
 * UTF-16 unit, and Zue_XmlText uses it to keep or escape each unit and to cut at a length.
 * Zue_ValidSheetName uses leftChars to cut by characters and then replaces forbidden characters.
 * Zue_UniqueSheetName starts from that valid name and adds a numbered suffix until no taken name
 * matches.
 */
#include "spreadsheet/zue_names.h"

// The first ArgMax characters of the text, counting a surrogate pair as one character.
static QString leftChars(const QString &ArgText, int ArgMax)
{
    qsizetype end = 0;
    // A high surrogate at the very end has no partner, so it counts as one unit; for "a😀b" with
    // ArgMax 2, end stops at 3.
    for (int chars = 0; end < ArgText.size() && chars < ArgMax; ++chars)
        end += (ArgText[end].isHighSurrogate() && end + 1 < ArgText.size()) ? 2 : 1;
    return ArgText.left(end);
}

bool Zue_XmlCanHold(const QString &ArgText, qsizetype ArgPos)
{
    const QChar ch = ArgText[ArgPos];
    const char16_t code = ch.unicode();
    if (code < 0x20)
        return code == u'\t' || code == u'\n' || code == u'\r';
    if (code == 0xFFFE || code == 0xFFFF)
        return false;
    if (ch.isHighSurrogate())
        return ArgPos + 1 < ArgText.size() && ArgText[ArgPos + 1].isLowSurrogate();
    if (ch.isLowSurrogate())
        return ArgPos > 0 && ArgText[ArgPos - 1].isHighSurrogate();
    return true;
}

QString Zue_XmlText(const QString &ArgText, qsizetype ArgMax)
{
    const qsizetype size = ArgText.size();
    qsizetype pos = 0;
    // Text that is all held and within ArgMax is returned as is, without building a new string.
    while (pos < size && Zue_XmlCanHold(ArgText, pos))
        ++pos;
    if (pos == size && (ArgMax < 0 || size <= ArgMax))
        return ArgText;
    QString out;
    out.reserve(size);
    for (pos = 0; pos < size;) {
        const bool held = Zue_XmlCanHold(ArgText, pos);
        // A held high surrogate has its low partner next to it, so the pair moves as one piece; an
        // unpaired half is escaped alone.
        const qsizetype length = held && ArgText[pos].isHighSurrogate() ? 2 : 1;
        const QString piece = held ? ArgText.mid(pos, length)
                                   : QStringLiteral("_x%1_").arg(QString::number(int(ArgText[pos].unicode()), 16).toUpper(), 4, QLatin1Char('0'));
        // Pieces are whole, so the cut never splits an escape or a pair; the loop stops at the
        // first piece that does not fit.
        if (ArgMax >= 0 && out.size() + piece.size() > ArgMax)
            break;
        out += piece;
        pos += length;
    }
    return out;
}

QString Zue_ValidSheetName(const QString &ArgName)
{
    QString name = leftChars(ArgName, CnsZueSheetNameMax);
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (QStringLiteral("[]:*?/\\").contains(name[i]) || name[i].category() == QChar::Other_Control
            || !Zue_XmlCanHold(name, i))
            name[i] = u'_';
    }
    // This runs after the cut, so an apostrophe that the cut brings to the end is replaced too.
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    // Replacements keep the length, so only an empty ArgName gets here.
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
        // The base is cut so that base plus suffix stays within 31 characters; a 31-character base
        // with " (2)" keeps 27 characters.
        name = leftChars(base, CnsZueSheetNameMax - int(suffix.size())) + suffix;
    }
    return name;
}
