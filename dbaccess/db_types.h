#pragma once
// Field types, sizes and widths from the databases' own type names, and the turning of stored
// values into the texts that fields show and back.
#include "dbaccess/db_rowstore.h"
#include "dbaccess/zu_fieldtype.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct DbTypeFacts {
    TFieldType type = ftString;
    int size = 0;
    int displayWidth = 10;
};

// typeName is the database's name of the type ("VARCHAR", "int4", "NUMERIC", ...) without its
// arguments; length, precision and scale are -1 when the database does not give them.
DbTypeFacts DbTypeFromName(const QString &typeName, int length, int precision, int scale);
// What a PostgreSQL result reports of a column whose type has the id typeOid and the modifier
// typeMod (for a table's column of a type that is no domain: its atttypid and atttypmod).
DbTypeFacts DbPostgresTypeFacts(quint32 typeOid, int typeMod);

bool DbIsIntegerType(TFieldType type);
// Integers and every other number type: the fields shown right-aligned.
bool DbIsNumberType(TFieldType type);
// Binary types are kept and bound as raw bytes and never used to find a row.
bool DbIsBinaryType(TFieldType type);

// The text of a stored value as a field shows it (AsString): dates and times in the process-wide
// formats, booleans as True/False; empty for null.
QString DbDisplayText(TFieldType type, const DbCell &cell);
// "True" or "False" for a stored boolean ("t", "true", "1", "f", "false", "0" without regard to
// case); null for any other text, which is shown as it is.
const char *DbBooleanText(QByteArrayView stored);
// A text typed for a field, made into what the database stores: dates in the display formats or in
// ISO form become ISO text, booleans 1/0, numbers lose surrounding blanks; anything else passes unchanged.
QByteArray DbStorageText(TFieldType type, const QString &text);
// Empty when stored (as DbStorageText made it) is a value of the type; otherwise what such a value
// is ("整数", "数値", "日付", "時刻", ...), for a message. Texts and types without a fixed form always fit.
QString DbTypeMismatch(TFieldType type, QByteArrayView stored);
