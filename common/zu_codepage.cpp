#include "common/zu_codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Owns one iconv descriptor.
class IconvHandle {
public:
    IconvHandle(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() { if (valid()) iconv_close(cd_); }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts `in` with iconv; where iconv stops at an unconvertible unit it writes `replacement`,
// skips `unitSize(in, pos)` bytes and goes on, so one bad character never loses the rest.
template <typename UnitSize>
QByteArray convert(const char *to, const char *from, const QByteArray &in, const QByteArray &replacement,
                   UnitSize unitSize)
{
    IconvHandle cd(to, from);
    QByteArray out;
    if (!cd.valid() || in.isEmpty())
        return out;
    out.reserve(in.size() * 2);
    char buffer[4096];
    const char *src = in.constData();
    size_t left = static_cast<size_t>(in.size());
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        size_t rc = iconv(cd.get(), const_cast<char **>(&src), &left, &dst, &room);
        out.append(buffer, dst - buffer);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace one unit (or the incomplete tail) and carry on.
        size_t skip = std::min(left, unitSize(src, left));
        out.append(replacement);
        src += skip;
        left -= skip;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

QByteArray CodePage932Encode(const QString &ArgStr)
{
    QByteArray utf16(reinterpret_cast<const char *>(ArgStr.utf16()), ArgStr.size() * 2);
    // One UTF-16 character is two bytes, a surrogate pair four.
    auto unit = [](const char *p, size_t left) -> size_t {
        if (left >= 4) {
            char16_t u = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
            char16_t v = static_cast<unsigned char>(p[2]) | (static_cast<unsigned char>(p[3]) << 8);
            if (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(v))
                return 4;
        }
        return 2;
    };
    return convert("CP932", "UTF-16LE", utf16, "?", unit);
}

QString CodePage932Decode(const QByteArray &ArgBytes)
{
    // A lead byte with a bad trail byte loses only itself; the trail byte is tried again.
    auto unit = [](const char *, size_t) -> size_t { return 1; };
    QByteArray question("?\0", 2);
    QByteArray utf16 = convert("UTF-16LE", "CP932", ArgBytes, question, unit);
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

QString CodePage932RoundTrip(const QString &ArgStr)
{
    return CodePage932Decode(CodePage932Encode(ArgStr));
}

namespace {

// True when the bytes are well-formed UTF-8 (an empty array is).
bool isValidUtf8(const unsigned char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Half-width katakana are the single bytes 0xA1 to 0xDF in code page 932, and pairs of them can be
// well-formed UTF-8 ("ﾃｽ" has the bytes of "ý"). Accented letters sit inside words, katakana stand
// apart: well-formed bytes of that range are katakana unless every pair has an ASCII letter beside it.
bool isKatakanaLookalike(const unsigned char *p, qsizetype n)
{
    bool apart = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        if (p[i] < 0xA1 || p[i] > 0xDF)
            return false;
        if (p[i] >= 0xC2) { // the lead byte of a pair
            const bool letterBefore = i > 0 && isAsciiLetter(p[i - 1]);
            const bool letterAfter = i + 2 < n && isAsciiLetter(p[i + 2]);
            apart = apart || (!letterBefore && !letterAfter);
        }
    }
    return apart;
}

} // namespace

bool IsUtf8Text(const QByteArray &ArgBytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(ArgBytes.constData());
    const qsizetype n = ArgBytes.size();
    const bool ascii = std::all_of(p, p + n, [](unsigned char c) { return c < 0x80; });
    return !ascii && isValidUtf8(p, n) && !isKatakanaLookalike(p, n);
}
