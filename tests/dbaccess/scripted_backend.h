#pragma once
// A stand-in for the databases that cannot run here (Oracle, SQL Server): it answers the exact
// statements it is given with fixture rows and logs every statement with its bound values.
#include "dbaccess/db_backend.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

struct ScriptedAnswer {
    QStringList columns;
    QList<QStringList> rows; // a null QString is a database null
};

struct ScriptedCall {
    QString sql;
    std::vector<DbValue> params;
};

struct Script {
    QHash<QString, ScriptedAnswer> answers; // statements that open
    QHash<QString, QString> failures;       // statement -> the database's error text
    qint64 rowsAffected = 1;
    QList<ScriptedCall> log;
};

// Makes the mapping key (e.g. "oracle", "sqlserver") connect to the script.
void registerScriptedBackend(const QString &key, std::shared_ptr<Script> script);
