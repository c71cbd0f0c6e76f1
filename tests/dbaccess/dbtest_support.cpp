/*
 * Helpers for the data-access tests: connection strings for libpq, ADO and ODBC built from the
 * LEDGRIN_PG_* environment variables, database creation and removal through a short admin libpq
 * connection, an odbcinst.ini written into a temporary directory, and capture of texts reported or
 * shown in message boxes while a function runs. A QVERIFY failing inside one of these helpers
 * returns only from the helper, and the calling test goes on.
 */
#include "dbtest_support.h"
#include "tests/common/reportrecorder.h"
#include "dbaccess/db_backend.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <libpq-fe.h>

namespace dbtest {

bool havePostgres()
{
    return !qEnvironmentVariableIsEmpty("LEDGRIN_PG_HOST");
}

QString pgConnInfo(const QString &database)
{
    // An empty name falls back to LEDGRIN_PG_DB, the database the admin statements run in.
    const QString db = database.isEmpty() ? qEnvironmentVariable("LEDGRIN_PG_DB") : database;
    return QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
        .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"),
             qEnvironmentVariable("LEDGRIN_PG_USER"), qEnvironmentVariable("LEDGRIN_PG_PASSWORD"), db);
}

QString pgAdoString(const QString &database)
{
    return QStringLiteral("Provider=PostgreSQL OLE DB Provider;Data Source=%1:%2;Location=%3;User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"), database,
             qEnvironmentVariable("LEDGRIN_PG_USER"), qEnvironmentVariable("LEDGRIN_PG_PASSWORD"));
}

QString pgOdbcString(const QString &database)
{
    return QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
        .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"), database,
             qEnvironmentVariable("LEDGRIN_PG_USER"), qEnvironmentVariable("LEDGRIN_PG_PASSWORD"));
}

static void adminRun(const QString &sql)
{
    // The admin connection goes to the default database, since CREATE and DROP DATABASE cannot run
    // while connected to the database they act on.
    PGconn *conn = PQconnectdb(pgConnInfo().toUtf8().constData());
    QVERIFY2(PQstatus(conn) == CONNECTION_OK, PQerrorMessage(conn));
    PGresult *result = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message is copied before PQclear frees the result that holds it.
    const QByteArray message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    QVERIFY2(ok, message.constData());
}

void pgCreateDatabase(const QString &database)
{
    pgDropDatabase(database);
    adminRun(QStringLiteral("CREATE DATABASE \"%1\"").arg(database));
}

void pgDropDatabase(const QString &database)
{
    // FORCE also ends sessions still connected to the database, which would otherwise make the
    // drop fail.
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
}

void registerOdbcDrivers(const QTemporaryDir &dir)
{
    QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n\n"
              "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n");
    ini.close();
    // ODBCSYSINI names the directory and ODBCINSTINI the file within it.
    qputenv("ODBCSYSINI", dir.path().toUtf8());
    qputenv("ODBCINSTINI", "odbcinst.ini");
}

QStringList reported(const std::function<void()> &f)
{
    const ReportRecorder recorder;
    f();
    return recorder.texts();
}

QStringList catchMessageBoxes(const std::function<void()> &f)
{
    QStringList texts;
    // The hook answers every report with mrOk, and the guard puts back the previous hook when this
    // returns, even by an exception.
    const auto restore = qScopeGuard([previous = Zu_SetReportHook([&](const TZuReport &report) {
        texts << report.Text;
        return std::uint16_t(mrOk);
    })] { Zu_SetReportHook(previous); });
    // Every 10 ms the visible message boxes are read and closed; the timer fires only while f runs
    // an event loop, such as a box's own.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                texts << box->text();
                box->done(0);
            }
        }
    });
    timer.start();
    f();
    return texts;
}

CancelWhileWaiting::CancelWhileWaiting(DbConnection &conn)
{
    // The hook is replaced, not chained, and the destructor leaves an empty hook rather than the
    // one before.
    DbSetWaitHook([&conn] { conn.cancel(); });
}

CancelWhileWaiting::~CancelWhileWaiting()
{
    DbSetWaitHook({});
}

} // namespace dbtest
