#pragma once
// The statements that list a database's tables, by database kind.
#include "dbaccess/db_kind.h"

#include <QList>
#include <QString>

// The statement that lists the tables of a database kind, and the field that holds each table's
// second text (its comment, or its kind). An empty statement: the kind has none, the connection's own
// table list stands in.
struct TTableListStatement {
    QString Sql;
    QString SecondField;
};

TTableListStatement TableListStatement(DbKind ArgKind);

class DbConnection;

// One table of a database's list.
struct TTableListEntry {
    // As the list shows it: schema + "." + name for a table the search path does not find.
    QString Name;
    // The table's comment, or its kind ("TABLE", "VIEW") where the list gives that instead.
    QString Comment;
    // The schema of such a table; empty when the search path finds it.
    QString Schema;
    // The name without its schema.
    QString TableName() const { return Schema.isEmpty() ? Name : Name.mid(Schema.size() + 1); }
};

struct TTableList {
    QList<TTableListEntry> Tables;
    bool Read = false;
    // When not read: the database's message where the connection's own list failed; empty where
    // the kind's statement failed (the query runner shows that message in debug mode).
    QString Error;
};

// The tables of the connected database in the list's order: the kind's statement's rows (names
// with "$" left out), or the connection's own list, with the system tables when ArgSystemTables.
TTableList ReadTableList(DbConnection &ArgConnect, bool ArgSystemTables);
