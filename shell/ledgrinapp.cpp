#include "shell/ledgrinapp.h"
#include "shell/reportbox.h"

#include <exception>

TLedgrinApp::TLedgrinApp(int &argc, char **argv) : QApplication(argc, argv)
{
    Zu_SetReportHook(ShowReportBox);
}

bool TLedgrinApp::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // DbError gives its message in UTF-8; the standard exceptions give ASCII.
        Zu_Report(mtError, QString::fromUtf8(e.what()), mbOK);
    }
    return false;
}
