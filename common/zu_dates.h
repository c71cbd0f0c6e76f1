#pragma once
// Reading dates typed in the ways Japanese users write them, and writing them in the named formats.
// A date-and-time value is a QDateTime in Qt::UTC, used only for its calendar date and clock time
// (no zone, so no daylight-saving gap can move a clock time); a time alone lies on day 0.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

// Raised where a text is not a valid date or clock time.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "OK" after Zu_YMDToDate read its text, "ERROR" when it fell back; windows share it for status texts.
extern QString GVemraComWrk_StrRet1;

// Day 0 of the date values.
inline QDate Zu_DayZero() { return QDate(1899, 12, 30); }
// Replaces the clock the routines read (for tests); an empty function restores the system clock.
void Zu_SetClock(std::function<QDateTime()> ArgClock);
// The clock's current date and time, read once.
QDateTime Zu_Now();

QString Zu_GetConst(const QString &ArgType);
// ArgEType: a format name or a pattern (yyyy yy mm m dd d hh nn ss zzz aaa gg ee e, "/" ":").
// ArgOption true turns the leading zeros of every number into spaces.
QString Zu_EditDate(const QString &ArgSource, const QString &ArgEType, bool ArgOption);
QString Zu_EditItemData(const QString &ArgSource, const QString &ArgType, const QString &ArgEType);
// The value in a named format or pattern, with the process-wide separators.
QString Zu_FormatDateTime(const QDateTime &ArgValue, const QString &ArgEType);
// Raises EConvertError for a time that is no clock time; an unreadable date becomes 2000/01/01.
QDateTime Zu_YMDHHMMToDateTime(const QString &ArgYMDHHMM);
// The same reading, but false (and no fallback) when the date or the time cannot be read.
bool Zu_TryYMDHHMMToDateTime(const QString &ArgYMDHHMM, QDateTime &ArgValue);
QDate Zu_YMDToDate(const QString &ArgYMD);
// Raises EConvertError for a text that is no date in the short date form.
QDate Zu_StrToDate(const QString &ArgYMD);
