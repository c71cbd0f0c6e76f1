// Opening a table or a query into the data grid, closing, counting, writing rows, searching,
// running a statement and the recent-table buttons.
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "browser/ledgrin.h"
#include "browser/statementpage.h"
#include "browser/tablename.h"
#include "common/zu_com09.h"
#include "common/commatext.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"
#include "workbench/memotext.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTime>
#include <QToolButton>

namespace {

// The row limit of "EditKensu": 10 when it is not an integer.
qint64 rowLimit(const QLineEdit *edit)
{
    bool ok = false;
    const qint64 n = edit->text().trimmed().toLongLong(&ok);
    // Trimmed text such as " 250 " gives 250; blank or non-numeric text such as "abc" gives the
    // fallback 10.
    return ok ? n : 10;
}

// The workbench editor's lines, or an empty list when there is no workbench; callers treat an
// empty list as nothing to run.
QStringList statementLines()
{
    return FormMemo ? EditorLines(FormMemo->RichEdit1) : QStringList();
}

} // namespace

// Returns the data set last passed to BindGrid, which is null until the first bind.
DbDataset *TFormMain::BoundDataset() const
{
    return ComBound;
}

void TFormMain::BindGrid(DbDataset *ArgDataset)
{
    // ComBound and the grid's data source must name the same data set: the write, delete, count
    // and search handlers check ComBound to learn whether the table or the query is on show.
    ComBound = ArgDataset;
    DataSource1->setDataset(ArgDataset);
}

void TFormMain::ShowWorkbench(bool ArgCopySelectors)
{
    // Without a workbench nothing is shown and the caller reads an empty editor.
    if (!FormMemo)
        return;
    if (ArgCopySelectors) {
        for (TKComboBox *target : {FormMemo->KComboBoxTblNames1, FormMemo->KComboBoxTblNames2}) {
            // Each selector is cleared first, so repeated calls do not pile up duplicate entries.
            target->clear();
            for (int i = 0; i < KComboBoxTblNames->count(); ++i)
                target->addItem(KComboBoxTblNames->itemText(i));
            target->SetItemIndex(KComboBoxTblNames->currentIndex());
        }
    }
    // The row-limit choice is handed over before the modal showing so the workbench starts with
    // the main window's values.
    FormMemo->RowLimitOn = CheckBoxKensu->isChecked();
    FormMemo->RowLimitText = EditKensu->text();
    ShowModalHidden(FormMemo);
}

// The chosen entry's name is taken whole (blanks, commas and dots are part of it); a typed text
// that differs stands instead and is matched to the listed names.
QString TFormMain::TableNameForOpen() const
{
    QString name = KComboBoxTblNames->GetText2A();
    const QString typed = TypedTableName(KComboBoxTblNames->Text());
    // With "A B" chosen and "A B" typed, the chosen name stays; with "X" typed, "X" replaces it.
    if (!typed.isEmpty() && typed != name)
        name = typed;
    // An empty result tells ButtonOpenClick to leave the table closed.
    if (name.isEmpty())
        return {};
    return SelectorTableSql(KComboBoxTblNames, name, !CheckBoxCkKanji->isChecked(), DMInput->ADOConnection1.kind());
}

