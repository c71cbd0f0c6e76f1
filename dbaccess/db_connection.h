#pragma once
// A database connection by ADO connection string, over the backend its mapping chooses.
#include "dbaccess/db_error.h"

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

    // For datasets: the open backend, or DbError when closed.
    DbBackend &backend();
    void attach(DbDataset *dataset);
    void detach(DbDataset *dataset);

private:
    QString m_connectionString;
    std::unique_ptr<DbBackend> m_backend;
    QList<QPointer<DbDataset>> m_datasets;
};

// The pairs of an ADO connection string (key=value; values may be in double or single quotes),
// keys upper-cased and trimmed, values trimmed and unquoted, in their order.
QList<QPair<QString, QString>> DbParseConnectionString(const QString &text);
// The backend row of the mapping with its settings; DbError (Ado) when the string maps to nothing.
DbTarget DbMapConnectionString(const QString &text);
