// The column settings grid under the data grid, the decimal buttons and the buttons that only open
// other windows.
#include "browser/connstreditor.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "browser/dsipf.h"
#include "browser/helpwindow.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "copycompare/checkdb.h"
#include "copycompare/connectsides.h"
#include "copycompare/copydb.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// The connection list as the copy and compare windows take it: each entry and its string.
TConnectChoices connectChoices(const QComboBox *ArgCombo)
{
    TConnectChoices choices;
    for (int i = 0; i < ArgCombo->count(); ++i)
        choices.Items.append({ArgCombo->itemText(i), ArgCombo->itemData(i).toString()});
    choices.Entry = GetDSUn;
    choices.Edit = EditConnectString;
    return choices;
}

// The type name the "型" row shows for a field: one stable name per kind of field.
QString fieldClassName(TFieldType type)
{
    switch (type) {
    case ftString: case ftFixedChar: case ftGuid: return QStringLiteral("TStringField");
    case ftWideString: case ftFixedWideChar: return QStringLiteral("TWideStringField");
    case ftSmallint: return QStringLiteral("TSmallintField");
    case ftInteger: return QStringLiteral("TIntegerField");
    case ftWord: return QStringLiteral("TWordField");
    case ftAutoInc: return QStringLiteral("TAutoIncField");
    case ftLargeint: return QStringLiteral("TLargeintField");
    case ftBoolean: return QStringLiteral("TBooleanField");
    case ftFloat: return QStringLiteral("TFloatField");
    case ftCurrency: return QStringLiteral("TCurrencyField");
    case ftBCD: return QStringLiteral("TBCDField");
    case ftFMTBcd: return QStringLiteral("TFMTBCDField");
    case ftDate: return QStringLiteral("TDateField");
    case ftTime: return QStringLiteral("TTimeField");
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return QStringLiteral("TDateTimeField");
    case ftBytes: return QStringLiteral("TBytesField");
    case ftVarBytes: return QStringLiteral("TVarBytesField");
    case ftMemo: case ftOraClob: return QStringLiteral("TMemoField");
    case ftWideMemo: return QStringLiteral("TWideMemoField");
    case ftBlob: case ftOraBlob: case ftGraphic: case ftTypedBinary: return QStringLiteral("TBlobField");
    default: return QStringLiteral("TField");
    }
}

// The integer of a text after cleaning, 0 when it is none.
qint64 cleanInteger(const QString &text)
{
    bool ok = false;
    const qint64 n = Zu_DelDustNumeric(text).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

void TFormMain::SpeedButtonGetSimpleInfClick()
{
    // Data作成 is disabled first. Once the scope guard below exists, every exit, an exception
    // included, shows EditGrid1 again and re-enables the button. The early return for a closed
    // table comes before the guard, so the button stays disabled on that path.
    SpeedButtonDMake->setEnabled(false);
    DbDataset *dataset = BoundDataset();
    if (!dataset || !dataset->active()) {
        QMessageBox::critical(this, QString(), QStringLiteral("表がオープンされていないと実行できません"));
        return;
    }
    EditGrid1->hide();
    auto restore = qScopeGuard([&] {
        EditGrid1->show();
        SpeedButtonDMake->setEnabled(true);
    });
    // Field i goes to column i + 1 and column 0 holds no field, so a table of 5 fields gives 6
    // columns.
    EditGrid1->SetColCount(dataset->fieldCount() + 1);
    // The field labels also refill FormMemo's item combo when that form exists; without it only
    // the grid is filled.
    QComboBox *names = FormMemo ? FormMemo->ComboBoxItem1 : nullptr;
    if (names)
        names->clear();
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        const DbField &field = dataset->field(i);
        EditGrid1->SetCells(i + 1, CnsGyoFID, field.displayLabel());
        EditGrid1->SetCells(i + 1, CnsGyoKata, fieldClassName(field.dataType()));
        // These three rows are blanked so values left from an earlier table do not stay beside the
        // new fields.
        for (int row : {CnsGyoFV, CnsGyoAdd, CnsGyoStr})
            EditGrid1->SetCells(i + 1, row, QString());
        EditGrid1->SetCells(i + 1, CnsGyoDispW, QString::number(field.displayWidth()));
        // Seven pixels a character, but never narrower than the name and the type name, which this
        // font draws wider.
        const QFontMetrics metrics(EditGrid1->font());
        const int texts = std::max(metrics.horizontalAdvance(field.displayLabel()),
                                   metrics.horizontalAdvance(fieldClassName(field.dataType())));
        // Example: a display width of 10 gives 70 pixels. If the label or type name measures 85
        // pixels, the wider 85 + 10 = 95 is used instead.
        EditGrid1->SetColWidths(i + 1, std::max(field.displayWidth() * 7, texts + 10));
        if (names) {
            names->setEditText(field.displayLabel());
            Zu_AddCombo(names, field.displayLabel());
        }
    }
}

