#pragma once
// The one way the routines below the windows show a box: a hook that the program sets to open the box
// and that tests set to record. The routines themselves never open a dialog.
#include <QString>
#include <cstdint>
#include <functional>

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

// What one box shows: its kind (TMsgDlgType), its text and its buttons (TMsgDlgBtn bits).
struct TZuReport {
    int Kind = mtInformation;
    QString Text;
    unsigned Buttons = mbOK;
};

// Shows a report and answers with the modal result of the button pressed.
using TZuReportHook = std::function<std::uint16_t(const TZuReport &)>;

// Sets the hook and gives back the one it replaces. Without a hook a report only goes to the log
// and is answered with mrNone.
TZuReportHook Zu_SetReportHook(TZuReportHook ArgHook);
std::uint16_t Zu_Report(int ArgKind, const QString &ArgMsg, unsigned ArgButtons);
