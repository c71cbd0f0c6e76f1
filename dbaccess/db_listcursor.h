#pragma once
// A result made from rows already at hand: text columns, a null QString for a database null.
#include "dbaccess/db_backend.h"

std::unique_ptr<DbCursor> DbMakeListCursor(const QStringList &columns, const QList<QStringList> &rows);