void TFormMain::ButtonOpenClick(QWidget *Sender)
{
    // The sender is hidden during the open, so a click that arrives through processEvents returns
    // here instead of starting a second open.
    if (!Sender->isVisible())
        return;
    ComSwtColWidth = false;
    Sender->hide();
    // Pending events run while the open is under way: nothing may close or reopen the data set then.
    const TBusy busy(this);
    QCoreApplication::processEvents();
    // Runs on every exit, including the early returns and the catch: it shows the button again,
    // stops the timer that would hide the window, and shows the window.
    auto restore = qScopeGuard([&] {
        Sender->show();
        Timer1.stop();
        show();
    });

    Zu_ErrMsg(QString(), StatusBar1, 0);
    // ButtonSEdit always opens in query mode.
    if (Sender == ButtonSEdit)
        CheckBoxQuery->setChecked(true);
    DataSource1->setReadOnly(CheckBoxReadOnly->isChecked());
    // Closing first also disables the count button and clears the old count.
    DBClose();

    // What failed, for the report: the statement of query mode, the table of table mode.
    QString what = QStringLiteral("SQL文を実行できませんでした。");
    QString sql;
    try {
        if (CheckBoxQuery->isChecked()) {
            ComWrkTName = KComboBoxTblNames->GetText2A();
            // Cleared so that an "ERROR" left over from an earlier workbench run cannot cancel
            // this open.
            GVemraComWrk_StrRet1.clear();
            if (Sender == ButtonSEdit)
                ShowWorkbench(true);
            else if (FormMemo && FormMemo->RichEdit1->toPlainText().isEmpty())
                ShowWorkbench(false);
            if (GVemraComWrk_StrRet1 == QLatin1String("ERROR"))
                return;
            const TStatementPage page = BuildStatement(statementLines(), CheckBoxSaveColSize->isChecked());
            // Widths saved in the page are kept for the column loop after the open.
            if (page.ColWidths) {
                ComSwtColWidth = true;
                ComWrkColW = *page.ColWidths;
            }
            // An empty statement ends the open quietly; the guard restores the window.
            if (page.Sql.isEmpty())
                return;
            // Writing and deleting act on the table only, so both are off while a query is shown.
            Button8->setEnabled(false);
            Button9->setEnabled(false);
            // If the open takes long enough for the timer to fire, Timer1Timer hides the window
            // until the guard or the failure report shows it again.
            Timer1.start();
            BindGrid(ADOQuery1.get());
            ADOQuery1->setConnection(&DMInput->ADOConnection1);
            ADOQuery1->setSql(page.Sql);
            // The limit is 0 when the box is unchecked, otherwise e.g. "50" gives 50.
            ADOQuery1->setMaxRecords(CheckBoxKensu->isChecked() ? rowLimit(EditKensu) : 0);
            // Kept for the failure report; in table mode it stays empty, so the report shows no
            // statement.
            sql = page.Sql;
            ADOQuery1->open();
        } else {
            BindGrid(ADOTable1.get());
            const QString name = TableNameForOpen();
            what = QStringLiteral("表を開けませんでした(") + name + QStringLiteral(")。");
            // An empty name leaves the table bound but closed; the write buttons are still
            // enabled.
            if (!name.isEmpty()) {
                ADOTable1->close();
                ADOTable1->setConnection(&DMInput->ADOConnection1);
                ADOTable1->setTableName(name);
                ADOTable1->setMaxRecords(CheckBoxKensu->isChecked() ? rowLimit(EditKensu) : 0);
                ADOTable1->open();
            }
            Button8->setEnabled(true);
            Button9->setEnabled(true);
        }
    } catch (const DbError &e) {
        ReportDbFailure(what, e, sql);
        return;
    }

    SpeedButtonKensu->setEnabled(true);
    if (ComBound && ComBound->active()) {
        for (int i = 0; i < ComBound->fieldCount(); ++i) {
            DbField &field = ComBound->field(i);
            // A saved width of 30 is first applied and then, being over 20, cut to 15; a width of
            // 12 stays; columns beyond the saved list keep their own width.
            if (ComSwtColWidth && i < static_cast<int>(ComWrkColW.size()) && ComWrkColW[static_cast<size_t>(i)] > 0)
                field.setDisplayWidth(ComWrkColW[static_cast<size_t>(i)]);
            if (field.displayWidth() > 20)
                field.setDisplayWidth(15);
        }
        DataSource1->applyDisplayWidths(DBGrid1);
        if (CheckBoxIAuto->isChecked())
            SpeedButtonGetSimpleInfClick();
    }
    // The combo's text goes to the recent buttons after any open that did not fail, in query mode
    // too.
    UpdateRecentTables(KComboBoxTblNames->Text());
    if (ComBound && ComBound->active())
        DBGrid1->setFocus();
}

void TFormMain::UpdateRecentTables(const QString &ArgText)
{
    auto design = [](int n) { return QStringLiteral("ButtonMemo(&%1)").arg(n); };
    // k is the first button whose caption is still its design caption or already equals ArgText,
    // else 8; buttons 1 to k-1 then move down one place.
    int k = 8;
    for (int n = 1; n <= 8; ++n) {
        const QString caption = ButtonMemo[static_cast<size_t>(n - 1)]->text();
        if (caption == design(n) || caption == ArgText) {
            k = n;
            break;
        }
    }
    for (int n = k; n > 1; --n)
        ButtonMemo[static_cast<size_t>(n - 1)]->setText(ButtonMemo[static_cast<size_t>(n - 2)]->text());
    // With ArgText on button 3, button 3 takes button 2's caption, 2 takes 1's and 1 takes
    // ArgText, so no caption appears twice; with no match, button 8's caption is dropped.
    ButtonMemo[0]->setText(ArgText);
}

