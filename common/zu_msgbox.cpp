/*
 * Shows the message as an information report with one OK button.
 */
#include "common/zu_msgbox.h"
#include "common/zu_report.h"

void Zu_MsgBoxOK(const QString &ArgMsg)
{
    Zu_Report(mtInformation, ArgMsg, mbOK);
}
