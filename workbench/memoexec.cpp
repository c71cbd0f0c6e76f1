// Running the statement page from the workbench: "EXEC実行(F5)", the abort button, the result grid
// and "Table To Clip".
#include "common/zu_com09.h"
#include "common/zu_window.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_backend.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "dbaccess/zu_query.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "workbench/fmemo.h"
#include "workbench/memostatement.h"
#include "workbench/memotext.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>

void TFormMemo::BitBtnExecClick()
{
    if (FRunning)
        return;
    FAbortCount = 0;
    const QScopedValueRollback running(FRunning, true);
    const TLongRun run(this, nullptr, SpeedButtonAbort);
    QCoreApplication::processEvents();
    // This window's statements wait with this window painting and its abort button working.
    const DbWaitHookScope waiting([this] { StatementWaiting(); });

    const QStringList statements = ExecStatements(EditorLines(RichEdit1));
    for (int n = 0; n < statements.size() && FAbortCount == 0; ++n) {
        // With several statements each line of the memo says which one it is about.
        if (!RunStatement(statements[n], statements.size() > 1 ? n + 1 : 0))
            break;
    }
}

void TFormMemo::StatementWaiting()
{
    QCoreApplication::processEvents();
}

void TFormMemo::SpeedButtonAbortClick()
{
    ++FAbortCount;
    if (DMInput)
        DMInput->ADOConnection1.cancel();
}

bool TFormMemo::RunStatement(const QString &ArgSql, int ArgNo)
{
    const TStatementKind kind = StatementKind(ArgSql);
    if (DMInput)
        ADOQuery1->setConnection(&DMInput->ADOConnection1);
    const QString prefix = ArgNo > 0 ? QStringLiteral("%1文目 ").arg(ArgNo) : QString();
    if (!kind.Result) {
        if (!Zu_QueryExecADO(*ADOQuery1, ArgSql)) {
            ReportFailure(kind.Label + QStringLiteral("文実行でエラー発生"), ArgNo);
            return false;
        }
        MemoRet->appendPlainText(prefix + ExecDoneLine(kind, GVemraComWrk_QueryExRet));
        return true;
    }
    if (!Zu_QueryOpenADO(*ADOQuery1, ArgSql)) {
        ReportFailure(QStringLiteral("SELECT文で原因不明のエラー発生"), ArgNo);
        return false;
    }
    for (int i = 0; i < ADOQuery1->fieldCount(); ++i) {
        DbField &field = ADOQuery1->field(i);
        if (field.displayWidth() > 20)
            field.setDisplayWidth(15);
    }
    DataSource1->applyDisplayWidths(DBGrid1);
    // The grid reads the rest of a long result as it is scrolled: the count so far is a lower bound.
    const QString rows = QString::number(ADOQuery1->rowsFetched())
        + (ADOQuery1->canFetchMore() ? QStringLiteral("件以上") : QStringLiteral("件"));
    MemoRet->appendPlainText(QString());
    MemoRet->appendPlainText(prefix + QStringLiteral("SELECT文実行しました") + rows + QStringLiteral("抽出されました"));
    SpBtn2Grid->SetDown(true);
    ShowResultGrid(true);
    return true;
}

// The memo gets the database's own message; a statement stopped with the abort button is reported
// as cancelled, without a box.
void TFormMemo::ReportFailure(const QString &ArgFixedText, int ArgNo)
{
    const QString prefix = ArgNo > 0 ? QStringLiteral("%1文目 ").arg(ArgNo) : QString();
    // One line of the memo per statement, the message's detail lines included.
    const QString message = GVemraComWrk_QueryErrMsg.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (FAbortCount > 0) {
        MemoRet->appendPlainText(prefix + QStringLiteral("中断しました: ") + message);
        return;
    }
    MemoRet->appendPlainText(prefix + ArgFixedText + QStringLiteral(": ") + message);
    Zu_MsgBoxOK(prefix + ArgFixedText);
}

void TFormMemo::SpBtn2GridClick()
{
    ShowResultGrid(SpBtn2Grid->Down());
}

void TFormMemo::ShowResultGrid(bool ArgShow)
{
    SpBtn2Grid->SetDown(ArgShow);
    FBStack->setCurrentWidget(ArgShow ? static_cast<QWidget *>(DBGrid1) : Memo1B);
}

void TFormMemo::ButtonTToClipClick()
{
    QString text;
    for (int i = 0; i < KComboBoxTblNames2->count(); ++i) {
        const QString entry = KComboBoxTblNames2->itemText(i);
        int idx = 1;
        const QString name = Zu_ItemCut(entry, idx, QLatin1Char(','));
        const QString second = Zu_ItemCut(entry, idx, QLatin1Char(','));
        text += name + QLatin1Char('\t') + second + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}
