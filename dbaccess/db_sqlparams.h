#pragma once
// Named parameters (":NAME") in statement texts, rewritten to a backend's placeholders.
#include <QList>
#include <QString>
#include <QStringList>

struct DbSqlWithParams {
    QString sql;        // the statement with the backend's placeholders
    QStringList names;  // each name once, in order of first appearance
    QList<int> binds;   // for each placeholder in order, its index in names
};

// Quoted texts, quoted names and comments are left alone; "::" (a cast) is no parameter.
// numbered: "$1", "$2" with one number per name; otherwise "?" per occurrence.
DbSqlWithParams DbRewriteParams(const QString &sql, bool numbered);