void TFormMain::ButtonMemo1Click(QPushButton *Sender)
{
    // Only switches to table mode and selects the name; the table is opened by a separate click.
    CheckBoxQuery->setChecked(false);
    const QString caption = Sender->text();
    for (int i = 0; i < KComboBoxTblNames->count(); ++i) {
        if (KComboBoxTblNames->RowColumns(i).value(0) == caption) {
            KComboBoxTblNames->SetItemIndex(i);
            return;
        }
    }
    // A caption no longer in the list becomes typed text, which TableNameForOpen then uses in
    // place of the selection.
    KComboBoxTblNames->SetItemIndex(-1);
    KComboBoxTblNames->SetText(caption);
}

void TFormMain::ButtonCloseClick()
{
    // Widths are written back into the statement only for a query when saving is on, capped at 15
    // the same way as on open so the saved line matches the grid.
    if (CheckBoxSaveColSize->isChecked() && CheckBoxQuery->isChecked() && ComBound && ComBound->active()) {
        QList<int> widths;
        for (int i = 0; i < ComBound->fieldCount(); ++i) {
            DbField &field = ComBound->field(i);
            if (field.displayWidth() > 20)
                field.setDisplayWidth(15);
            widths << field.displayWidth();
        }
        if (FormMemo)
            SetEditorLines(FormMemo->RichEdit1, ReplaceColumnWidthLine(statementLines(), widths));
    }
    DBClose();
    KComboBoxTblNames->setFocus();
}

void TFormMain::DBClose()
{
    SpeedButtonKensu->setEnabled(false);
    LabelKensu->clear();
    // Both data sets close whichever one is bound.
    ADOTable1->close();
    ADOQuery1->close();
}

