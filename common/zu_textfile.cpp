/*
 * Reads and appends text files through a TFS_Inf record that carries the file, positions, size and
 * status between calls. With RecSize 0, Zu_FTOpen decodes the whole file into lines that Zu_FTRead
 * hands out one by one; otherwise Zu_FTRead reads fixed-size byte records. Zu_FTAOpen opens for
 * appending and Zu_FTWrite encodes Buf into it. Status is 0 when fine, -1 on failure and -3 at end
 * of data.
 */
#include "common/zu_textfile.h"
#include "common/zu_codepage.h"
#include "common/zu_encodedetect.h"
#include "common/zu_msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <new>
#include <optional>

namespace {

constexpr qint64 kDetectSize = 1024;
// The most encoded bytes Zu_FTWrite accepts in one call.
constexpr qsizetype kMaxRecord = 2048;

// Both UTF-8 codes share one decoder. Any other code, unknown included, gives no Unicode form, so
// the text is decoded as code page 932.
std::optional<QStringConverter::Encoding> unicodeEncoding(int code)
{
    switch (code) {
    case GVemraComCns_EncUTF8:
    case GVemraComCns_EncUTF8BOM: return QStringConverter::Utf8;
    case GVemraComCns_EncUTF16LE: return QStringConverter::Utf16LE;
    case GVemraComCns_EncUTF16BE: return QStringConverter::Utf16BE;
    case GVemraComCns_EncUTF32LE: return QStringConverter::Utf32LE;
    case GVemraComCns_EncUTF32BE: return QStringConverter::Utf32BE;
    default: return std::nullopt;
    }
}

// The file's text up to its first zero character. Marks are honoured and dropped; bytes in no
// Unicode form are code page 932.
QString decodeFileText(const QByteArray &bytes, int code)
{
    QString text;
    if (auto encoding = unicodeEncoding(code)) {
        QStringDecoder decoder(*encoding);
        text = decoder.decode(bytes);
    } else {
        text = CodePage932Decode(bytes);
    }
    // Cuts at the first zero character, so the zero padding of a short record never reaches Buf.
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

// Lines end at CR LF, a lone CR or a lone LF; a break at the very end opens no further line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one break: "a\r\n\nb" gives a, an empty line and b.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The sample may leave the guess open, or take UTF-8 for Shift_JIS or EUC-JP (Japanese in UTF-8 often
// passes their tests with a like score): content that is UTF-8 text throughout is UTF-8.
int settleEncoding(int detected, const QByteArray &bytes)
{
    if (detected != GVemraComCns_EncUnknown && detected != GVemraComCns_EncSJIS && detected != GVemraComCns_EncEUC)
        return detected;
    return IsUtf8Text(bytes) ? GVemraComCns_EncUTF8 : detected;
}

// Dropping the pointers closes the QFile through its destructor and frees the line list.
void closeFile(TFS_Inf &fs)
{
    fs.TFS.reset();
    fs.TFBuf.reset();
}

// Closes the file; false when the close reported an error.
bool closeReported(TFS_Inf &fs)
{
    if (!fs.TFS)
        return true;
    // Clearing first means only a failure of this close is seen, not an earlier read or write.
    fs.TFS->unsetError();
    fs.TFS->close();
    const bool ok = fs.TFS->error() == QFileDevice::NoError;
    closeFile(fs);
    return ok;
}

// Returns -1 with no file. Returns -3 once end of data was reached or nothing was read. A short
// read still returns 0 but sets Status -3, so the next call ends. PS grows by the bytes actually
// read.
int readRecord(TFS_Inf &fs)
{
    if (!fs.TFS) {
        fs.Status = -1;
        return -1;
    }
    if (fs.Status == -3)
        return -3;
    const qint64 want = std::min<qint64>(fs.RecSize, static_cast<qint64>(fs.CharTbl.size()));
    // Zeroed first, so a short read leaves zeros for decoding to cut off.
    fs.CharTbl.fill(0);
    const qint64 got = fs.TFS->read(reinterpret_cast<char *>(fs.CharTbl.data()), want);
    if (got <= 0) {
        fs.Status = -3;
        return -3;
    }
    if (got < want)
        fs.Status = -3;             // a short last record, padded with zero bytes
    fs.PS += got;
    const QByteArray record(reinterpret_cast<const char *>(fs.CharTbl.data()), want);
    fs.Buf = decodeFileText(record, fs.ENCRet);
    fs.CnvBuf = fs.Buf;
    return 0;
}

} // namespace

// Any earlier file on the record is closed first. A missing, unopenable or empty file gives -1,
// with Status -3 for the empty file. A negative ENC turns detection off and leaves ENCRet as
// given.
int Zu_FTOpen(TFS_Inf &ArgFS)
{
    ArgFS.Status = -1;
    closeFile(ArgFS);
    const QFileInfo info(ArgFS.FNm);
    if (ArgFS.FNm.isEmpty() || !info.isFile()) {
        Zu_MsgBoxOK(QStringLiteral("*E:ファイルが存在しません。(Zu_FTOpen:") + info.absoluteFilePath()
                    + QStringLiteral(")"));
        return -1;
    }
    auto file = std::make_unique<QFile>(ArgFS.FNm);
    if (!file->open(QIODevice::ReadOnly)) {
        Zu_MsgBoxOK(QStringLiteral("*E:ファイルを開けません。(Zu_FTOpen:") + info.absoluteFilePath()
                    + QStringLiteral(")"));
        return -1;
    }
    if (ArgFS.ENC >= 0)
        ArgFS.ENCRet = CheckEncoding(*file, kDetectSize);
    ArgFS.RP = 0;
    ArgFS.PS = ArgFS.Skip;
    ArgFS.Status = 0;
    ArgFS.FStatus = 0;
    ArgFS.SZ = file->size();
    if (ArgFS.SZ == 0) {
        ArgFS.Status = -3;
        return -1;
    }
    // Reading starts at Skip whatever position detection left; a negative Skip counts as 0.
    file->seek(std::max(ArgFS.Skip, 0));
    ArgFS.TFS = std::move(file);
    // Records are read later by Zu_FTRead; only line mode loads the file now.
    if (ArgFS.RecSize != 0)
        return 0;

    ArgFS.TFBuf = std::make_unique<QStringList>();
    try {
        const QByteArray bytes = ArgFS.TFS->readAll();
        // Fewer bytes than remain after Skip means readAll could not take the whole file.
        if (bytes.size() < ArgFS.SZ - std::max<qint64>(ArgFS.Skip, 0)) {
            Zu_MsgBoxOK(QStringLiteral("*E:読込データが長すぎて処理できません。(Zu_FTOpen)"));
            ArgFS.Status = -1;
            closeFile(ArgFS);
            return -1;
        }
        if (ArgFS.ENC >= 0)
            ArgFS.ENCRet = settleEncoding(ArgFS.ENCRet, bytes);
        *ArgFS.TFBuf = splitLines(decodeFileText(bytes, ArgFS.ENCRet));
    } catch (const std::bad_alloc &) {
        Zu_MsgBoxOK(QStringLiteral("*E:メモリ確保できません。(Zu_FTOpen)"));
    }
    return 0;
}

// In line mode, running past the last line or having no list returns -2 with Status -3. In record
// mode the end gives -3.
int Zu_FTRead(TFS_Inf &ArgFS)
{
    if (ArgFS.RecSize != 0)
        return readRecord(ArgFS);
    ArgFS.CnvBuf.clear();
    if (ArgFS.TFBuf && ArgFS.RP < ArgFS.TFBuf->size()) {
        ArgFS.CnvBuf = ArgFS.TFBuf->at(ArgFS.RP);
        ++ArgFS.RP;
        return 0;
    }
    ArgFS.Status = -3;
    return -2;
}

// Always returns 0; a failed close is shown and left in Status -1.
int Zu_FTClose(TFS_Inf &ArgFS)
{
    ArgFS.Status = 0;
    if (!closeReported(ArgFS)) {
        Zu_MsgBoxOK(QStringLiteral("*E:Zu_FTCloseでエラーが発生しました。"));
        ArgFS.Status = -1;
    }
    return 0;
}

// Creates missing folders and the file, then opens at the end, so writes append; RP and SZ start
// at the size. An empty name fails with Status -1 and no message.
bool Zu_FTAOpen(TFS_Inf &ArgFS)
{
    ArgFS.Status = -1;
    closeFile(ArgFS);
    const QFileInfo info(ArgFS.FNm);
    if (ArgFS.FNm.isEmpty())
        return false;
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath())) {
            Zu_MsgBoxOK(QStringLiteral("指定されたファイルにアクセスできません(") + ArgFS.FNm + QStringLiteral(")"));
            return false;
        }
        QFile(ArgFS.FNm).open(QIODevice::WriteOnly);
    }
    // Unbuffered, so a failed write is seen by the write that failed.
    auto file = std::make_unique<QFile>(ArgFS.FNm);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file->seek(file->size()))
        return false;
    ArgFS.SZ = file->size();
    ArgFS.RP = ArgFS.SZ;
    ArgFS.TFS = std::move(file);
    ArgFS.Status = 0;
    ArgFS.FStatus = 0;
    return true;
}

