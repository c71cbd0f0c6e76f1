#pragma once
// What the table-information window makes of a table's structure: the DDL script, the COMMENT
// statements, the texts it puts on the clipboard. Plain data in, texts out; no widgets.
#include "catalog/tablestructure.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The fixed row of the structure grid: its column headers.
const TStructureRow &StructureGridHeaders();

// A PostgreSQL column's type as its catalog reading names it, written back as a declaration
// ("VARCHAR2", 20 as VARCHAR(20); numeric, 10, 2 as NUMERIC(10,2)).
QString PostgresColumnType(const TStructureRow &ArgRow);

// The DDL line of one column, RecNo 1 for the first: the name filled to 26 characters, the type to
// 15, then " -- " and the comment. Names are quoted as ArgKind reads them; PostgreSQL gets its own
// type names, every other kind VARCHAR2, NUMBER and DATE.
QString DataPut(const TStructureRow &ArgRow, int RecNo, DbKind ArgKind);

// The DDL script of table ArgTableID (one name, no schema part), dated ArgNow: DROP and CREATE
// TABLE with a column line per row up to the first row without a name, the primary key over
// ArgKeyColumns in key order, and the COMMENT statements.
QStringList TableDdlLines(const QString &ArgTableID, const QString &ArgTableComment,
                          const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns,
                          DbKind ArgKind, const QDateTime &ArgNow);
// Writes those lines to file ArgFNm (code page 932, CR LF) in one go: false when the file cannot be
// written, the old file then left as it was.
bool WriteTableDdl(const QString &ArgFNm, const QString &ArgTableID, const QString &ArgTableComment,
                   const QList<TStructureRow> &ArgRows, const QStringList &ArgKeyColumns, DbKind ArgKind,
                   const QDateTime &ArgNow);

// One statement per comment to store: the table's when it has one, then each row's that has one.
QStringList CommentStatements(const QString &ArgTableID, const QString &ArgTableComment,
                              const QList<TStructureRow> &ArgRows, DbKind ArgKind);

// "Clip Copy": the caption, the table, the index lines and the grid (ArgHeader then the rows); with
// ArgShiyou (for a table definition) without size, alignment and width but with a type description.
QString ClipCopyText(const QString &ArgCaption, const QString &ArgTableID, const QString &ArgTableComment,
                     const QStringList &ArgIndexLines, const TStructureRow &ArgHeader,
                     const QList<TStructureRow> &ArgRows, bool ArgShiyou);
// "コピー": the caption, the grid's cells (ArgHeader then the rows) and the index lines.
QString GridCopyText(const QString &ArgCaption, const TStructureRow &ArgHeader, const QList<TStructureRow> &ArgRows,
                     const QStringList &ArgIndexLines);
// A SELECT of every column of the table.
QString SelectStatementText(const QString &ArgTableID, const QList<TStructureRow> &ArgRows, DbKind ArgKind);
// Item names and comments change places in every row.
void SwapNamesAndComments(QList<TStructureRow> &ArgRows);
