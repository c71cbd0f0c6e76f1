/*
 * Guesses the encoding of a byte sample. A byte-order mark decides first, then an ISO-2022 escape
 * sequence in pure 7-bit text. Otherwise EUC, Shift_JIS, UTF-8 and UTF-7 tests each give a
 * pass/fail verdict and a score. The winner is the first passing test, in that order, whose score
 * is strictly above every other test's. A failed test keeps the score it reached before failing,
 * and a skipped test scores 0. With a tie, or with pure ASCII where every score is 0, the result
 * is GVemraComCns_EncUnknown.
 */
#include "common/zu_encodedetect.h"

#include <QIODevice>
#include <algorithm>
#include <array>

namespace {

using Bytes = const unsigned char *;

// yes is set only when the whole sample passed; score is the count of multi-byte evidence found.
struct Verdict {
    bool yes = false;
    qsizetype score = 0;
};

bool inRange(unsigned char b, unsigned char lo, unsigned char hi)
{
    return b >= lo && b <= hi;
}

bool startsWith(Bytes p, qsizetype left, const char *seq, qsizetype len)
{
    return left >= len && std::equal(p, p + len, reinterpret_cast<Bytes>(seq));
}

// Any byte of 0x80 or above rules JIS out. Otherwise the first escape byte that starts one of the
// listed sequences decides for it.
bool isJis(Bytes p, qsizetype n)
{
    static const std::array<QByteArrayView, 7> escapes = {
        "\x1B(B", "\x1B(J", "\x1B(I", "\x1B$@", "\x1B$B", "\x1B$(D", "\x1B&@\x1B$B"};
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
        if (p[i] != 0x1B)
            continue;
        for (QByteArrayView esc : escapes) {
            if (startsWith(p + i, n - i, esc.data(), esc.size()))
                return true;
        }
    }
    return false;
}

// ASCII and bytes 0xA1–0xDF are single characters and score nothing; each lead/trail pair adds 2.
Verdict testSjis(Bytes p, qsizetype n)
{
    Verdict v;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80 || inRange(b, 0xA1, 0xDF))
            continue;
        if (!inRange(b, 0x81, 0x9F) && !inRange(b, 0xE0, 0xFC))
            return v;
        if (i + 1 == n)                 // a lead byte that ends the sample
            break;
        const unsigned char t = p[++i];
        if (!inRange(t, 0x40, 0x7E) && !inRange(t, 0x80, 0xFC))
            return v;
        v.score += 2;
    }
    v.yes = true;
    return v;
}

// 0x8E takes one trail byte of at most 0xDF, 0x8F takes two, and the other lead bytes take one;
// the score counts each byte of the character.
Verdict testEuc(Bytes p, qsizetype n)
{
    Verdict v;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80)
            continue;
        qsizetype trail;
        unsigned char hi = 0xFE;
        if (inRange(b, 0xA1, 0xFE)) {
            trail = 1;
        } else if (b == 0x8E) {
            trail = 1;
            hi = 0xDF;
        } else if (b == 0x8F) {
            trail = 2;
        } else {
            return v;
        }
        // A character cut off by the end of the sample counts as far as it goes.
        qsizetype got = 1;
        for (qsizetype k = 1; k <= trail && i + 1 < n; ++k, ++got) {
            if (!inRange(p[++i], 0xA1, hi))
                return v;
        }
        v.score += got;
    }
    v.yes = true;
    return v;
}

// Each complete sequence adds its length, so "é" in two bytes scores 2. Any byte outside the lead
// ranges fails the test.
Verdict testUtf8(Bytes p, qsizetype n)
{
    Verdict v;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80)
            continue;
        qsizetype len;
        if (inRange(b, 0xC0, 0xDF))
            len = 2;
        else if (inRange(b, 0xE0, 0xEF))
            len = 3;
        else if (inRange(b, 0xF0, 0xF7))
            len = 4;
        else
            return v;
        qsizetype k = 1;
        for (; k < len && i + 1 < n; ++k) {
            if (!inRange(p[++i], 0x80, 0xBF))
                return v;
        }
        if (k == len)                   // a sequence cut off by the sample's end scores nothing
            v.score += len;
    }
    v.yes = true;
    return v;
}

bool isBase64(unsigned char b)
{
    return inRange(b, 'A', 'Z') || inRange(b, 'a', 'z') || inRange(b, '0', '9') || b == '+' || b == '/';
}

