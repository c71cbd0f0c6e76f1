#pragma once
// A table's structure, indexes and primary key as the structure grid shows them, read per database
// kind. Every window that needs a structure (table information, copy, compare, workbench) reads it here.
#include "dbaccess/db_kind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class DbConnection;
class DbField;

// The columns of the structure grid, in order.
enum TStructureColumn {
    CnsRetuNo = 0,      // "No": sequence number, "%2d"
    CnsRetuItemName,    // "項目名": column name
    CnsRetuKata,        // "型": type name
    CnsRetuSize,        // "サイズ": catalog length
    CnsRetuIci,         // "文字表示位置": "左寄せ", "中央寄せ" or "右寄せ"
    CnsRetuIndex,       // "Index" for an index field
    CnsDispWidth,       // "表示幅": display width
    CnsRetuComment,     // "コメント"
    CnsRetuKeta,        // "桁数": digits
    CnsRetuDecimal,     // "小数": decimals
    CnsRetuCount
};

// One column of a table: the cells of its grid row, as text.
using TStructureRow = std::array<QString, CnsRetuCount>;

struct TTableStructure {
    // "ORACLE", "POSTGRESQL", "MSSQL2005" or "ETC"; "ERROR" when no table was named.
    QString KindText;
    QString TableComment;
    // One row per column of the table, in the table's column order.
    QList<TStructureRow> Rows;
    // Empty when the reading went through; else the message of the step that failed.
    QString Failure;
};

struct TTableIndexes {
    // The lines of the index list.
    QStringList Lines;
    // The primary-key column the index list names last (the window's hidden key label).
    QString PKey;
    // Every primary-key column, in key order.
    QStringList KeyColumns;
    // The key's column list as the statement builders take it ("a,b"); empty when there is none.
    QString Result;
};

// The text of a kind as a structure reading names it.
QString StructureKindText(DbKind ArgKind);
// Type name, digits and decimals of a field of a result, from what the data-access layer reports.
void GetFLength(const DbField &ArgField, QString &ArgType, int &ArgKeta, int &ArgDecimal);
// Reads the columns and comments of table ArgTableID. ArgComments false ("コメント取出" off) keeps to
// what the result's fields tell; ArgOp 1 leaves out the column comments where each costs a statement.
TTableStructure ReadTableStructure(DbConnection &ArgConnect, const QString &ArgTableID, int ArgOp = 0,
                                   bool ArgComments = true);
// The index list and key of table ArgTableID; SQLite gives its key columns only.
TTableIndexes ReadTableIndexes(DbConnection &ArgConnect, const QString &ArgTableID);
// Oracle's index columns of the table named by the string literal ArgTableLiteral, by index and
// position; the primary key's rows have CONSTRAINT_TYPE "P".
QString OracleIndexColumnsSql(const QString &ArgTableLiteral);
// Number, name, type, digits and decimals of the columns of every table that one statement can give
// as ReadTableStructure would, by table name: on PostgreSQL the plain tables that the search path finds
// and the user may read. Empty for the other kinds and when the statement fails; a table not in it is
// read with ReadTableStructure.
QHash<QString, QList<TStructureRow>> ReadTableColumnsAtOnce(DbConnection &ArgConnect);
