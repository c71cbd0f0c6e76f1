#include "common/zu_window.h"
#include "common/zu_init.h"

#include <QWidget>

void Zu_CaptionAndPlace(QWidget *ArgForm, const QString &ArgTag)
{
    if (ArgForm->windowTitle().endsWith(ArgTag))
        return;
    ArgForm->move(GVemraComWrk_WorkArea.topLeft());
    ArgForm->setWindowTitle(ArgForm->windowTitle() + QLatin1Char(' ') + ArgTag);
}
