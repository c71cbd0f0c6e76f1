#pragma once
// What the window tests share: choosing a connection string and opening a table as a user does.
#include <QString>

class TFormMain;

namespace windowtest {

// Disconnects, makes the string the selector's only entry and connects with the connect button.
void connectTo(TFormMain &ArgMain, const QString &ArgConnect);
// Opens a table by its typed name in table mode, as "表Open(&O)".
void openTable(TFormMain &ArgMain, const QString &ArgName);

} // namespace windowtest