void TFormMain::SpeedButtonKensuClick()
{
    if (!ComBound || !ComBound->active())
        return;
    // Counting pulls every remaining row: the rest of the window waits until it is done.
    const TBusy busy(this);
    try {
        // The callback keeps the window painting between fetched rows and returns true each time;
        // when fetchAll reports not done, the count label stays empty.
        const bool done = ComBound->fetchAll([](qint64) {
            QCoreApplication::processEvents();
            return true;
        });
        if (done)
            LabelKensu->setText(QString::number(ComBound->recordCount()));
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
}

// Both act on the table only; a refusal reaches ADOTable1PostError through the grid's model.
void TFormMain::Button8Click()
{
    // Only a table row that is being edited or inserted is posted.
    if (ComBound == ADOTable1.get() && (ADOTable1->state() == DbDataset::dsEdit || ADOTable1->state() == DbDataset::dsInsert))
        DataSource1->post();
}

void TFormMain::Button9Click()
{
    if (ComBound == ADOTable1.get() && ADOTable1->active() && !ADOTable1->isEmpty())
        DataSource1->deleteRecord();
}

void TFormMain::DataSource1StateChange()
{
    // The state's value indexes the four names, so this relies on states 0 to 3 in this order; the
    // label always shows the table's state, even while a query is bound.
    static const char *const names[] = {"CLOSE", "Browse", "Edit", "Insert"};
    Label_Status->setText(QString::fromLatin1(names[ADOTable1->state()]));
}

void TFormMain::DataSource1DataChange()
{
    Label_OnDataChange->setText(QStringLiteral("変更時刻 ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

void TFormMain::ADOTable1PostError(const QString &ArgMessage)
{
    Label_OnDataChange->setText(QStringLiteral("Error Time ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    QMessageBox::critical(this, QString(), ArgMessage);
}

void TFormMain::CheckBoxQueryClick()
{
    // Switching between table and query mode closes whatever is open.
    DBClose();
}

void TFormMain::SpeedButtonExecClick()
{
    CheckBoxQuery->setChecked(true);
    ComWrkTName = KComboBoxTblNames->GetText2A();
    GVemraComWrk_StrRet1.clear();
    // The workbench is always shown; its text is run as statements, not opened into the grid.
    ShowWorkbench(true);
    const QStringList lines = statementLines();
    if (GVemraComWrk_StrRet1 == QLatin1String("ERROR") || lines.isEmpty())
        return;
    // The query is closed and bound before running, so the grid no longer shows an earlier result.
    ADOQuery1->close();
    BindGrid(ADOQuery1.get());
    Zu_ErrMsg(QString(), StatusBar1, 0);
    const QString sql = ExecStatement(lines);
    try {
        ADOQuery1->setConnection(&DMInput->ADOConnection1);
        ADOQuery1->setSql(sql);
        // The page is the user's own text: several statements in it run one after the other.
        ADOQuery1->setSeveralStatements(true);
        // Resets the flag on every exit, including a thrown DbError, so later opens run a single
        // statement.
        const auto oneAgain = qScopeGuard([&] { ADOQuery1->setSeveralStatements(false); });
        const qint64 rows = ADOQuery1->execSql();
        // A negative count gives the plain message; 3 gives the message with 3 rows processed.
        Zu_GuidMsg(rows < 0 ? QStringLiteral("SQL実行完了")
                            : QStringLiteral("SQL実行完了: %1件の行が処理されました").arg(rows),
                   StatusBar1);
    } catch (const DbError &e) {
        Zu_GuidMsg(QString(), StatusBar1);
        ReportDbFailure(QStringLiteral("SQL文を実行できませんでした。"), e, sql);
    }
}

void TFormMain::ReportDbFailure(const QString &ArgWhat, const DbError &ArgError, const QString &ArgSql)
{
    // The box shows over the window: the timer that hides the window during an open must not fire
    // while the box waits.
    Timer1.stop();
    show();
    Zu_ErrMsg(QStringLiteral("*E:") + ArgWhat, StatusBar1, 0);
    QString text = QStringLiteral("*E:") + ArgWhat + QStringLiteral("\n\nデータベースからのメッセージ:\n")
        + ArgError.message();
    // The statement part is added only when the statement is not blank.
    if (!ArgSql.trimmed().isEmpty())
        text += QStringLiteral("\n\n実行したSQL文:\n") + ArgSql.trimmed();
    QMessageBox::critical(this, QStringLiteral("エラー"), text);
}

void TFormMain::SpeedButtonTodayClick(QWidget *Sender)
{
    // Lists the user's objects from the Oracle USER_OBJECTS view, leaving out names that begin
    // with BIN$.
    QStringList lines = {QStringLiteral("SELECT OBJECT_NAME,SUBOBJECT_NAME,OBJECT_ID,DATA_OBJECT_ID,OBJECT_TYPE,CREATED"),
                         QStringLiteral(",LAST_DDL_TIME,TIMESTAMP,STATUS,TEMPORARY,GENERATED"),
                         QStringLiteral(",SECONDARY"), QStringLiteral(" FROM USER_OBJECTS"),
                         QStringLiteral(" WHERE OBJECT_NAME NOT LIKE 'BIN$%' ")};
    if (Sender == SpeedButtonToday)
        lines << QStringLiteral(" AND TRUNC( SYSDATE ) < CREATED");
    lines << QStringLiteral(" ORDER BY OBJECT_NAME");
    if (FormMemo)
        SetEditorLines(FormMemo->RichEdit1, lines);
    CheckBoxQuery->setChecked(true);
    // With ButtonOpen as sender and the editor filled, the open runs the statement without showing
    // the workbench.
    ButtonOpenClick(ButtonOpen);
}

void TFormMain::FindDialog1Find()
{
    DbDataset *dataset = BoundDataset();
    if (!dataset || !dataset->active())
        return;
    // At the beginning the search starts with the first row, unless that row is the last hit.
    if (dataset->bof() && dataset->currentRow() != ComFoundRow)
        ComFindNext = false;
    const QString text = FindDialog1->FindText();
    // The search column is the grid's current column, -1 when no cell is current.
    const int column = DBGrid1->currentIndex().column();
    if (column < 0) {
        QMessageBox::warning(this, QString(), QStringLiteral("検索列を指定して下さい"));
        return;
    }
    // Searching walks the rows with the window painted but every action held back.
    const TBusy busy(this);
    bool found = false;
    try {
        // A repeated search moves past the last hit; a fresh one starts at the first row.
        if (ComFindNext)
            dataset->next();
        else
            dataset->first();
        for (qint64 n = 0; !dataset->eof(); ++n) {
            const QString cell = dataset->field(column).editText();
            if (FindDialog1->MatchCase() ? Zu_Pos(cell, text, 1) > 0 : Zu_PosUp(cell, text, 1) > 0) {
                found = true;
                break;
            }
            dataset->next();
            // n counts the rows tested, so events are handled after the 1000th, 2000th and so on.
            if (n % 1000 == 999)
                QCoreApplication::processEvents();
        }
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
        return;
    }
    // The hit's row, or -1, is what the start-of-search check compares against next time.
    ComFoundRow = found ? dataset->currentRow() : -1;
    if (found) {
        DBGrid1->setCurrentIndex(DataSource1->index(static_cast<int>(dataset->currentRow()), column));
        ComFindNext = true;
    } else {
        QMessageBox::critical(this, QString(), QStringLiteral("見つかりません(") + text + QStringLiteral(")"));
    }
}

void TFormMain::Timer1Timer()
{
    // Stops itself so the window is hidden once per start.
    Timer1.stop();
    hide();
}
