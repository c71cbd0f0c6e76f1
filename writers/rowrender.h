#pragma once
// Rows of the open data set as INSERT and UPDATE statements, comma-separated text and
// tab-separated copies: each value rendered for the connected database kind, and the script
// files written in parts.
#include "dbaccess/db_kind.h"
#include "dbaccess/db_rowstore.h"
#include "dbaccess/zu_fieldtype.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <string_view>
#include <vector>

// How a field's values are written: quoted text, a date, a date and time, bare (numbers,
// booleans), or the kind's binary literal.
enum class RowValueForm { Text, Date, DateTime, Plain, Binary };
RowValueForm RowValueFormOf(TFieldType ArgType);

// The database kinds whose literals differ; an ODBC source of any other product is written as for
// SQL Server.
enum class RowDbKind { Oracle, SqlServer, Postgre, Access, Sqlite };
RowDbKind RowDbKindOf(DbKind ArgKind);

// The edit text of a stored value as the field shows it, in UTF-8. Most types show their stored
// bytes, which come back as they are; the texts of the others are made in ArgHold. A date or time
// keeps what the shown form would cut: "2001/02/03 04:05:09.5+09", "0044/03/15 BC", "infinity".
std::string_view RowEditText(TFieldType ArgType, const DbCell &ArgCell, std::string &ArgHold);

// One value as a literal for the database kind, from the field's edit text (UTF-8), appended to
// ArgOut. A database null and an empty date or number are "NULL"; an empty text is an empty
// literal. Dates take Oracle's TO_DATE form (TO_TIMESTAMP for the time of day on PostgreSQL), ISO
// texts on SQLite; a date that says more than that form holds is written whole (longer masks on
// Oracle, the ISO text elsewhere). Binary values (their stored bytes) take the kind's binary literal.
void RowAppendValueSql(std::string &ArgOut, TFieldType ArgType, std::string_view ArgText, bool ArgNull,
                       RowDbKind ArgKind);

// A column name in a statement: bare when the database reads it back unchanged, else in double quotes.
QString RowColumnSql(const QString &ArgName, RowDbKind ArgKind);
// A table name, each part of a schema-qualified one by the same rule.
QString RowTableSql(const QString &ArgName, RowDbKind ArgKind);

// The literals of one row, one after another in one buffer that is kept from row to row.
class RowLiterals {
public:
    void Clear();
    void Append(TFieldType ArgType, std::string_view ArgText, bool ArgNull, RowDbKind ArgKind);
    std::size_t Count() const { return FEnds.size(); }
    std::string_view operator[](std::size_t ArgIndex) const;
    bool IsNull(std::size_t ArgIndex) const;
    // The literals separated by ArgSep, appended to ArgOut.
    void AppendJoined(std::string &ArgOut, char ArgSep) const;

private:
    std::string FBytes;
    std::vector<std::size_t> FEnds;
};

// "INSERT INTO t ( a,b ) VALUES (1,'x');" over the columns; ArgSkipNull leaves out the NULL
// values. The head of a line that leaves nothing out is made once.
class RowInsertWriter {
public:
    RowInsertWriter(const QString &ArgTable, const QStringList &ArgColumns, bool ArgSkipNull);
    void AppendLine(std::string &ArgOut, const RowLiterals &ArgValues) const;

private:
    std::string FTable;
    std::vector<std::string> FColumns;
    bool FSkipNull;
    std::string FHead;
};

// "UPDATE t SET "a" = 1,"b" = 'x' WHERE "k" = 2;" with column ArgKey as the condition; the
// names are quoted as they stand. ArgKey must be a column's position.
class RowUpdateWriter {
public:
    RowUpdateWriter(const QString &ArgTable, const QStringList &ArgNames, int ArgKey);
    void AppendLine(std::string &ArgOut, const RowLiterals &ArgValues) const;

private:
    std::string FHead;
    std::vector<std::string> FNames; // quoted, each followed by " = "
    std::size_t FKey;
};

// The texts in double quotes (inner ones doubled), joined by ArgSep.
QString RowQuotedJoin(const QStringList &ArgTexts, const QString &ArgSep);

// The file of part ArgPart: the chosen name for part 1, with the part's number appended after it from part 2.
QString RowPartFileName(const QString &ArgFile, int ArgPart);
// Writes the text (UTF-8, lines ended by CR LF) in code page 932, replacing the file; a text that
// code page cannot hold is written as UTF-8 (no mark), and ArgUtf8 says so. False with the reason
// in ArgError when a write, the flush or the sync fails (an existing file then stays as it was).
bool RowSaveText(const QString &ArgFile, std::string_view ArgText, bool &ArgUtf8, QString &ArgError);

// A value for a workbook cell, kept in its type: numbers, dates, booleans or text; null stays null.
QVariant RowCellValue(TFieldType ArgType, const QString &ArgText, bool ArgNull);
