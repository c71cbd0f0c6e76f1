// The table catalog: the table selector, its clipboard copy and the table-information hand-over.
#include "browser/ledgrin.h"
#include "browser/tablename.h"
#include "catalog/tablelist.h"
#include "catalog/tablestructure.h"
#include "common/zu_com09.h"
#include "common/commatext.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "dbaccess/inputd.h"
#include "dbaccess/zu_query.h"
#include "tableinfo/tblinf.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The chosen connection string as a selector shows it.
QString selectorText(const TKComboBox *combo)
{
    // With a row chosen, that row's GetText2B; otherwise the typed text.
    return combo->currentIndex() >= 0 ? combo->GetText2B() : combo->Text();
}

// Table selector entries: the name, and the comment or kind when there is one.
QString tableEntry(const QString &name, const QString &second)
{
    // Name "EMP" with comment "Employees" gives the two fields joined by a comma; an empty second
    // gives the name field alone.
    return second.isEmpty() ? CommaTextField(name) : CommaTextField(name) + QLatin1Char(',') + CommaTextField(second);
}

} // namespace

bool TFormMain::GetTableNames(TKComboBox *ArgConnectCombo, TKComboBox *ArgTablesCombo, DbConnection *ArgADOConnection)
{
    // Cleared first, so after a failure the selector stays empty.
    ArgTablesCombo->clear();
    const QString text = selectorText(ArgConnectCombo);
    auto has = [&](const char *word) { return text.contains(QLatin1String(word), Qt::CaseInsensitive); };
    const QString listSql = TableListStatement(ArgADOConnection->kind()).Sql;
    // True when this database kind lists its tables with a statement.
    const bool bySql = !listSql.isEmpty();
    const TTableList list = ReadTableList(*ArgADOConnection, has("Source=Excel"));
    // With a list statement, the short failure is shown, and the detail with the statement only in
    // debug mode; otherwise the detail goes in an error box.
    if (!list.Failure.isEmpty()) {
        if (bySql) {
            if (GVemraComWrk_Debug_Mode > 0)
                Zu_MsgBoxOK(list.Detail + QStringLiteral("\r\n") + listSql);
            QMessageBox::information(this, QString(), list.Failure);
        } else {
            QMessageBox::critical(this, QString(), list.Detail);
        }
        return false;
    }
    // Excel sheet names are cleaned only when the list was not read by a statement.
    if (bySql || !has("Source=Excel")) {
        for (const TTableListEntry &entry : list.Entries) {
            ArgTablesCombo->addItem(tableEntry(entry.Name, entry.Second));
            if (!entry.Schema.isEmpty())
                ArgTablesCombo->setItemData(ArgTablesCombo->count() - 1, entry.Schema, CnsTableSchemaRole);
        }
    } else {
        for (const TTableListEntry &entry : list.Entries) {
            QString name = entry.Name;
            // "'Sheet1$Print_Area'" loses its quotes and is cut after the first dollar sign,
            // giving "Sheet1$"; a name empty after the quotes are removed is skipped.
            if (name.startsWith(QLatin1Char('\'')))
                name.remove(0, 1);
            if (name.endsWith(QLatin1Char('\'')))
                name.chop(1);
            if (name.isEmpty())
                continue;
            const int dollar = name.indexOf(QLatin1Char('$'));
            if (dollar >= 0)
                name.truncate(dollar + 1);
            ArgTablesCombo->SetText(name);
            Zu_AddCombo(ArgTablesCombo, CommaTextField(name));
        }
    }
    // The first row is chosen, or none when the list is empty.
    ArgTablesCombo->SetItemIndex(ArgTablesCombo->count() > 0 ? 0 : -1);
    return true;
}

void TFormMain::ButtonGetTblNMClick()
{
    // Without a connection, there is nothing to list.
    if (!DMInput->ADOConnection1.connected()) {
        QMessageBox::information(this, QString(), QStringLiteral("先にデータベースと接続して下さい"));
        return;
    }
    Zu_GuidMsg(QStringLiteral("表名取得中"), StatusBar1);
    const bool read = GetTableNames(ComboConnect, KComboBoxTblNames, &DMInput->ADOConnection1);
    Zu_GuidMsg(read ? QStringLiteral("表名取得完了: %1件").arg(KComboBoxTblNames->count()) : QString(), StatusBar1);
    if (!read)
        Zu_ErrMsg(QStringLiteral("*E:表名を取得できませんでした"), StatusBar1, 0);
}

