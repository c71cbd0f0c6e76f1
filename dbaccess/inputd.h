#pragma once
// The data module: owner of the system's four database connections.
#include "dbaccess/db_connection.h"

#include <QObject>
#include <cstdint>

class TDMInput : public QObject {
    Q_OBJECT
public:
    explicit TDMInput(QObject *parent = nullptr);
    ~TDMInput() override;

    // False when opening connection 1 failed, or when the data module is not set up (the caller checks
    // ComSwtTInputD first and tells the user); the failure itself is not reported here.
    bool VemraDBConnect(const QString &ArgStr);
    // No default string is stored for either main connection: always empty.
    QString GetConnectString(const QString &ArgNo);

    // The main connection, its twin, and the source and destination of copy and compare.
    DbConnection ADOConnection1;
    DbConnection ADOConnection2;
    DbConnection ADOConnection3;
    DbConnection ADOConnection4;
    // 1 when "-DEBUG" is on the command line: start-up shows its trace boxes.
    std::uint8_t ComSwtDebug = 0;

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    // Connects one main connection when its flag is down; false when opening failed.
    bool ConnectOne(DbConnection &ArgConnection, bool &ArgFlag, const QString &ArgStr, const QString &ArgNo,
                    bool ArgNeedStored);
};

extern TDMInput *DMInput;
extern bool ComSwtTInputD;
extern bool GVemraComWrkDBConnect1;
extern bool GVemraComWrkDBConnect2;

// Shows a trace box ("*I:..." texts) while the trace switch is on.
void DMInputTrace(const QString &ArgMsg);
