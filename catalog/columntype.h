#pragma once
// A column of a structure read from one kind of database, declared on another kind.
#include "catalog/tablestructure.h"

#include <QString>

// The type of the column ArgRow (read from a database of kind ArgSourceKind) in a CREATE TABLE on
// a database of kind ArgKind. A catalog type of the same kind stays as it was read; everything else
// goes through what the column holds (text, whole number, decimal, date, time, binary ...).
// PostgreSQL and SQLite get their own type names; every other kind Oracle's, with the sizes written
// " (digits,decimals )", and NUMBER without digits as plain NUMBER.
QString CopyColumnType(const TStructureRow &ArgRow, DbKind ArgSourceKind, DbKind ArgKind);
