#pragma once
// What the window tests share: the windows made in the test's own work folder, finding a window's
// controls by their names and using them as a user does (clicks, keys, choosing from a list),
// choosing a connection string and opening a table, and reading back what the window left behind.
#include "browser/ledgrin.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QAbstractButton;
class QComboBox;
class TDataGridModel;

namespace windowtest {

// The object of that class and name under the window; the test program stops, naming it, when
// there is none, so that a renamed control fails every test that uses it.
template <typename T>
T *Widget(const QObject &ArgWindow, const QString &ArgName)
{
    T *found = ArgWindow.findChild<T *>(ArgName);
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(ArgWindow.objectName()), T::staticMetaObject.className(),
               qPrintable(ArgName));
    return found;
}

// A left click in the middle of the button.
void click(QAbstractButton *ArgButton);
// Sets a check box to the state with the space bar, which switches it as a click does, when it differs.
void setChecked(QAbstractButton *ArgBox, bool ArgChecked);
// Types the text key by key into the widget (any characters, Japanese too).
void typeText(QWidget *ArgWidget, const QString &ArgText);
// Selects all the text of the widget (a line edit or an editable selector) and types the text over it.
void retype(QWidget *ArgWidget, const QString &ArgText);
// Opens the selector's list, moves to the row and takes it with Enter; the list closes on it.
void chooseFromList(QComboBox *ArgCombo, int ArgRow);

// Lets the connect button up with a click, which closes the connections; where the abort button let
// it up while connected, it is pressed first.
void disconnect(TFormMain &ArgMain);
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

    // A control of the main window by its name.
    template <typename T>
    T *widget(const QString &ArgName) const
    {
        return Widget<T>(*main, ArgName);
    }
    // Clicks the main window's button of that name.
    void clickOn(const QString &ArgName) const;
    // The data grid's model: what the grid shows.
    TDataGridModel *grid() const;
    // The data set that the grid shows, while it is open; else none.
    DbDataset *shownDataset() const;
    // The grid shows the open table of table mode, or the open result of query mode.
    bool tableShown() const;
    bool queryShown() const;

    // Runs the page of the workbench in query mode with "表Open(&O)".
    void openQuery(const QString &page);
    // One value read straight from the database, past the window; "<none>" without a row.
    QString readBack(const QString &sql);
    // The status bar's guidance line and error line.
    QString guidance() const;
    QString errorLine() const;
};

} // namespace windowtest