void TFormMain::SpeedButtonDMakeClick()
{
    // An empty or unparsable first number counts as 1, and the end is raised to at least the
    // first. First "" with end "0" gives 1..1; first 3 with end 10 gives 3..10.
    ComDMakeFirst = cleanInteger(EditFirst->text());
    if (ComDMakeFirst == 0)
        ComDMakeFirst = 1;
    ComDMakeEnd = std::max(cleanInteger(EditEnd->text()), ComDMakeFirst);
    // Only the range and the target dataset are stored here; this method makes no rows.
    ComDMakeTarget = BoundDataset();
}

void TFormMain::SpeedButton4Click()
{
    DbDataset *dataset = BoundDataset();
    if (!dataset || !dataset->active())
        return;
    // The loop stops at the fewer of the fields and the grid's field columns, so a grid left
    // narrower than the table is not read past its end.
    for (int i = 0; i < dataset->fieldCount() && i + 1 < EditGrid1->ColCount(); ++i) {
        DbField &field = dataset->field(i);
        // A label changes only where the grid's FID row still shows the field's current label.
        // Columns from another table, or already renamed, are skipped.
        if (field.displayLabel() == EditGrid1->Cells(i + 1, CnsGyoFID))
            field.setDisplayLabel(EditGrid1->Cells(i + 1, CnsGyoComm));
    }
    // The model reloads so the data grid headers show the new labels.
    DataSource1->reload();
}

void TFormMain::SpeedButtonDBCopyClick()
{
    DbDataset *dataset = BoundDataset();
    // An empty dataset has no current row to copy.
    if (!dataset || !dataset->active() || dataset->isEmpty())
        return;
    for (int i = 0; i < dataset->fieldCount() && i + 1 < EditGrid1->ColCount(); ++i)
        EditGrid1->SetCells(i + 1, CnsGyoFV, dataset->field(i).editText());
}

void TFormMain::EditGrid1DblClick()
{
    // A double click goes through the key handler with the focused cell.
    EditGrid1KeyDown(EditGrid1->Col(), EditGrid1->Row());
}

void TFormMain::EditGrid1KeyDown(int ArgCol, int ArgRow)
{
    DbDataset *dataset = BoundDataset();
    const int column = ArgCol - 1;
    // A focused column beyond the current fields has no field to widen.
    if (ArgRow != CnsGyoDispW || !dataset || !dataset->active() || column < 0 || column >= dataset->fieldCount())
        return;
    bool ok = false;
    // Text that is not an integer sets width 1; "12 " trims to 12, "abc" gives 1.
    const int width = EditGrid1->Cells(ArgCol, CnsGyoDispW).trimmed().toInt(&ok);
    dataset->field(column).setDisplayWidth(ok ? width : 1);
    // The changed width reaches DBGrid1 through the model.
    DataSource1->applyDisplayWidths(DBGrid1);
}

void TFormMain::SpBtnDecimalsClick(TSpBtn2 *Sender)
{
    // SpBtnDecimals switches CurrencyDecimals between 2 when down and 0 when up. Any other sender,
    // here SpBtnDecimals2, switches between 6 and 4.
    if (Sender == SpBtnDecimals)
        FormatSettings.CurrencyDecimals = Sender->Down() ? 2 : 0;
    else
        FormatSettings.CurrencyDecimals = Sender->Down() ? 6 : 4;
    DataSource1->applyDisplayFormats();
}

void TFormMain::SpeedButton1Click()
{
    if (!FormDispFormat)
        return;
    // The connection lasts only while the modal dialog runs, so each Written re-applies the grid
    // formats during the dialog and never afterwards.
    const QMetaObject::Connection written = connect(FormDispFormat, &TFormDispFormat::Written, DataSource1,
                                                    &TDataGridModel::applyDisplayFormats);
    ShowModalHidden(FormDispFormat);
    disconnect(written);
}

void TFormMain::SpeedButton2Click()
{
    try {
        // Reading the table names exercises the connection before its version becomes the caption.
        // A DbError from either call is shown instead, and the caption stays as it was.
        DMInput->ADOConnection1.getTableNames(true);
        SpeedButton2->setText(DMInput->ADOConnection1.version());
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
}

void TFormMain::ButtonDBCopyClick()
{
    // The choices are passed only when the window exists; ShowModalHidden is called either way.
    if (FormCopyDB)
        FormCopyDB->SetChoices(connectChoices(ComboConnect));
    ShowModalHidden(FormCopyDB, ButtonDBCopy);
}

void TFormMain::ButtonDBCheckClick()
{
    if (FormCheckDB)
        FormCheckDB->SetChoices(connectChoices(ComboConnect));
    ShowModalHidden(FormCheckDB, ButtonDBCheck);
}

void TFormMain::Contents1Click()
{
    ShowHelpWindow(this, QCoreApplication::applicationDirPath() + QStringLiteral("/help/Ledgrin.html"));
}

void TFormMain::N6Click(int ArgNo)
{
    // The menu's icon entries pass a zero-based number.
    IConChange(ArgNo);
}
