#pragma once
// The look of a cell (number format, borders, horizontal alignment), kept once per distinct look so
// that each cell carries only a small index.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

enum class ZueAlign : std::uint8_t { General, Left, Center, Right };

struct ZueStyle {
    std::uint32_t numFmt = 0;  // index into the book's format texts; 0 is "General"
    std::uint8_t top = 0, bottom = 0, left = 0, right = 0;  // border styles, 0 none, 1 thin, ...
    ZueAlign align = ZueAlign::General;

    bool operator==(const ZueStyle &) const = default;
};

size_t qHash(const ZueStyle &ArgStyle, size_t ArgSeed = 0);

class ZueStyleTable {
public:
    // Cells refer to styles by an index of this many bits; Excel itself allows about 64000 styles.
    static constexpr std::uint32_t CnsMaxStyles = 64000;

    ZueStyleTable();

    // The index of the style, added when new; index 0 is the plain style. When the table is full the
    // result is ArgFallback, so a cell keeps its look rather than taking a wrong one.
    std::uint32_t intern(const ZueStyle &ArgStyle, std::uint32_t ArgFallback);
    const ZueStyle &at(std::uint32_t ArgIndex) const { return m_styles[ArgIndex]; }
    std::uint32_t count() const { return std::uint32_t(m_styles.size()); }

    // Number format texts, 0 for the empty text ("General").
    std::uint32_t numFmtIndex(const QString &ArgFormat);
    const QByteArray &numFmtText(std::uint32_t ArgIndex) const { return m_numFmts[ArgIndex]; }

private:
    std::vector<ZueStyle> m_styles;
    QHash<ZueStyle, std::uint32_t> m_styleIndex;
    std::vector<QByteArray> m_numFmts;
    QHash<QByteArray, std::uint32_t> m_numFmtIndex;
};
