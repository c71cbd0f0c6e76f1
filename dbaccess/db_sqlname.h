#pragma once
// Names in the statements the program builds itself: written bare only when the database reads
// them back exactly as they are, else in double quotes, so no name can change what a statement does.
#include "dbaccess/db_kind.h"

#include <QString>

// How a database kind reads a bare name: PostgreSQL folds it to lower case, Oracle to upper case,
// the others keep it and compare without regard to case.
enum class DbNameCase { Lower, Upper, Any };

// True for the words that the supported databases reserve (any case).
bool DbIsReservedWord(const QString &ArgWord);

// One name (a table or a column, no schema part) as a statement writes it: bare when it is a plain
// word in the case the kind keeps and not reserved; otherwise in double quotes, inner ones doubled.
QString DbSqlName(const QString &ArgName, DbNameCase ArgCase);

// How the database kind reads a bare name.
DbNameCase DbNameCaseOf(DbKind ArgKind);
