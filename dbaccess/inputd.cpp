/*
 * Holds the data module that owns the four database connections, together with the global switches
 * around it. Construction registers the first instance in DMInput, resets the connection flags and
 * the connections, and turns on trace boxes when "-DEBUG" is on the command line. Destruction
 * closes the two main connections and clears the registration. VemraDBConnect opens connection 1
 * and then connection 2 through ConnectOne, each guarded by its GVemraComWrkDBConnect flag so that
 * a connection already up is not reopened.
 */
#include "dbaccess/inputd.h"
#include "common/zu_com09.h"
#include "dbaccess/connsecret.h"

#include <QCoreApplication>

TDMInput *DMInput = nullptr;
bool ComSwtTInputD = false;
bool GVemraComWrkDBConnect1 = false;
bool GVemraComWrkDBConnect2 = false;

TDMInput::TDMInput(QObject *parent) : QObject(parent)
{
    // Only the first instance becomes DMInput; later instances still reset the shared flags in
    // DataModuleCreate.
    if (!DMInput)
        DMInput = this;
    setObjectName(QStringLiteral("DMInput"));
    DataModuleCreate();
}

TDMInput::~TDMInput()
{
    DataModuleDestroy();
    // Only the registered instance clears DMInput and ComSwtTInputD, so destroying another
    // instance leaves both in place.
    if (DMInput == this) {
        DMInput = nullptr;
        ComSwtTInputD = false;
    }
}

void TDMInput::DataModuleCreate()
{
    ComSwtTInputD = true;
    ComSwtDebug = 0;
    GVemraComWrkDBConnect1 = false;
    GVemraComWrkDBConnect2 = false;
    for (DbConnection *c : {&ADOConnection1, &ADOConnection2, &ADOConnection3, &ADOConnection4}) {
        c->close();
        c->setConnectionString(QString());
    }
    GVemraComWrk_DBType1 = QStringLiteral("ADO");
    const QStringList args = QCoreApplication::arguments();
    // Starts at index 1 to skip the program name; one matching switch is enough.
    for (int i = 1; i < args.size(); ++i) {
        if (Zu_ArgSwitch(args[i], QStringLiteral("-DEBUG"))) {
            ComSwtDebug = 1;
            break;
        }
    }
    DMInputTrace(QStringLiteral("*I:Create"));
}

void TDMInput::DataModuleDestroy()
{
    for (DbConnection *c : {&ADOConnection1, &ADOConnection2}) {
        if (c->connected())
            c->close();
    }
}

QString TDMInput::GetConnectString(const QString &)
{
    const QString stored;
    // The trace names the string: never with its password.
    DMInputTrace(QStringLiteral("*I:") + MaskConnectPassword(stored));
    return stored;
}

// Returns at once when the flag is up. Otherwise it closes and clears the connection and then
// opens ArgStr when it is given, or else the stored string. With ArgNeedStored, an empty stored
// string skips the connection even when ArgStr is set. The flag goes up before the open and back
// down when the open throws, so a failed attempt can be tried again.
bool TDMInput::ConnectOne(DbConnection &ArgConnection, bool &ArgFlag, const QString &ArgStr, const QString &ArgNo,
                          bool ArgNeedStored)
{
    if (ArgFlag)
        return true;
    const QString stored = GetConnectString(ArgNo);
    ArgConnection.close();
    ArgConnection.setConnectionString(QString());
    // With nothing to open, this counts as success and the flag stays down.
    if (ArgNeedStored ? stored.isEmpty() : (ArgStr.isEmpty() && stored.isEmpty()))
        return true;
    ArgFlag = true;
    ArgConnection.setConnectionString(!ArgStr.isEmpty() ? ArgStr : stored);
    try {
        if (ArgConnection.connectionString().isEmpty())
            ArgFlag = false;
        else
            ArgConnection.open();
    } catch (const std::exception &) {
        ArgFlag = false;
        return false;
    }
    return true;
}

bool TDMInput::VemraDBConnect(const QString &ArgStr)
{
    DMInputTrace(QStringLiteral("*I:VemraDBConnect"));
    if (!ComSwtTInputD)
        return false;
    if (!ConnectOne(ADOConnection1, GVemraComWrkDBConnect1, ArgStr, QStringLiteral("1"), false))
        return false;
    // The second connection opens only from a stored string, and none is stored.
    ConnectOne(ADOConnection2, GVemraComWrkDBConnect2, ArgStr, QStringLiteral("2"), true);
    return true;
}

void DMInputTrace(const QString &ArgMsg)
{
    // Does nothing while no data module exists.
    if (DMInput && DMInput->ComSwtDebug == 1)
        Zu_InfoBox(ArgMsg);
}
