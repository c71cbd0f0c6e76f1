#pragma once
// Searching, comparing, cutting and tokenising texts; cell references, file and memo helpers.
// Positions are 1-based; a blank is any character whose code is 32 or lower.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// Marks in value lists: a database null, and an empty text.
inline const QString GVemraComCns_NullMark = QStringLiteral("--NULL NULL--");
inline const QString GVemraComCns_NullStrMark = QStringLiteral("--NULLstrNULL--");

int Zu_Pos(const QString &ArgSource, const QString &ArgCheck, int ArgPosi);
int Zu_PosUp(const QString &ArgSource, const QString &ArgCheck, int ArgPosi);
QString Zu_Chg(const QString &ArgSource, const QString &ArgCkStr, const QString &ArgChgStr);
QString Zu_Upper(const QString &ArgStrS);
QString Zu_Lower(const QString &ArgStrS);
QString Zu_CutSpaceAll(const QString &ArgStr);
QString Zu_CutSpaceFirst(const QString &ArgStr);
QString Zu_CutSpaceLast(const QString &ArgStr);
// Option letters: U upper-cases, L lower-cases, S compares only the length of the shorter text.
int Zu_Check(const QString &ArgSource1, const QString &ArgSource2, const QString &ArgMode);
// 0: ASCII only; 1: double-byte characters; 2: half-width katakana, other high bytes or "?".
int Zu_IsCharType(const QString &ArgS);
QString Zu_ItemCut(const QString &ArgStr, int &ArgIdx, QChar ArgDel);
bool Zu_KGetToken(const QString &ArgStr, QStringList &ArgStrS);
void Zu_TStringListAdd(const QString &ArgStr, QStringList &ArgStrS);
// Bytes ArgStP.. of the code page 932 form; unless ArgOption is 1, split double-byte characters become spaces.
QString Zu_KCopy(const QString &ArgStrS, int ArgStP, int ArgSize, int ArgOption);
QString Zu_ExcelRetuID(int ArgRetu, int ArgGyo);
QString Zu_FuncDelmiSet(const QString &ArgPathName);
bool Zu_DosFDel(const QString &ArgFID);
bool Zu_FileRename(const QString &ArgSFID, const QString &ArgDFID);
// ArgMemo: a QTextEdit or a QPlainTextEdit.
int Zu_CorrectionRichEdit(const QWidget *ArgMemo);
bool Zu_MemoInsStr(QWidget *ArgMemo, const QString &ArgStr);
// The scrambling pair of the basic settings' password: Zu_ToJis undoes Zu_ToEBC; printable ASCII stays
// printable and code-page-932 characters stay characters.
std::uint8_t Zu_ToEBC(std::uint8_t ArgByte);
std::uint8_t Zu_ToJis(std::uint8_t ArgByte);
