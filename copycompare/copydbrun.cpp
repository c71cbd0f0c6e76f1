// The copy window's runs: the copy with its checks, progress and abort, and the destination table.
#include "copyengine/copyrun.h"
#include "copyengine/copytable.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "common/zu_window.h"
#include "controls/editgrid.h"
#include "controls/gifbuttonex.h"
#include "controls/kcombobox.h"
#include "copycompare/connectsides.h"
#include "copycompare/copydb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

const QString CnsTimeFormat = QStringLiteral("GVemraComCns_YYMMDDOHHMMSS");
// The progress bar counts in thousandths, whatever the number of rows.
constexpr int CnsProgressSteps = 1000;

// Copied is capped at Total, and the multiplication is done in qint64. For example, 250 of 1000
// rows gives 250, 7 of 3 gives 1000, and a Total of 0 gives 0.
int progressSteps(const TCopyResult &ArgResult)
{
    return ArgResult.Total > 0 ? static_cast<int>(std::min<qint64>(ArgResult.Copied, ArgResult.Total) * CnsProgressSteps / ArgResult.Total)
                               : 0;
}

} // namespace

QString TFormCopyDB::Condition() const
{
    const QString text = MemoSelSql->toPlainText();
    // Only a character above code 32 makes the text count. A memo of blanks and line breaks such
    // as "  \n" gives an empty condition, which means no condition at all.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 32; }) ? text : QString();
}

void TFormCopyDB::GIFButtonExCopyStartClick()
{
    GVemraComWrk_Error_Msg_Dsp = 1;
    // The checks run in this order. First the destination database type must be chosen. A hidden
    // start button then returns at once. Finally, the same connection string together with the
    // same table is refused.
    if (Sides->KComboBoxDBType->currentIndex() < 0) {
        Zu_ErrMsg(QStringLiteral("*E:コピー先ＤＢタイプを確認"), StatusBarGuid, 1);
        Sides->KComboBoxDBType->setFocus();
        return;
    }
    if (GIFButtonExCopyStart->isHidden())
        return;
    if (Sides->ConnectString(true) == Sides->ConnectString(false)
        && Sides->KComboBox_TablesFrom->GetText2B() == Sides->KComboBox_TablesTo->GetText2B()) {
        Zu_ErrMsg(QStringLiteral("*E:入出ファイルが同じです"), StatusBarGuid, 1);
        return;
    }
    // When the first mapping row has neither a source nor a destination, no mapping has been built
    // yet. The structures are then read for both sides, with the start button as the sender.
    if (EditGridCopy->Cells(CnsMapSource, 1).isEmpty() && EditGridCopy->Cells(CnsMapDest, 1).isEmpty())
        SpeedButtonGetInfoClick(GIFButtonExCopyStart);
    Zu_ErrMsg(QString(), StatusBarGuid, 1);
    // In the start button's place at once, before the layout next runs.
    SpeedButtonAbort->setGeometry(GIFButtonExCopyStart->geometry());
    // The count is reset before the run, so a click from an earlier copy cannot abort this one.
    AbortCount = 0;
    // The guard stays alive for the whole of DataCopy and is released when this handler returns.
    const TLongRun running(this, GIFButtonExCopyStart, SpeedButtonAbort);
    DataCopy();
}

