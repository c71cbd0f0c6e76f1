#pragma once
// The text-file layer: whole-file line reading with encoding detection, and appending encoded text.
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

// One open file, owned by the caller. Set FNm (RecSize and Skip 0) before opening.
struct TFS_Inf {
    std::int32_t RecSize = 0;     // fixed record length; 0 reads lines
    QString FNm;                  // file path
    std::int32_t Skip = 0;        // bytes skipped at the start before reading
    QString Buf;                  // the text to write next; in fixed-length reading the last record
    QString CnvBuf;               // the line read last
    QString InEncoding;           // reserved
    QString OutEncoding;          // "65001": write UTF-8; anything else: code page 932
    std::int32_t ReadRS = 0;      // reserved
    std::int32_t Status = 0;      // 0 done, -1 failed or not open, -3 end of data or empty file
    std::int32_t FStatus = 0;     // 0 once opened
    std::unique_ptr<QFile> TFS;   // the open file
    std::unique_ptr<QStringList> TFBuf; // in line mode, every line of the file
    std::int32_t ENC = 0;         // 0 detects the encoding on open; negative: no detection
    std::int32_t ENCRet = 0;      // the encoding code found on open
    std::array<std::uint8_t, 10244> CharTbl{}; // raw bytes of the last fixed-length record
    qint64 RP = 0;                // next line (0-based); when writing, the file size reached
    qint64 SZ = 0;                // file size at open, grown by each write
    qint64 PS = 0;                // byte position in fixed-length reading
};

int Zu_FTOpen(TFS_Inf &ArgFS);
int Zu_FTRead(TFS_Inf &ArgFS);
int Zu_FTClose(TFS_Inf &ArgFS);
bool Zu_FTAOpen(TFS_Inf &ArgFS);
// ArgErrMsgMode 0 shows failures in a message box; any other value is silent.
bool Zu_FTWrite(TFS_Inf &ArgFS, int ArgErrMsgMode);
bool Zu_FTWClose(TFS_Inf &ArgFS);