// Writes Buf as UTF-8 for OutEncoding "65001", otherwise as code page 932, adding no line break.
// Mode 0 shows failures; any other mode only sets Status -1.
bool Zu_FTWrite(TFS_Inf &ArgFS, int ArgErrMsgMode)
{
    auto fail = [&ArgFS, ArgErrMsgMode](const QString &msg) {
        if (ArgErrMsgMode == 0)
            Zu_MsgBoxOK(msg);
        ArgFS.Status = -1;
        return false;
    };
    if (!ArgFS.TFS || !ArgFS.TFS->isWritable())
        return fail(QStringLiteral("*E:Zu_FTWrite:No Open"));
    const QByteArray bytes =
        ArgFS.OutEncoding == QLatin1String("65001") ? ArgFS.Buf.toUtf8() : CodePage932Encode(ArgFS.Buf);
    // Counted in encoded bytes: 1100 double-byte characters in code page 932 make 2200 bytes and
    // are refused.
    if (bytes.size() > kMaxRecord)
        return fail(QStringLiteral("*E:最大レコード長を超えました(Zu_FTWrite) ") + QString::number(kMaxRecord));
    if (ArgFS.TFS->write(bytes) != bytes.size())
        return fail(QStringLiteral("*E:データ書込でエラーが発生しました(Zu_FTWrite)"));
    ArgFS.RP += bytes.size();
    ArgFS.SZ += bytes.size();
    ArgFS.Status = 0;
    return true;
}

// With no open file it reports success. Unlike Zu_FTClose, it returns false when the close fails.
bool Zu_FTWClose(TFS_Inf &ArgFS)
{
    if (!ArgFS.TFS)
        return true;
    ArgFS.Status = 0;
    if (!closeReported(ArgFS)) {
        Zu_MsgBoxOK(QStringLiteral("*E:Zu_FTWCloseでエラーが発生しました。"));
        ArgFS.Status = -1;
        return false;
    }
    return true;
}
