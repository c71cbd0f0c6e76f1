/*
 * Interns styles and number format texts: each distinct value is stored once in a vector, with a
 * hash from the value to its index. The constructor puts the default style and the empty format at
 * index 0.
 */
#include "spreadsheet/zue_style.h"

size_t qHash(const ZueStyle &ArgStyle, size_t ArgSeed)
{
    // Every field that operator== compares is hashed, so equal styles hash alike.
    return qHashMulti(ArgSeed, ArgStyle.numFmt, ArgStyle.top, ArgStyle.bottom, ArgStyle.left,
                      ArgStyle.right, std::uint8_t(ArgStyle.align));
}

ZueStyleTable::ZueStyleTable()
{
    m_styles.push_back(ZueStyle{});
    m_styleIndex.insert(ZueStyle{}, 0);
    m_numFmts.push_back(QByteArray());
    m_numFmtIndex.insert(QByteArray(), 0);
}

std::uint32_t ZueStyleTable::intern(const ZueStyle &ArgStyle, std::uint32_t ArgFallback)
{
    const auto found = m_styleIndex.constFind(ArgStyle);
    if (found != m_styleIndex.constEnd())
        return *found;
    // At the limit, new styles get the fallback, while styles already in the table are still
    // found.
    if (m_styles.size() >= CnsMaxStyles)
        return ArgFallback;
    const auto index = std::uint32_t(m_styles.size());
    m_styles.push_back(ArgStyle);
    m_styleIndex.insert(ArgStyle, index);
    return index;
}

std::uint32_t ZueStyleTable::numFmtIndex(const QString &ArgFormat)
{
    const QByteArray text = ArgFormat.toUtf8();
    const auto found = m_numFmtIndex.constFind(text);
    if (found != m_numFmtIndex.constEnd())
        return *found;
    const auto index = std::uint32_t(m_numFmts.size());
    m_numFmts.push_back(text);
    m_numFmtIndex.insert(text, index);
    return index;
}
