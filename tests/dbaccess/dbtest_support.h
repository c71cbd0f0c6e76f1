#pragma once
// What the data-access tests share: the throwaway PostgreSQL server's connection string, a
// database of each test program's own, ODBC drivers registered in a temporary odbcinst.ini, and what
// the query runner and the windows show while a step runs.
#include "dbaccess/db_connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace dbtest {

// True when the test script's PostgreSQL settings are present.
bool havePostgres();
// The key=value settings for libpq of the server (and of the named database, else the default one).
QString pgConnInfo(const QString &database = QString());
// An ADO-style connection string for the database on the test server.
QString pgAdoString(const QString &database);
// The same database through the PostgreSQL ODBC driver (see registerOdbcDrivers).
QString pgOdbcString(const QString &database);
// Creates the database afresh on the test server (dropping an older one of that name).
void pgCreateDatabase(const QString &database);
void pgDropDatabase(const QString &database);

// Registers the SQLite and PostgreSQL ODBC drivers as "SQLite3" and "PostgreSQL Unicode" in an
// odbcinst.ini under dir; must run before the first ODBC call of the process.
void registerOdbcDrivers(const QTemporaryDir &dir);

// While it lives, every turn of the wait hook cancels the statement running on the connection.
class CancelWhileWaiting {
public:
    explicit CancelWhileWaiting(DbConnection &conn);
    ~CancelWhileWaiting();
    CancelWhileWaiting(const CancelWhileWaiting &) = delete;
    CancelWhileWaiting &operator=(const CancelWhileWaiting &) = delete;
};

// Texts reported through the report hook while running f, each answered with OK.
QStringList reported(const std::function<void()> &f);
// As reported(), together with the texts of the windows' own message boxes (each closed at once), in
// the order they came.
QStringList catchMessageBoxes(const std::function<void()> &f);

} // namespace dbtest
