#pragma once
// The demo database that a first start offers, so every window can be tried without a server.
#include <QString>

// Creates the demo database file when it does not exist yet; true when it exists afterwards.
bool CreateDemoDatabase(const QString &ArgPath);
// The connection string of the demo database file.
QString DemoConnectString(const QString &ArgPath);
