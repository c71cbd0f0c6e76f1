/*
 * Converts full-width Japanese text to half-width form one UTF-16 unit at a time in ZenToHank.
 * Each character is tried against the symbol table first, then the full-width digit and letter
 * ranges, then the kana range, and is otherwise copied as is. Only the kana branch can emit two
 * characters, a base form followed by a separate voiced mark.
 */
#include "common/zu_henkanj.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Full-width symbols and their half-width partners.
constexpr std::array<std::pair<char16_t, char16_t>, 39> kSymbols = {{
    {u'\u3000', u' '},  {u'！', u'!'},  {u'”', u'"'},  {u'＃', u'#'},  {u'＄', u'$'},  {u'％', u'%'},
    {u'＆', u'&'},  {u'’', u'\''}, {u'（', u'('},  {u'）', u')'},  {u'＝', u'='},  {u'‘', u'`'},
    {u'｜', u'|'},  {u'－', u'-'},  {u'＾', u'^'},  {u'￥', u'\\'}, {u'￣', u'~'},  {u'｛', u'{'},
    {u'＠', u'@'},  {u'［', u'['},  {u'＋', u'+'},  {u'＊', u'*'},  {u'｝', u'}'},  {u'；', u';'},
    {u'：', u':'},  {u'］', u']'},  {u'＞', u'>'},  {u'？', u'?'},  {u'＿', u'_'},  {u'、', u'､'},
    {u'。', u'｡'},  {u'・', u'･'},  {u'，', u','},  {u'．', u'.'},  {u'／', u'/'},  {u'ー', u'ｰ'},
    {u'「', u'｢'},  {u'」', u'｣'},  {u'＜', u'<'},
}};

// Half-width forms of the katakana U+30A1 to U+30F6; hiragana use the katakana of the same sound.
constexpr std::array<const char16_t *, 86> kKatakana = {
    u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ", u"ｴ", // ァアィイゥウェエ
    u"ｫ", u"ｵ", u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ", u"ｸﾞ", // ォオカガキギクグ
    u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ", u"ｻ", u"ｻﾞ", u"ｼ", u"ｼﾞ", // ケゲコゴサザシジ
    u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ", u"ﾀ", u"ﾀﾞ", // スズセゼソゾタダ
    u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ", // チヂッツヅテデト
    u"ﾄﾞ", u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ", u"ﾊ", u"ﾊﾞ", // ドナニヌネノハバ
    u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ", u"ﾍ", // パヒビピフブプヘ
    u"ﾍﾞ", u"ﾍﾟ", u"ﾎ", u"ﾎﾞ", u"ﾎﾟ", u"ﾏ", u"ﾐ", u"ﾑ", // ベペホボポマミム
    u"ﾒ", u"ﾓ", u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ", u"ﾖ", // メモャヤュユョヨ
    u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ", u"ﾜ", u"ﾜ", u"ｲ", // ラリルレロヮワヰ
    u"ｴ", u"ｦ", u"ﾝ", u"ｳﾞ", u"ｶ", u"ｹ", // ヱヲンヴヵヶ
};

} // namespace

QString ZenToHank(const QString &ArgStr)
{
    QString out;
    out.reserve(ArgStr.size());
    for (QChar ch : ArgStr) {
        char16_t c = ch.unicode();
        // Linear search over the 39 pairs; a symbol found here never reaches the range checks
        // below.
        const auto symbol = std::find_if(kSymbols.begin(), kSymbols.end(),
                                         [c](const auto &pair) { return pair.first == c; });
        if (symbol != kSymbols.end()) {
            out += QChar(symbol->second);
        } else if ((c >= u'０' && c <= u'９') || (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ')) {
            // Full-width digits and letters sit 0xFEE0 above ASCII, so 'Ａ' U+FF21 becomes U+0041
            // 'A'.
            out += QChar(c - 0xFEE0);
        } else if ((c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30F6)) {
            // Hiragana are shifted by 0x60 onto the katakana of the same sound so that both share
            // one table: あ U+3042 becomes U+30A2, which is index 1 and gives ｱ.
            if (c <= 0x3096)
                c += 0x60;
            out += QString::fromUtf16(kKatakana[c - 0x30A1]);
        } else {
            out += ch;
        }
    }
    return out;
}