void TFormMain::KComboBoxTblNamesCloseUp()
{
    // With this box ticked, a close-up only chooses the table and does not open it.
    if (CheckBoxComboNoOpen->isChecked())
        return;
    if (KComboBoxTblNames->currentIndex() >= 0)
        KComboBoxTblNames->SetText(KComboBoxTblNames->itemText(KComboBoxTblNames->currentIndex()));
    KComboBoxTblNamesKeyPress();
}

void TFormMain::KComboBoxTblNamesKeyPress()
{
    // Opening from the selector always opens in table mode.
    CheckBoxQuery->setChecked(false);
    const QString typed = KComboBoxTblNames->Text();
    // A name that is not listed stays in the selector for the open to use.
    const int row = SelectorTableRow(KComboBoxTblNames, TypedTableName(typed), DMInput->ADOConnection1.kind());
    KComboBoxTblNames->SetItemIndex(row);
    if (row < 0)
        KComboBoxTblNames->SetText(typed);
    ButtonOpenClick(KComboBoxTblNames);
}

void TFormMain::ButtonTToClipClick()
{
    const bool excel = ChosenConnectString().contains(QLatin1String("Source=Excel"), Qt::CaseInsensitive);
    QString text;
    for (int i = 0; i < KComboBoxTblNames->count(); ++i) {
        const QStringList columns = KComboBoxTblNames->RowColumns(i);
        QString name = columns.value(0);
        // On an Excel connection, "Sheet1$" is copied as "Sheet1"; a lone "$" is kept.
        if (excel && name.size() > 1 && name.endsWith(QLatin1Char('$')))
            name.chop(1);
        text += name;
        if (CheckBoxCopyOracle->isChecked())
            text += QLatin1Char('\t') + columns.value(1);
        // Every line, the last one included, ends in CR LF.
        text += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void TFormMain::InfoDisplayClick()
{
    // With nothing chosen or typed, only the debug label is cleared.
    if (KComboBoxTblNames->GetText2A().isEmpty() && KComboBoxTblNames->Text().isEmpty()) {
        LabelDebug->clear();
        return;
    }
    // Timer1 runs while the information window is open; the guard stops it and shows the grid
    // again, even on an exception.
    Timer1.start();
    auto restore = qScopeGuard([&] {
        EditGrid1->show();
        Timer1.stop();
    });
    try {
        // With no information window, ShowModalHidden only hides the main window and shows it
        // again.
        if (FormTblInf)
            FormTblInf->SetSourceSelector(KComboBoxTblNames);
        ShowModalHidden(FormTblInf, InfoDisplay);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QString(), QString::fromUtf8(e.what()));
    }
    // The names and comments come from the catalog itself, whatever the window's grid shows now.
    const QString table = KComboBoxTblNames->currentIndex() >= 0 ? KComboBoxTblNames->GetText2A() : KComboBoxTblNames->Text();
    const TTableStructure structure = ReadTableStructure(DMInput->ADOConnection1, table);
    Zu_GridClear(EditGrid1);
    EditGrid1->hide();
    // Column 0 holds the captions, so five names need six columns; a wider grid keeps its width.
    EditGrid1->SetColCount(std::max(EditGrid1->ColCount(), static_cast<int>(structure.Rows.size()) + 1));
    int col = 1;
    for (const TStructureRow &row : structure.Rows) {
        // The first empty name ends the fill; the rest of the grid stays cleared.
        if (row[CnsRetuItemName].isEmpty())
            break;
        EditGrid1->SetCells(col, CnsGyoFID, row[CnsRetuItemName]);
        EditGrid1->SetCells(col, CnsGyoComm, row[CnsRetuComment]);
        ++col;
    }
}

void TFormMain::N3Click()
{
    StatusBar1->showMessage(QStringLiteral("エリアス名なし"));
}
