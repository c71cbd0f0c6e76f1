#pragma once
// The kind of database behind a connection, decided once from the mapping of its connection string.
// The kind texts and numbers that windows show or store are conversions of it, made where they are used.
#include <QString>

// Other: an ODBC source of a product the system has no SQL of its own for. A string that maps to
// nothing is Oracle, the kind served first of all.
enum class DbKind { Oracle, SqlServer, Postgre, Access, Sqlite, Other };

DbKind DbKindOf(const QString &ArgConnect);
