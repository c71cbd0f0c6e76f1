#include "common/zu_msgbox.h"

#include <QApplication>
#include <QMessageBox>

void Zu_MsgBoxOK(const QString &ArgMsg)
{
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), ArgMsg,
                             QMessageBox::Ok);
}
