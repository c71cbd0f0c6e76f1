#pragma once
// The statements that list a database's tables, by database kind.
#include "dbaccess/db_kind.h"

#include <QList>
#include <QString>
#include <Qt>

// The statement that lists the tables of a database kind, and the field that holds each table's
// second text (its comment, or its kind). An empty statement: the kind has none, the connection's own
// table list stands in.
struct TTableListStatement {
    QString Sql;
    QString SecondField;
};

TTableListStatement TableListStatement(DbKind ArgKind);

class DbConnection;

// The item role of a table selector entry that holds the table's schema: set for a table that the
// search path does not find, whose entry then lists it as schema + "." + name.
constexpr int CnsTableSchemaRole = Qt::UserRole + 1;

// One table of a database's list, as the table selector shows it.
struct TTableListEntry {
    // The name; a table that the search path does not find comes as schema + "." + name.
    QString Name;
    // The comment, or the kind ("TABLE", "VIEW") where the catalog gives that instead.
    QString Second;
    // The schema of such a table; empty otherwise.
    QString Schema;
    // The name without its schema.
    QString TableName() const { return Schema.isEmpty() ? Name : Name.mid(Schema.size() + 1); }
};

struct TTableList {
    QList<TTableListEntry> Entries;
    // Empty when the list was read; else the fixed text of the failure, and the database's own message.
    QString Failure;
    QString Detail;
};

// The tables of the connected database, by its kind's statement, else by the connection's own list
// (ArgSystemTables: with the system tables, as spreadsheet sources need). Names holding "$" are left
// out of a statement's list.
TTableList ReadTableList(DbConnection &ArgConnect, bool ArgSystemTables = false);
