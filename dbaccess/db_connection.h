#pragma once
// A database connection by ADO connection string, over the backend its mapping chooses.
#include "dbaccess/db_error.h"
#include "dbaccess/db_kind.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class DbBackend;
class DbDataset;
struct DbTarget;

class DbConnection : public QObject {
    Q_OBJECT
public:
    explicit DbConnection(QObject *parent = nullptr);
    ~DbConnection() override;

    // The program settings file whose section "Providers" names the ODBC drivers
    // (keys "Oracle", "SQLServer", "Access").
    static void setSettingsFile(const QString &path);
    static QString settingsFile();
    // Seconds a connect may take before it fails (default 10).
    static void setConnectTimeout(int seconds);

    void setConnectionString(const QString &text);
    QString connectionString() const { return m_connectionString; }
    // The kind of database that the string maps to.
    DbKind kind() const { return m_kind; }

    // Opening raises DbError when the string maps to nothing or the database refuses;
    // the connection then stays closed.
    void setConnected(bool connected);
    bool connected() const { return m_backend != nullptr; }
    void open() { setConnected(true); }
    // Closes every dataset working on the connection first.
    void close() { setConnected(false); }

    QStringList getTableNames(bool systemTables);
    // The tables schema: one row per table or view (system tables too), column TABLE_NAME.
    void openTablesSchema(DbDataset &dataset);
    QString version();

    // Runs one statement outside any dataset: rows affected, -1 when it reports none.
    qint64 execute(const QString &sql);
    // Runs a script of several statements (set-up texts, a script file): the last one's rows affected.
    qint64 executeScript(const QString &sql);

    // Cancels the statement running on the connection (see DbBackend::cancel); nothing when closed.
    void cancel();

    // For datasets: the open backend, or DbError when closed.
    DbBackend &backend();
    void attach(DbDataset *dataset);
    void detach(DbDataset *dataset);

private:
    QString m_connectionString;
    DbKind m_kind = DbKind::Oracle;
    std::unique_ptr<DbBackend> m_backend;
    QList<QPointer<DbDataset>> m_datasets;
};

// One key=value pair of a connection string and where its value stands in the text.
struct DbConnectPair {
    QString key;         // upper-cased and trimmed
    QString value;       // trimmed and unquoted (a value in braces keeps them)
    qsizetype start = 0; // the value as written: quotes or braces included, outer blanks left out
    qsizetype length = 0;
};
// The pairs in their order. With ArgQuotes a value in double or single quotes runs to its closing
// quote (to the end of the text when none follows) and an ODBC value in braces to its closing
// brace; without, every ";" ends a value.
QList<DbConnectPair> DbScanConnectionString(const QString &text, bool ArgQuotes = true);
// The pairs of an ADO connection string as the connection reads them (the scan with quotes).
QList<QPair<QString, QString>> DbParseConnectionString(const QString &text);
// The backend row of the mapping with its settings; DbError (Ado) when the string maps to nothing.
DbTarget DbMapConnectionString(const QString &text);
