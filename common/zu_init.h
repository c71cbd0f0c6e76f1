#pragma once
// The one-time start-up of the common library and the process-wide display formats.
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

// The formats every window uses to show and write dates and numbers; the format window edits them.
struct TZuFormatSettings {
    QString CurrencyString;
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    QString ThousandSeparator;
    QString DecimalSeparator;
    int CurrencyDecimals = 0;
    QString DateSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString TimeSeparator;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;
    QString LongTimeFormat;
};

extern TZuFormatSettings FormatSettings;
extern QRect GVemraComWrk_WorkArea;
extern QString GVemraComWrk_Init_File_ID;
extern QString GVemraComWrk_DBType1;
// What Zu_Init found wrong with the computer's name; the program shows it once in its status line.
extern QStringList GVemraComWrk_InitWarnings;

// Runs once per process; later calls only refresh the work area.
void Zu_Init(const QString &ArgProgID, const QString &ArgInitFileID);
// The debug mode from the machine settings file, overridden by the last argument beginning with "-D"
// (the first argument is the program); "-D" inside another switch's value does not count. A value that is no integer from 0 to 65535 counts as 0.
std::uint16_t Zu_ReadDebugMode(const QString &ArgInitFile, const QStringList &ArgArgs);

// The warnings a computer name gives: "_" or a blank in it, more than 15 characters.
QStringList Zu_ComputerNameWarnings(const QString &ArgName);
// A command-line argument matches a switch when, ignoring case, the shorter of the two begins the
// longer; an argument of fewer than two characters ("-", "") matches none.
bool Zu_ArgSwitch(const QString &ArgArg, const QString &ArgSwitch);

// The computer's name: the host name up to its first ".".
QString Zu_ComputerName();
// The formats as the system sets them at start.
TZuFormatSettings Zu_DefaultFormatSettings();
