#pragma once
// The statements that list a database's tables, by database kind.
#include "dbaccess/db_kind.h"

#include <QString>

// The statement that lists the tables of a database kind, and the field that holds each table's
// second text (its comment, or its kind). An empty statement: the kind has none, the connection's own
// table list stands in.
struct TTableListStatement {
    QString Sql;
    QString SecondField;
};

TTableListStatement TableListStatement(DbKind ArgKind);
