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

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

QString mapAscii(const QString &text, char from, char to, int shift)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() + shift);
    }
    return out;
}

// ASCII to EBCDIC (code page 37), a permutation of the 256 byte values.
constexpr std::array<std::uint8_t, 256> kToEbcdic = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xBA, 0xE0, 0xBB, 0xB0, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x15, 0x06, 0x17, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x09, 0x0A, 0x1B,
    0x30, 0x31, 0x1A, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3A, 0x3B, 0x04, 0x14, 0x3E, 0xFF,
    0x41, 0xAA, 0x4A, 0xB1, 0x9F, 0xB2, 0x6A, 0xB5, 0xBD, 0xB4, 0x9A, 0x8A, 0x5F, 0xCA, 0xAF, 0xBC,
    0x90, 0x8F, 0xEA, 0xFA, 0xBE, 0xA0, 0xB6, 0xB3, 0x9D, 0xDA, 0x9B, 0x8B, 0xB7, 0xB8, 0xB9, 0xAB,
    0x64, 0x65, 0x62, 0x66, 0x63, 0x67, 0x9E, 0x68, 0x74, 0x71, 0x72, 0x73, 0x78, 0x75, 0x76, 0x77,
    0xAC, 0x69, 0xED, 0xEE, 0xEB, 0xEF, 0xEC, 0xBF, 0x80, 0xFD, 0xFE, 0xFB, 0xFC, 0xAD, 0xAE, 0x59,
    0x44, 0x45, 0x42, 0x46, 0x43, 0x47, 0x9C, 0x48, 0x54, 0x51, 0x52, 0x53, 0x58, 0x55, 0x56, 0x57,
    0x8C, 0x49, 0xCD, 0xCE, 0xCB, 0xCF, 0xCC, 0xE1, 0x70, 0xDD, 0xDE, 0xDB, 0xDC, 0x8D, 0x8E, 0xDF,
};

constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256> &table)
{
    std::array<std::uint8_t, 256> out{};
    for (int i = 0; i < 256; ++i)
        out[table[i]] = static_cast<std::uint8_t>(i);
    return out;
}

constexpr std::array<std::uint8_t, 256> kFromEbcdic = invert(kToEbcdic);

// The text cursor of a plain or rich memo, or nothing for another widget.
template <typename Fn>
bool withMemo(QWidget *memo, Fn fn)
{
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

int Zu_Pos(const QString &ArgSource, const QString &ArgCheck, int ArgPosi)
{
    if (ArgPosi < 1)
        ArgPosi = 1;
    if (ArgCheck.isEmpty() || ArgSource.size() < ArgPosi)
        return 0;
    return static_cast<int>(ArgSource.indexOf(ArgCheck, ArgPosi - 1) + 1);
}

int Zu_PosUp(const QString &ArgSource, const QString &ArgCheck, int ArgPosi)
{
    return Zu_Pos(Zu_Upper(ArgSource), Zu_Upper(ArgCheck), ArgPosi);
}

QString Zu_Chg(const QString &ArgSource, const QString &ArgCkStr, const QString &ArgChgStr)
{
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
    if (!token.isEmpty())
        Zu_TStringListAdd(token, ArgStrS);
    return true;
}

void Zu_TStringListAdd(const QString &ArgStr, QStringList &ArgStrS)
{
    ArgStrS.append(ArgStr.isEmpty() ? GVemraComCns_NullMark : ArgStr);
}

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

QString Zu_FuncDelmiSet(const QString &ArgPathName)
{
    if (ArgPathName.isEmpty() || ArgPathName.endsWith(QLatin1Char('/')))
        return ArgPathName;
    return ArgPathName + QLatin1Char('/');
}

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
        QTimer::singleShot(0, &memo, [&memo] { memo.ensureCursorVisible(); });
    });
}

std::uint8_t Zu_ToEBC(std::uint8_t ArgByte)
{
    return kToEbcdic[ArgByte];
}

std::uint8_t Zu_ToJis(std::uint8_t ArgByte)
{
    return kFromEbcdic[ArgByte];
}
