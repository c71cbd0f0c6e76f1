#pragma once
// Guidance and error texts into a label or a status bar's panels, the beep and modal questions.
#include <QMessageBox>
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

// Dialog kinds, in the order of their values 0 to 4.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Buttons as bits 0 to 11.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
    mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9, mbHelp = 1u << 10, mbClose = 1u << 11
};
// Modal results.
enum TModalResult : std::uint16_t {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11
};

std::uint16_t Zu_MsgDlg(QWidget *ArgForm, const QString &ArgMsg, int ArgType, unsigned ArgButtons, int ArgHelp);

// An information box with one confirming button: start-up failures and the trace boxes.
void Zu_InfoBox(const QString &ArgMsg);
