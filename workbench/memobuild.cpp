// The workbench's statement builders: the column lists and key caches of the two sides,
// "SELECT文作成(&S)" on both sides and "INS作成".
#include "catalog/statementbuilder.h"
#include "catalog/tablestructure.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"
#include "workbench/memotext.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

// These hold the table name and the comma-joined key columns last loaded for side A (T1) and side
// B (T2).
QString GComWrkT1Name;
QString GComWrkT1IndexName;
QString GComWrkT2Name;
QString GComWrkT2IndexName;

TFormMemo::TBuilderSide TFormMemo::BuilderSide(bool ArgSideB)
{
    if (ArgSideB)
        return {KComboBoxTblNames2, ComboBoxItem2, GComWrkT2Name, GComWrkT2IndexName, FT2Types, FT2Connection};
    return {KComboBoxTblNames1, ComboBoxItem1, GComWrkT1Name, GComWrkT1IndexName, FT1Types, FT1Connection};
}

// Fills ArgComboBox with the column names and ArgTypes with their types in the same order, so
// index i of both describes one column. It returns the key columns joined by commas, quoted as the
// double-quote box says. Without a table name or DMInput, nothing is cleared and the result is
// empty.
QString TFormMemo::GetColumn(const QString &ArgFID, QComboBox *ArgComboBox, QStringList *ArgTypes)
{
    if (ArgFID.isEmpty() || !DMInput)
        return {};
    const DbKind kind = DMInput->ADOConnection1.kind();
    const TTableStructure structure = ReadTableStructure(DMInput->ADOConnection1, ArgFID, 1);
    ArgComboBox->clear();
    ArgTypes->clear();
    for (const TStructureRow &row : structure.Rows) {
        ArgComboBox->addItem(row[CnsRetuItemName]);
        *ArgTypes << row[CnsRetuKata];
    }
    QStringList keys;
    for (const QString &key : ReadTableIndexes(DMInput->ADOConnection1, ArgFID).KeyColumns)
        keys << AddQuote(key, CheckBoxDoubleQuote->isChecked(), kind);
    return keys.join(QLatin1Char(','));
}

void TFormMemo::KComboBoxTblNames1Change(bool ArgSideB)
{
    TBuilderSide side = BuilderSide(ArgSideB);
    const QString table = side.Selector->GetText2A();
    // A table of the same name on another connection is another table.
    const QString connection = DMInput ? DMInput->ADOConnection1.connectionString() : QString();
    // Only a change of table or connection reloads the columns, so repeated builds on one table
    // keep the list as it stands.
    if (table == side.TableName && connection == side.Connection)
        return;
    side.IndexName = GetColumn(table, side.Columns, &side.Types);
    side.TableName = table;
    side.Connection = connection;
}

void TFormMemo::BitBtnMkSelClick(QPushButton *Sender)
{
    const bool sideB = Sender == BitBtnMakeSql2;
    // The side is synced with its selector first, so the build uses the table chosen now.
    KComboBoxTblNames1Change(sideB);
    const TBuilderSide side = BuilderSide(sideB);
    const QString table = side.TableName;
    if (table.isEmpty() || !DMInput)
        return;
    const DbKind kind = DMInput->ADOConnection1.kind();
    QStringList columns;
    for (int i = 0; i < side.Columns->count(); ++i)
        columns << AddQuote(side.Columns->itemText(i), CheckBoxDoubleQuote->isChecked(), kind);

    QString sql;
    // Only BitBtnMakeSql2 picks side B, so "INS作成" builds from side A.
    if (Sender == BitBtnMkIns) {
        sql = CheckBoxExcelIns->isChecked() ? BuildInsertFormula(table, columns, side.Types)
                                            : BuildInsertSql(table, columns);
    } else {
        QString limit;
        // The limit keeps what Zu_DelDustNumeric leaves of RowLimitText and falls back to 100 when
        // that is empty. With the limit off, it stays empty.
        if (RowLimitOn) {
            limit = Zu_DelDustNumeric(RowLimitText);
            if (limit.isEmpty())
                limit = QStringLiteral("100");
        }
        sql = BuildSelectSql(table, columns, side.IndexName, limit, kind);
        // Side B's SELECT goes to its own page, which is shown in place of the grid, and it is not
        // arranged.
        if (sideB) {
            SetEditorLines(Memo1B, sql.split(QStringLiteral("\r\n")));
            ShowResultGrid(false);
            BitBtnMakeSql2->setFocus();
            return;
        }
    }
    SetEditorLines(RichEdit1, BreakLongSql(sql).split(QStringLiteral("\r\n")));
    // An Excel INS formula is left as built; every other result goes through the arrange step.
    if (!CheckBoxExcelIns->isChecked())
        SpeedButtonArrangeClick();
    RichEdit1->setFocus();
}
