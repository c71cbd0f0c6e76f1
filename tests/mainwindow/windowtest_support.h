#pragma once
// What the window tests share: the windows made in the test's own work folder, choosing a connection
// string and opening a table as a user does, and reading back what the window left behind.
#include "browser/ledgrin.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace windowtest {

// Disconnects, makes the string the selector's only entry and connects with the connect button.
void connectTo(TFormMain &ArgMain, const QString &ArgConnect);
// Opens a table by its typed name in table mode, as "表Open(&O)".
void openTable(TFormMain &ArgMain, const QString &ArgName);

// The data module, the main window and the workbench of one test. A test class derives from it
// after QObject and calls createWindows() in initTestCase, once the application exists.
class Windows {
protected:
    QTemporaryDir work;
    std::unique_ptr<TDMInput> dm;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormMemo> memo;

    // The window keeps its settings, secret key and the demo database in the test's own folder.
    void createWindows();
    // Closes the connection and the windows, before the test's databases are dropped.
    void closeWindows();

    // Runs the page of the workbench in query mode with "表Open(&O)".
    void openQuery(const QString &page);
    // One value read straight from the database, past the window; "<none>" without a row.
    QString readBack(const QString &sql);
    // The status bar's guidance line and error line.
    QString guidance() const;
    QString errorLine() const;
};

} // namespace windowtest
