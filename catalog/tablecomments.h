#pragma once
// Column comments taken from text files: a DDL script (such as the one the table-information window
// writes) and a conversion-parameter file. The readers report what they found; the window decides
// which table it belongs to and puts the comments into its rows.
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <functional>

// One FLD line of a conversion-parameter file; only FldNm and FldCom are used, FldType stays empty.
struct FiledInf_Inf {
    int FldByte = 0;
    QString FldType;
    QString FldP;
    int FldD = 0;
    QString FldC;
    QString FldS;
    QString FldNm;  // the column name
    QString FldCom; // the column comment
};

struct TColumnComment {
    QString Name;
    QString Comment;
};

// What a file gave. Names and comments are in upper case (ASCII letters), as the files are read.
struct TCommentFile {
    bool Opened = false;    // the file was read
    bool HasCreate = false; // a DDL line held "CREATE"
    bool Stopped = false;   // the reading ended at the CREATE TABLE line, as the check asked
    QString TableName;      // the table of the CREATE TABLE line
    QString TableComment;   // the table comment, as far as the file was read
    QList<TColumnComment> Comments; // in the order of the file
};

// Called at the CREATE TABLE line with its table's name and the table comment read so far: true
// goes on reading, false ends the reading there.
using TCreateTableCheck = std::function<bool(const QString &ArgTableName, const QString &ArgTableComment)>;

// One line of a DDL file, in upper case, taken apart: a column line ("name type -- comment") gives
// the name, the type text and the comment without blanks; a COMMENT ON COLUMN or TABLE line the
// name and the comment. True when the comment is the table's.
bool Conv(const QString &ArgSource, QString &ArgStr1, QString &ArgStr2, QString &ArgComment);
// One FLD line ("FLD 10,C,1,0,N,N,CODE,品目コード") taken apart.
void GetFiledInf(const QString &ArgStr, FiledInf_Inf &ArgFld);

// The table comment and the column comments of a DDL file: comments of the lines before the
// CREATE TABLE line give the table's, the column lines after it and its COMMENT ON lines the
// columns', up to the first CONSTRAINT line.
TCommentFile ReadDdlComments(const QString &ArgFNm, const TCreateTableCheck &ArgCheck = {});
// The TITLE line's table comment and the FLD lines' column comments of a conversion-parameter file.
TCommentFile ReadCnvPrmComments(const QString &ArgFNm);

// Each comment goes to the first row whose item name equals its name without regard to case.
void ApplyColumnComments(QList<TStructureRow> &ArgRows, const QList<TColumnComment> &ArgComments);
