#include "dbaccess/inputd.h"
#include "common/zu_com09.h"

#include <QCoreApplication>

TDMInput *DMInput = nullptr;
bool ComSwtTInputD = false;
bool GVemraComWrkDBConnect1 = false;
bool GVemraComWrkDBConnect2 = false;

TDMInput::TDMInput(QObject *parent) : QObject(parent)
{
    if (!DMInput)
        DMInput = this;
    setObjectName(QStringLiteral("DMInput"));
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (Zu_Check(args[i], QStringLiteral("-DEBUG"), QStringLiteral("US")) == 0)
            ComSwtDebug = 1;
    }
    GVemraComWrk_DBType1 = QStringLiteral("ADO");
    ComSwtTInputD = true;
    DMInputTrace(QStringLiteral("*I:Create"));
}

TDMInput::~TDMInput()
{
    if (DMInput == this) {
        DMInput = nullptr;
        ComSwtTInputD = false;
    }
}

void DMInputTrace(const QString &ArgMsg)
{
    if (DMInput && DMInput->ComSwtDebug == 1)
        Zu_InfoBox(ArgMsg);
}
