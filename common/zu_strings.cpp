/*
 * Text helpers with 1-based positions. Several work on the code page 932 byte form, where a lead
 * byte and its trail byte make one character. Case mapping touches only ASCII letters. File
 * helpers report failures through the OK box. Memo helpers take either editor class.
 */
#include "common/zu_strings.h"
#include "common/zu_codepage.h"
#include "common/zu_msgbox.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <array>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Code page 932 lead bytes: a byte in these ranges starts a two-byte character.
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Only codes from "from" to "to" shift, so non-ASCII letters keep their case: Zu_Upper("aé") gives
// "Aé".
QString mapAscii(const QString &text, char from, char to, int shift)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() + shift);
    }
    return out;
}

// The scrambling pair: each group of bytes is reversed in itself, every other byte stays. A group
// never mixes bytes that a code-page-932 trail byte could stand for with bytes it could not, in any
// row: so a printable ASCII character stays one, and a double-byte character stays a character that
// the code page writes back the same. The scrambled password thus stays on its settings line.
constexpr const char *kScrambleGroups[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?", "@ABCDEFGHI", "JK", "LMNYZ[", "OPQRSTX", "UVW`pqr",
    "\\]_", "abcdefghijklmno", "stu", "vwxy", "z{|}",
};

// Starts from the identity table, then mirrors each group. In a three-byte group the first and
// third bytes swap and the middle stays. Bytes in no group map to themselves. Each length is
// counted by hand because strlen is not constexpr.
constexpr std::array<std::uint8_t, 256> makeScramble()
{
    std::array<std::uint8_t, 256> out{};
    for (int i = 0; i < 256; ++i)
        out[i] = static_cast<std::uint8_t>(i);
    for (const char *group : kScrambleGroups) {
        int n = 0;
        while (group[n] != '\0')
            ++n;
        for (int i = 0; i < n; ++i)
            out[static_cast<std::uint8_t>(group[i])] = static_cast<std::uint8_t>(group[n - 1 - i]);
    }
    return out;
}

// Writes each index at the slot of its image. This is a true inverse only when the table is a
// permutation of 0 to 255.
constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256> &table)
{
    std::array<std::uint8_t, 256> out{};
    for (int i = 0; i < 256; ++i)
        out[table[i]] = static_cast<std::uint8_t>(i);
    return out;
}

constexpr std::array<std::uint8_t, 256> kScramble = makeScramble();
constexpr std::array<std::uint8_t, 256> kUnscramble = invert(kScramble);

// The text cursor of a plain or rich memo, or nothing for another widget.
template <typename Fn>
bool withMemo(QWidget *memo, Fn fn)
{
    // Passes the concrete editor type, so one generic lambda can use either class's textCursor and
    // setTextCursor.
    if (auto *rich = qobject_cast<QTextEdit *>(memo)) {
        fn(*rich);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(memo)) {
        fn(*plain);
        return true;
    }
    return false;
}

} // namespace

// Converts to 0-based for indexOf and back, so a miss gives -1+1=0. E.g. Zu_Pos("abcabc","c",4)
// searches from index 3 and returns 6. An empty pattern or a start past the end gives 0.
int Zu_Pos(const QString &ArgSource, const QString &ArgCheck, int ArgPosi)
{
    if (ArgPosi < 1)
        ArgPosi = 1;
    if (ArgCheck.isEmpty() || ArgSource.size() < ArgPosi)
        return 0;
    return static_cast<int>(ArgSource.indexOf(ArgCheck, ArgPosi - 1) + 1);
}

// Both texts go through the ASCII-only upper-casing, so only ASCII letters match regardless of
// case.
int Zu_PosUp(const QString &ArgSource, const QString &ArgCheck, int ArgPosi)
{
    return Zu_Pos(Zu_Upper(ArgSource), Zu_Upper(ArgCheck), ArgPosi);
}

QString Zu_Chg(const QString &ArgSource, const QString &ArgCkStr, const QString &ArgChgStr)
{
    // An empty search text would match everywhere, and an identical replacement changes nothing,
    // so both return the source as it is.
    if (ArgCkStr.isEmpty() || ArgCkStr == ArgChgStr)
        return ArgSource;
    // Scans left to right and never searches the inserted text again.
    return QString(ArgSource).replace(ArgCkStr, ArgChgStr);
}

QString Zu_Upper(const QString &ArgStrS)
{
    return mapAscii(ArgStrS, 'a', 'z', 'A' - 'a');
}

QString Zu_Lower(const QString &ArgStrS)
{
    return mapAscii(ArgStrS, 'A', 'Z', 'a' - 'A');
}

QString Zu_CutSpaceAll(const QString &ArgStr)
{
    QString out;
    out.reserve(ArgStr.size());
    for (QChar c : ArgStr) {
        if (!isBlank(c))
            out += c;
    }
    return out;
}

QString Zu_CutSpaceFirst(const QString &ArgStr)
{
    qsizetype i = 0;
    while (i < ArgStr.size() && isBlank(ArgStr[i]))
        ++i;
    return ArgStr.mid(i);
}

QString Zu_CutSpaceLast(const QString &ArgStr)
{
    qsizetype n = ArgStr.size();
    while (n > 0 && isBlank(ArgStr[n - 1]))
        --n;
    return ArgStr.left(n);
}

// The options apply in the order U, L, S, so with both U and L the texts end lower-cased. S cuts
// both to the shorter original length: Zu_Check("abc","ab","S") gives 0.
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
    // When the collator still ties, code-unit order decides, so unequal texts never give 0.
    if (r == 0)
        r = a < b ? -1 : 1;
    return r < 0 ? -1 : 1;
}

// A lead byte sets 1 and its trail byte is skipped. Any other byte from 0x80, or a question mark,
// returns 2 at once: "a?" gives 2.
int Zu_IsCharType(const QString &ArgS)
{
    const QByteArray bytes = CodePage932Encode(ArgS);
    int result = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (isLeadByte(b)) {
            result = 1;
            ++i;
        } else if (b >= 0x80 || b == '?') {
            return 2;
        }
    }
    return result;
}

// Skips blanks from ArgIdx and steps over a delimiter met at the very start. It then collects up
// to the next delimiter and leaves ArgIdx on it. E.g. "a, b" with ',' from 1 gives "a" and ArgIdx
// 2. A second call gives " b", keeping the blank after the comma, with ArgIdx 5.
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

// Blanks separate words. A token that opens with a single quote runs to its closing quote, keeps
// both quotes and reads a doubled quote as one: x 'a''b' gives x and 'a'b'. A quote inside a word
// is an ordinary character.
bool Zu_KGetToken(const QString &ArgStr, QStringList &ArgStrS)
{
    enum class Mode { Between, Quoted, Word };
    const QChar quote = QLatin1Char('\'');
    ArgStrS.clear();
    Mode mode = Mode::Between;
    QString token;
    for (qsizetype i = 0; i < ArgStr.size(); ++i) {
        const QChar c = ArgStr[i];
        switch (mode) {
        case Mode::Between:
            if (isBlank(c))
                break;
            token = c;
            mode = c == quote ? Mode::Quoted : Mode::Word;
            break;
        case Mode::Quoted:
            if (c != quote) {
                token += c;
            } else if (i + 1 < ArgStr.size() && ArgStr[i + 1] == quote) {
                token += quote;
                ++i;
            } else {
                token += quote;
                Zu_TStringListAdd(token, ArgStrS);
                token.clear();
                mode = Mode::Between;
            }
            break;
        case Mode::Word:
            if (!isBlank(c)) {
                token += c;
            } else {
                Zu_TStringListAdd(token, ArgStrS);
                token.clear();
                mode = Mode::Between;
            }
            break;
        }
    }
    // An unfinished word or unclosed quoted token at the end is still kept.
    if (!token.isEmpty())
        Zu_TStringListAdd(token, ArgStrS);
    return true;
}

void Zu_TStringListAdd(const QString &ArgStr, QStringList &ArgStrS)
{
    ArgStrS.append(ArgStr.isEmpty() ? GVemraComCns_NullMark : ArgStr);
}

// Option 1 decodes the raw byte slice, split characters included. Otherwise whole characters are
// walked, and one straddling either end becomes a space. For a double-byte character followed by
// b, start 2 and size 2 give " b".
QString Zu_KCopy(const QString &ArgStrS, int ArgStP, int ArgSize, int ArgOption)
{
    if (ArgSize <= 0)
        return QString();
    const QByteArray bytes = CodePage932Encode(ArgStrS);
    const qsizetype first = std::max(ArgStP, 1) - 1;      // 0-based range [first, last]
    const qsizetype last = first + ArgSize - 1;
    if (ArgOption == 1)
        return CodePage932Decode(bytes.mid(first, ArgSize));
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size() && i <= last;) {
        // A lead byte that is the very last byte counts as a single byte.
        const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        const qsizetype end = i + width - 1;
        if (end >= first) {
            if (i < first) {
                out += ' ';             // the range begins on its second byte
            } else if (end > last) {
                out += ' ';             // its second byte lies beyond the range
                break;
            } else {
                out += bytes.mid(i, width);
            }
        }
        i += width;
    }
    return CodePage932Decode(out);
}

// Columns 1 to 512 become one or two letters: 28 gives q=1 and r=1, so "AB", and with row 3 the
// result is "AB3". 27 gives "AA" and 26 gives "Z". Bad input is reported and gives an empty text.
QString Zu_ExcelRetuID(int ArgRetu, int ArgGyo)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (ArgRetu <= 0) {
        Zu_MsgBoxOK(QStringLiteral("*E:ArgRetuが小さすぎます。MIN(1)"));
        return QString();
    }
    if (ArgRetu > 512) {
        Zu_MsgBoxOK(QStringLiteral("*E:ArgRetuが大きすぎます。MAX(512)"));
        return QString();
    }
    if (ArgGyo <= 0) {
        Zu_MsgBoxOK(QStringLiteral("*E:ArgGyoが小さすぎます。MIN(1)"));
        return QString();
    }
    const int q = (ArgRetu - 1) / 26;
    const int r = (ArgRetu - 1) % 26;
    QString cell;
    if (q > 0)
        cell += letters[q - 1];
    cell += letters[r];
    return cell + QString::number(ArgGyo);
}

// An empty path stays empty rather than becoming "/".
QString Zu_FuncDelmiSet(const QString &ArgPathName)
{
    if (ArgPathName.isEmpty() || ArgPathName.endsWith(QLatin1Char('/')))
        return ArgPathName;
    return ArgPathName + QLatin1Char('/');
}

// A missing file counts as deleted. The symlink test lets a dangling link, for which exists() is
// false, still be removed. A directory is refused.
bool Zu_DosFDel(const QString &ArgFID)
{
    const QFileInfo info(ArgFID);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir()) {
        Zu_MsgBoxOK(ArgFID + QStringLiteral("が削除できません"));
        return false;
    }
    if (!QFile::remove(ArgFID)) {
        Zu_MsgBoxOK(QStringLiteral("ファイル：") + ArgFID + QStringLiteral("OPEN中"));
        return false;
    }
    return true;
}

bool Zu_FileRename(const QString &ArgSFID, const QString &ArgDFID)
{
    return QFile::rename(ArgSFID, ArgDFID);
}

// A QTextEdit caret at 5 with one line break before it gives 6. A plain editor gives the caret as
// it is, and any other widget gives 0.
int Zu_CorrectionRichEdit(const QWidget *ArgMemo)
{
    if (auto *rich = qobject_cast<const QTextEdit *>(ArgMemo)) {
        // The rich memo's own text holds CR LF: each line break before the caret counts twice.
        const int caret = rich->textCursor().position();
        return caret + static_cast<int>(rich->toPlainText().left(caret).count(QLatin1Char('\n')));
    }
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(ArgMemo))
        return plain->textCursor().position();
    return 0;
}

// CR LF and lone CR become LF before insertion. Returns false when the widget is neither editor.
bool Zu_MemoInsStr(QWidget *ArgMemo, const QString &ArgStr)
{
    QString text = ArgStr;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return withMemo(ArgMemo, [&text](auto &memo) {
        // Through the memo's own cursor, so the insertion is one undo step; selected text is kept.
        QTextCursor cursor = memo.textCursor();
        cursor.clearSelection();
        cursor.insertText(text);
        memo.setTextCursor(cursor);
        // Scrolling waits for the event loop. The timer is tied to the memo, so it does not fire
        // if the memo is gone first.
        QTimer::singleShot(0, &memo, [&memo] { memo.ensureCursorVisible(); });
    });
}

// Zu_ToJis on the result gives the byte back.
std::uint8_t Zu_ToEBC(std::uint8_t ArgByte)
{
    return kScramble[ArgByte];
}

std::uint8_t Zu_ToJis(std::uint8_t ArgByte)
{
    return kUnscramble[ArgByte];
}
