#pragma once
// Guessing the encoding of a file's bytes: byte-order marks, then plausibility tests.
#include <QByteArray>
#include <QFlags>
#include <QtGlobal>

class QIODevice;

// Encoding codes.
enum : int {
    GVemraComCns_EncUnknown = -1, GVemraComCns_EncSJIS = 0, GVemraComCns_EncEUC = 1,
    GVemraComCns_EncJIS = 2, GVemraComCns_EncUTF16LE = 3, GVemraComCns_EncUTF16BE = 4,
    GVemraComCns_EncUTF8 = 5, GVemraComCns_EncUTF8BOM = 6, GVemraComCns_EncUTF32LE = 7,
    GVemraComCns_EncUTF32BE = 8, GVemraComCns_EncUTF7 = 9
};

// The tests to skip.
enum TIgnoreEncodeMember : unsigned {
    ieSJIS = 1u << 0, ieEUC = 1u << 1, ieUTF8 = 1u << 2, ieJIS = 1u << 3, ieBOM = 1u << 4, ieUTF7 = 1u << 5
};
Q_DECLARE_FLAGS(TIgnoreEncode, TIgnoreEncodeMember)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIgnoreEncode)

enum TBOMType { btNone, btUTF8, bt16LE, bt16BE, bt32LE, bt32BE };

TBOMType CheckBOM(const QByteArray &ArgBytes);
// The encoding code of the bytes: a mark decides; else JIS; else the one test with the highest score.
int CheckEncoding(const QByteArray &ArgBytes, TIgnoreEncode ArgIgnore = {});
// The same on the first CheckSize bytes of the stream (all of it when CheckSize is 0 or less);
// the stream's position is left at its start.
int CheckEncoding(QIODevice &ArgStream, qint64 CheckSize, TIgnoreEncode ArgIgnore = {});
