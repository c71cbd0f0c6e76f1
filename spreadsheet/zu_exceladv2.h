#pragma once
// The workbook writer: one workbook at a time, filled sheet by sheet and cell by cell, kept in
// memory and written as an Excel workbook (.xlsx) when it is saved.
//
// Calling order: set Zue_FileName; Zue_Open; Zue_BookCreate; for each sheet Zue_ChangeOrMakeSheet
// (page 0, 1, 2, ...) and the writing routines, which act on the current sheet; Zue_ChangeSheet to
// return to an earlier sheet; Zue_BookSave; Zue_Close. Rows and columns count from 0 (row 0,
// column 0 is A1); rectangles are inclusive and are cut to the sheet's limits.
#include "spreadsheet/zue_workbook.h"

#include <QString>
#include <QVariant>
#include <memory>

class QObject;

// Line value: the line style in bits 24-31 (0 none, 1 thin solid, 2-13 Excel's further border
// styles), a colour index in bits 0-7 (not used: lines take the automatic colour).
constexpr int lsNormal = 1 << 24;
// Horizontal alignment values: 20 standard, 21 left, 22 centred, 23 right.
constexpr int phCenter = 22;

// The writer instance, from Zue_Open to Zue_Close.
extern std::unique_ptr<ZueWorkBook> Zue_WorkBook;
// Full path of the workbook file, set before Zue_BookCreate. Zue_BookCreate gives it the extension
// ".xlsx" (replacing ".xls", Zue_XlsxFileName), so afterwards it names the file that Zue_BookSave
// writes. Zue_BookSave does not replace a file marked read-only (Zu_FileReadOnly).
extern QString Zue_FileName;
// True between Zue_BookCreate and Zue_BookSave or Zue_Close.
extern bool Zue_OpenFlg;
// Default font of new books, when not empty; default font size in points, when not 0.
extern QString Zue_DefFontName;
extern double Zue_DefFontSize;

// Creates the writer instance (dropping an earlier one); no book is open. The unit owns the
// instance until Zue_Close; AOwner is the window on whose behalf it works.
void Zue_Open(QObject *AOwner);
// The file a book for ArgFileName is written to: the workbook is written as .xlsx, and a name meant
// for the old format gets the new extension.
QString Zue_XlsxFileName(const QString &ArgFileName);
// Starts a new book of one sheet for Zue_FileName, with the default font when set.
void Zue_BookCreate();

// Selects sheet ArgPage and renames it when the book has that many sheets, else adds a new last
// sheet with that name. False when ArgPage < 0 or no book is open.
bool Zue_ChangeOrMakeSheet(int ArgPage, const QString &ArgSheetName);
// Selects the first sheet named ArgSheet (as it was asked for or as the file carries it); false,
// leaving the current sheet, when there is none.
bool Zue_ChangeSheet(const QString &ArgSheet);
// Renames the current sheet. Names are made valid for Excel (at most 31 characters, none of
// []:*?/\, unique in the book without regard to case). False when no book is open.
bool Zue_SetSheetName(const QString &ArgSheet);
// Adds a sheet at the end, selects it and names it. False when no book is open.
bool Zue_MakeSheet(const QString &ArgSheet);
// The name the file carries for the current sheet (the valid, unique form of the name asked for);
// empty when no book is open.
QString Zue_SheetName();

// Writes a value into a cell of the current sheet, keeping its type: texts stay texts (also those
// beginning with "="), integers and floating-point numbers become numbers, dates and times date
// values, booleans booleans, a null or empty value an empty cell. Integers beyond 2^53 and numbers
// that are not finite, which a workbook cannot hold as numbers, and dates before 1900 are written
// as texts; texts are cut to Excel's 32767 characters. False when no book is open or the cell lies
// outside the sheet.
bool Zue_SetCellsValue(int ArgRow, int ArgCol, const QVariant &ArgValue);
// Writes a formula (with or without its leading "=") into a cell of the current sheet.
bool Zue_SetCellsFormula(int ArgRow, int ArgCol, const QString &ArgFormula);
// Writes a link to cell A1 of the sheet named ArgSheet, showing ArgCaption:
// =HYPERLINK("#'sheet'!A1","caption"), with the sheet's name as the file carries it and both texts
// quoted, so that no name can change the formula.
bool Zue_SetCellsLink(int ArgRow, int ArgCol, const QString &ArgSheet, const QString &ArgCaption);

// Sets the column's width in characters, clamped to 1..50.
void Zue_SetColumnWidth(int ArgCol, int ArgMojiSu);
// Sets the number format of every cell of the rectangle ("" is the general format).
void Zue_SetFormat(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, const QString &ArgFormat);
// Draws ArgLine on all four edges of every cell of the rectangle.
void Zue_SetLineX(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, int ArgLine);
// Sets the horizontal alignment of every cell of the rectangle; values other than 20-23 are ignored.
void Zue_SetAlignment(int ArgStRow, int ArgStCol, int ArgEndRow, int ArgEndCol, int ArgMode);
// Sets the current sheet's print margins, in millimetres.
void Zue_SetSetMargin(int ArgLeft, int ArgRight, int ArgTop, int ArgBottom);
// Sets the current sheet's page header or footer: texts with Excel's header and footer codes
// (&P page, &N pages, &A sheet, &D date, &T time, &"font", &8 size, ...), fitted together into the
// file format's 255 characters.
void Zue_SheetHeader(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight);
void Zue_SheetFooter(const QString &ArgLeft, const QString &ArgCenter, const QString &ArgRight);

// For books of very many sheets, after Zue_BookCreate: from now on each sheet finished with
// Zue_SheetDone goes to the file at once and lets go of its memory.
void Zue_WriteSheetsAsDone();
// The current sheet is finished: after Zue_WriteSheetsAsDone it is written now and takes no more
// changes (writing to it gives false), and the sheets before it can no longer be renamed; otherwise
// nothing happens. False, with the reason in Zue_LastError(), when the sheet cannot be written.
bool Zue_SheetDone();
// Writes the open book to Zue_FileName and closes it. False, with the reason in Zue_LastError(), when
// no book is open or the file cannot be written; an existing file of that name is then left as it was.
bool Zue_BookSave();
// The message of the last failed save, "" after a successful one.
const QString &Zue_LastError();
// Drops a book that is still open without writing it, then frees the writer instance.
void Zue_Close();