bool TFormCopyDB::DataCopy()
{
    LabelSt->setText(Zu_FormatDateTime(Zu_Now(), CnsTimeFormat));
    LabelEnd->clear();
    LabelCopyKensu->clear();
    ProgressBar1->setRange(0, CnsProgressSteps);
    ProgressBar1->setValue(0);
    GVemraComWrk_Debug_Mode = 10;
    MemoMakeSQL->clear();
    // The cleared labels and progress bar are painted before the long run begins.
    QCoreApplication::processEvents();

    TCopyJob job;
    job.SourceTable = Sides->KComboBox_TablesFrom->GetText2A();
    job.DestTable = Sides->KComboBox_TablesTo->GetText2A();
    // With no source or destination table chosen, nothing runs and the labels stay cleared.
    if (job.SourceTable.isEmpty() || job.DestTable.isEmpty())
        return false;
    job.Source = &Sides->Connection(true);
    job.Dest = &Sides->Connection(false);
    job.SourceConnect = Sides->ConnectString(true);
    job.DestConnect = Sides->ConnectString(false);
    job.DestKind = Sides->KComboBoxDBType->GetText2B();
    if (!Condition().isEmpty())
        job.Condition = QLatin1Char(' ') + Condition();
    job.Mapping = MappingRows();
    job.Truncate = CheckBoxDel->isChecked();
    job.IgnoreErrors = CheckBoxErr->isChecked();
    job.ForceRowByRow = CheckBoxDeffDB->isChecked();
    job.Debug = CheckBoxDebug->isChecked();

    TCopyHooks hooks;
    // The row count is shown only once the total is known. Processing events here lets clicks on
    // the abort button through while rows are copied.
    hooks.Progress = [this](const TCopyResult &ArgSoFar) {
        if (ArgSoFar.Total > 0)
            LabelKensu->setText(QString::number(ArgSoFar.Total));
        ProgressBar1->setValue(progressSteps(ArgSoFar));
        LabelCopyKensu->setText(CopyCountLine(ArgSoFar));
        QCoreApplication::processEvents();
    };
    // RunCopy polls this hook, and the first abort click is enough to stop the copy.
    hooks.Abort = [this] { return AbortCount > 0; };
    const TCopyResult result = RunCopy(job, hooks);

    // Debug output is shown even when the copy failed or was aborted.
    if (!result.DebugSql.isEmpty())
        EditDebugSql->setText(result.DebugSql);
    for (const QString &line : result.DebugLines)
        MemoMakeSQL->appendPlainText(line);
    if (!result.Failure.isEmpty()) {
        // The database's own words beside the fixed text.
        Zu_GuidMsg(result.Detail, StatusBarGuid);
        Zu_ErrMsg(result.Failure, StatusBarGuid, 1);
    }
    // A copy that did not end leaves the end time empty and the progress bar short of full. A
    // source with no rows and no failure gets its own count line.
    if (!result.Ended) {
        if (result.Failure.isEmpty() && result.Total == 0)
            LabelCopyKensu->setText(QStringLiteral("元表件数 0件"));
        return false;
    }
    ProgressBar1->setValue(CnsProgressSteps);
    LabelEnd->setText(Zu_FormatDateTime(Zu_Now(), CnsTimeFormat));
    LabelCopyKensu->setText(CopyCountLine(result));
    return true;
}

void TFormCopyDB::SpeedButtonAbortClick()
{
    // Processing events keeps the window responsive while the copy loop runs.
    ++AbortCount;
    QCoreApplication::processEvents();
}

void TFormCopyDB::SpeedButtonMkCopySQLClick()
{
    // The same connection string is refused even when the two tables differ.
    if (Sides->ConnectString(true) == Sides->ConnectString(false)) {
        Zu_ErrMsg(QStringLiteral("*E:元、先一緒は駄目"), StatusBarGuid, 1);
        return;
    }
    const QString dest = Sides->KComboBox_TablesTo->GetText2A();
    // The destination table is dropped and created again, so nothing happens unless the answer is
    // OK.
    if (Zu_MsgDlg(this, QStringLiteral("表「") + dest + QStringLiteral("」を一度消去します。\r\n消去した後に再度作成します"), mtWarning,
                  mbNo | mbOK, 0)
        != mrOk)
        return;
    Zu_ErrMsg(QString(), StatusBarGuid, 1);
    SpeedButtonMkCopySQL->hide();
    // The button is hidden during the creation and shown again on every way out of the method.
    const auto shown = qScopeGuard([this] { SpeedButtonMkCopySQL->show(); });
    QCoreApplication::processEvents();
    // The new table follows FSourceRows, the structure from the last reading. The structures must
    // therefore have been read for the table now chosen.
    const TCopyTableResult made = CreateCopyTable(Sides->Connection(true), Sides->Connection(false),
                                                  Sides->KComboBox_TablesFrom->GetText2A(), dest, FSourceRows);
    // The statement is shown even when the creation failed.
    MemoMakeSQL->setPlainText(made.Statement);
    if (!made.Failure.isEmpty()) {
        Zu_GuidMsg(made.Detail, StatusBarGuid);
        Zu_ErrMsg(made.Failure, StatusBarGuid, 1);
    }
}