// Bytes of 0x80 or above and the listed ASCII punctuation fail the test. A "+" opens a run, and
// the "+" and each base64 character in the run add 2. Plain text outside a run scores nothing.
Verdict testUtf7(Bytes p, qsizetype n)
{
    Verdict v;
    bool inRun = false;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b >= 0x80 || inRange(b, 0x21, 0x26) || b == 0x2A || inRange(b, 0x3B, 0x3E) || b == 0x40
            || inRange(b, 0x5B, 0x60) || inRange(b, 0x7B, 0x7E))
            return v;
        if (!inRun && b == '+') {
            inRun = true;
            v.score += 2;
        } else if (inRun && b == '-') {
            inRun = false;
        } else if (inRun) {
            if (!isBase64(b))
                return v;
            v.score += 2;
        }
    }
    v.yes = true;
    return v;
}

// btNone and any other value map to unknown.
int bomCode(TBOMType bom)
{
    switch (bom) {
    case btUTF8: return GVemraComCns_EncUTF8BOM;
    case bt16LE: return GVemraComCns_EncUTF16LE;
    case bt16BE: return GVemraComCns_EncUTF16BE;
    case bt32LE: return GVemraComCns_EncUTF32LE;
    case bt32BE: return GVemraComCns_EncUTF32BE;
    case btNone: break;
    }
    return GVemraComCns_EncUnknown;
}

} // namespace

// The 4-byte UTF-32LE mark is tested before the UTF-16LE mark because it begins with the same two
// bytes.
TBOMType CheckBOM(const QByteArray &ArgBytes)
{
    if (ArgBytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return bt32LE;
    if (ArgBytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return bt32BE;
    if (ArgBytes.startsWith("\xFF\xFE"))
        return bt16LE;
    if (ArgBytes.startsWith("\xFE\xFF"))
        return bt16BE;
    if (ArgBytes.startsWith("\xEF\xBB\xBF"))
        return btUTF8;
    return btNone;
}

int CheckEncoding(const QByteArray &ArgBytes, TIgnoreEncode ArgIgnore)
{
    if (!ArgIgnore.testFlag(ieBOM)) {
        if (TBOMType bom = CheckBOM(ArgBytes); bom != btNone)
            return bomCode(bom);
    }
    const auto p = reinterpret_cast<Bytes>(ArgBytes.constData());
    const qsizetype n = ArgBytes.size();
    if (!ArgIgnore.testFlag(ieJIS) && isJis(p, n))
        return GVemraComCns_EncJIS;

    struct Candidate {
        int code;
        TIgnoreEncodeMember skip;
        Verdict (*test)(Bytes, qsizetype);
        Verdict verdict{};
    };
    // The order in which a winner is looked for.
    std::array<Candidate, 4> candidates = {{
        {GVemraComCns_EncEUC, ieEUC, testEuc},
        {GVemraComCns_EncSJIS, ieSJIS, testSjis},
        {GVemraComCns_EncUTF8, ieUTF8, testUtf8},
        {GVemraComCns_EncUTF7, ieUTF7, testUtf7},
    }};
    for (Candidate &c : candidates) {
        if (!ArgIgnore.testFlag(c.skip))
            c.verdict = c.test(p, n);
    }
    // Iterated in table order, so of two scores above all others only one can exist, and the order
    // matters only for which test is asked first.
    for (const Candidate &c : candidates) {
        if (!c.verdict.yes)
            continue;
        const bool beatsAll = std::all_of(candidates.begin(), candidates.end(), [&c](const Candidate &o) {
            return &o == &c || c.verdict.score > o.verdict.score;
        });
        if (beatsAll)
            return c.code;
    }
    return GVemraComCns_EncUnknown;
}

int CheckEncoding(QIODevice &ArgStream, qint64 CheckSize, TIgnoreEncode ArgIgnore)
{
    // A device that cannot seek to its start, or an empty sample, gives unknown. The position is
    // put back at 0 after reading.
    if (!ArgStream.seek(0))
        return GVemraComCns_EncUnknown;
    const QByteArray sample = CheckSize > 0 ? ArgStream.read(CheckSize) : ArgStream.readAll();
    ArgStream.seek(0);
    if (sample.isEmpty())
        return GVemraComCns_EncUnknown;
    return CheckEncoding(sample, ArgIgnore);
}
