#pragma once
// Guidance and error texts into a label or a status bar's panels, the beep and questions (through the
// report hook).
#include "common/zu_report.h"

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

// Above 0: the query runner shows the database errors it catches.
extern std::uint16_t GVemraComWrk_Debug_Mode;
// Non-zero: every error text is also shown in a message box.
extern std::int32_t GVemraComWrk_Error_Msg_Dsp;

void Zu_ErrBeep();
void Zu_ErrMsg(const QString &ArgMsg, QObject *ArgCompo, std::uint8_t ArgPM);
void Zu_GuidMsg(const QString &ArgMsg, QObject *ArgCompo);
void Zu_GuidMsg2(const QString &ArgMsg, QObject *ArgCompo);
void Zu_GuidMsgHint(QObject *ArgObject, QObject *ArgCompo);

std::uint16_t Zu_MsgDlg(QWidget *ArgForm, const QString &ArgMsg, int ArgType, unsigned ArgButtons, int ArgHelp);

// An information report with one confirming button: start-up failures and the trace boxes.
void Zu_InfoBox(const QString &ArgMsg);
