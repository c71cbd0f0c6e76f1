// The main window while a statement waits on the database.
#include "browser/ledgrin.h"
#include "controls/spbtn2.h"
#include "dbaccess/inputd.h"

#include <QCoreApplication>

void TFormMain::StatementWaiting()
{
    const TBusy busy(this);
    if (SpeedButtonAbort->isHidden()) {
        SpeedButtonAbort->SetDown(false);
        SpeedButtonAbort->show();
        ComAbortForWait = true;
    }
    ComWaitEnded.start();
    QCoreApplication::processEvents();
    // Held down, the button cancels every statement that waits until the long action ends.
    if (SpeedButtonAbort->Down() && DMInput)
        DMInput->ADOConnection1.cancel();
}
