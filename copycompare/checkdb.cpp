/*
 * A dialog that compares two database connections, picked in a TConnectSides panel, table by
 * table. Choosing a table or pressing 情報取出 reads the source table's row count and the column
 * structures of both tables into the two grids. 比較 Start checks the two connection strings, swaps
 * itself for the abort button and runs CompareDatabases, whose progress callbacks pump events,
 * move the progress bar and read AbortCount. The report lines land in the memo, and the selectors
 * and grids then move to the last table compared. The sides' settings are shown on each
 * programmatic show and saved in done, both under the CHECKDB section.
 */
#include "copycompare/checkdb.h"
#include "copyengine/dbcompare.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "controls/editgrid.h"
#include "controls/gifbuttonex.h"
#include "controls/kcombobox.h"
#include "copycompare/connectsides.h"
#include "copycompare/structuregrids.h"
#include "dbaccess/inputd.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Starts null; the constructor hands it to FInstance together with this dialog.
TFormCheckDB *FormCheckDB = nullptr;

namespace {

const QString CnsSection = QStringLiteral("CHECKDB");

} // namespace

TFormCheckDB::TFormCheckDB(QWidget *parent) : QDialog(parent), FInstance(FormCheckDB, this)
{
    setObjectName(QStringLiteral("FormCheckDB"));
    setWindowTitle(QStringLiteral("CheckDB(表比較)"));
    // As tall as the desktop's work area, or 748 where that is below 500.
    const int height = GVemraComWrk_WorkArea.height();
    resize(1000, height < 500 ? 748 : height);

    // Must exist before Sides, whose constructor receives it.
    StatusBarGuid = new TStatusBarPanels({300, 0}, this);
    StatusBarGuid->setObjectName(QStringLiteral("StatusBarGuid"));
    Sides = new TConnectSides(StatusBarGuid, this);

    LabelKensu = new QLabel(this);
    LabelKensu->setObjectName(QStringLiteral("LabelKensu"));
    LabelKensu->setMinimumWidth(80);
    SpeedButtonGetInfo = new QPushButton(QStringLiteral("情報取出"), this);
    SpeedButtonGetInfo->setObjectName(QStringLiteral("SpeedButtonGetInfo"));
    CheckBoxOnlyOne = new QCheckBox(QStringLiteral("単独"), this);
    CheckBoxOnlyOne->setObjectName(QStringLiteral("CheckBoxOnlyOne"));
    GIFButtonExCheckStart = new TGIFButtonEx(this);
    GIFButtonExCheckStart->setObjectName(QStringLiteral("GIFButtonExCheckStart"));
    GIFButtonExCheckStart->setText(QStringLiteral("比較 Start"));
    GIFButtonExCheckStart->setToolTip(QStringLiteral("このボタンを押すと元と先を比較"));
    GIFButtonExCheckStart->setMinimumWidth(110);
    SpeedButtonAbort = new QToolButton(this);
    SpeedButtonAbort->setObjectName(QStringLiteral("SpeedButtonAbort"));
    SpeedButtonAbort->setText(QStringLiteral("中断"));
    SpeedButtonAbort->setMinimumWidth(110);
    // Hidden until a comparison starts; GIFButtonExCheckStartClick shows it in place of the start
    // button, and its scope guard swaps them back.
    SpeedButtonAbort->hide();
    ButtonTToClip = new QPushButton(QStringLiteral("メモ To Clip"), this);
    ButtonTToClip->setObjectName(QStringLiteral("ButtonTToClip"));
    ButtonTToClip->setToolTip(QStringLiteral("テーブル名称をクリップボードへコピーします。"));
    SpeedButtonClose = new QPushButton(QStringLiteral("終了"), this);
    SpeedButtonClose->setObjectName(QStringLiteral("SpeedButtonClose"));
    LabelSt = new QLabel(this);
    LabelSt->setObjectName(QStringLiteral("LabelSt"));
    LabelEnd = new QLabel(this);
    LabelEnd->setObjectName(QStringLiteral("LabelEnd"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    EditGridS = StructureGrid(this, QStringLiteral("EditGridS"), QStringLiteral("元列名"));
    EditGridD = StructureGrid(this, QStringLiteral("EditGridD"), QStringLiteral("先列名"));
    MemoMemo = new QPlainTextEdit(this);
    MemoMemo->setObjectName(QStringLiteral("MemoMemo"));
    MemoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("File(&F)"));
    connect(file->addAction(QStringLiteral("終了(&X)")), &QAction::triggered, this, &TFormCheckDB::ENDE1Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("件数"), this));
    buttons->addWidget(LabelKensu);
    buttons->addWidget(SpeedButtonGetInfo);
    buttons->addWidget(CheckBoxOnlyOne);
    buttons->addWidget(GIFButtonExCheckStart);
    buttons->addWidget(SpeedButtonAbort);
    buttons->addWidget(ButtonTToClip);
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(LabelSt);
    buttons->addWidget(LabelEnd);
    buttons->addWidget(SpeedButtonClose);

    auto *lower = new QHBoxLayout;
    for (TEditGrid *grid : {EditGridS, EditGridD}) {
        grid->setMinimumWidth(300);
        lower->addWidget(grid);
    }
    lower->addWidget(MemoMemo, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(Sides);
    layout->addLayout(buttons);
    layout->addLayout(lower, 1);
    layout->addWidget(StatusBarGuid);

    connect(SpeedButtonGetInfo, &QPushButton::clicked, this, &TFormCheckDB::SpeedButtonGetInfoClick);
    connect(GIFButtonExCheckStart, &QPushButton::clicked, this, &TFormCheckDB::GIFButtonExCheckStartClick);
    connect(SpeedButtonAbort, &QToolButton::clicked, this, &TFormCheckDB::SpeedButtonAbortClick);
    connect(ButtonTToClip, &QPushButton::clicked, this, &TFormCheckDB::ButtonTToClipClick);
    connect(SpeedButtonClose, &QPushButton::clicked, this, &TFormCheckDB::SpeedButtonCloseClick);
    connect(Sides, &TConnectSides::TableChosen, this, &TFormCheckDB::TableChosen);
    // F9 closes the window from any of its controls.
    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &TFormCheckDB::close);

    Zu_CaptionAndPlace(this, GVemraComCns_CopyVersion);
    // DMInput may be null here; its third and fourth connections are closed only when it exists.
    if (DMInput) {
        DMInput->ADOConnection3.close();
        DMInput->ADOConnection4.close();
    }
    LabelKensu->clear();
}

void TFormCheckDB::SetChoices(const TConnectChoices &ArgChoices)
{
    Sides->SetChoices(ArgChoices);
}

void TFormCheckDB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only non-spontaneous show events, those from a show() call rather than from the window
    // system, run FormShow, so restoring a minimized window does not run it again.
    if (!event->spontaneous())
        FormShow();
}

void TFormCheckDB::done(int ArgResult)
{
    // close() from the 終了 button, the menu item and F9 reaches here through QDialog's reject, so
    // the sides are saved on each of those routes, before QDialog::done hides the dialog.
    FormClose();
    QDialog::done(ArgResult);
}

void TFormCheckDB::FormShow()
{
    Sides->Show(CnsSection);
    LabelKensu->clear();
}

void TFormCheckDB::FormClose()
{
    Sides->Save(CnsSection);
}

void TFormCheckDB::TableChosen(bool ArgFrom)
{
    // A source-side choice refreshes only when ChooseSameTable succeeds; a destination-side choice
    // always refreshes.
    if (ArgFrom && !Sides->ChooseSameTable())
        return;
    SpeedButtonGetInfoClick();
}

void TFormCheckDB::SpeedButtonGetInfoClick()
{
    // Hiding the button stops a second press while processEvents and the reads run, and
    // processEvents lets the hide paint first. The guard shows the button again on every return
    // path of GetTableInfo, whether it fails or not.
    SpeedButtonGetInfo->hide();
    auto shown = qScopeGuard([this] { SpeedButtonGetInfo->show(); });
    QCoreApplication::processEvents();
    GetTableInfo();
}

bool TFormCheckDB::GetTableInfo()
{
    // The grids are shown again only at the end, so after any failure neither grid is visible.
    EditGridS->hide();
    EditGridD->hide();
    const QString from = Sides->KComboBox_TablesFrom->GetText2A();
    // A side counts as missing only when both its combo text and GetText2A are empty. The source
    // side is checked and counted before the destination is looked at, so a missing destination
    // still leaves LabelKensu updated.
    if (Sides->KComboBox_TablesFrom->Text().isEmpty() && from.isEmpty()) {
        Zu_ErrMsg(QStringLiteral("*E:入力ファイルが存在しません。"), StatusBarGuid, 1);
        return false;
    }
    EditGridS->SetRowCount(2);
    EditGridS->Clear();
    QString kensu;
    if (!CountTableRows(Sides->Connection(true), from, kensu)) {
        Zu_ErrMsg(QStringLiteral("*E:入力ファイル件数確認で原因不明のエラーが発生しました。"), StatusBarGuid, 1);
        return false;
    }
    LabelKensu->setText(kensu);

    const QString to = Sides->KComboBox_TablesTo->GetText2A();
    if (Sides->KComboBox_TablesTo->Text().isEmpty() && to.isEmpty()) {
        Zu_ErrMsg(QStringLiteral("*E:出力ファイルが存在しません。"), StatusBarGuid, 1);
        return false;
    }
    EditGridD->SetRowCount(2);
    EditGridD->Clear();
    // Reads the source first, then the destination. A Failure text or a KindText of "ERROR" on
    // either stops with that table's name in the message, and an earlier side's grid keeps its
    // rows while hidden.
    for (const bool side : {true, false}) {
        const QString table = side ? from : to;
        const TTableStructure structure = ReadTableStructure(Sides->Connection(side), table, 1);
        if (!structure.Failure.isEmpty() || structure.KindText == QLatin1String("ERROR")) {
            Zu_ErrMsg(QStringLiteral("*E:表情報抽出で原因不明のエラー発生(") + table + QLatin1Char(')'), StatusBarGuid, 1);
            return false;
        }
        ShowStructure(side ? EditGridS : EditGridD, structure.Rows);
    }
    EditGridS->show();
    EditGridD->show();
    return true;
}

void TFormCheckDB::GIFButtonExCheckStartClick()
{
    GVemraComWrk_Error_Msg_Dsp = 1;
    // The start button is hidden while a comparison runs, so a click delivered through that run's
    // processEvents calls returns here.
    if (!GIFButtonExCheckStart->isVisible())
        return;
    const QString from = Sides->ConnectString(true);
    const QString to = Sides->ConnectString(false);
    // Two empty strings are equal too, so when both sides are empty this message shows rather than
    // the one below.
    if (from == to) {
        Zu_ErrMsg(QStringLiteral("*E:比較対処ＤＢ接続文が同じです"), StatusBarGuid, 1);
        return;
    }
    // Both connections are closed and given their new strings before the emptiness check, so even
    // a rejected start leaves them holding these strings.
    for (const bool side : {true, false}) {
        Sides->Connection(side).close();
        Sides->Connection(side).setConnectionString(side ? from : to);
    }
    if (from.isEmpty() || to.isEmpty()) {
        Zu_ErrMsg(QStringLiteral("*E:ＤＢ接続文を確認"), StatusBarGuid, 1);
        (from.isEmpty() ? Sides->ComboBox_AliasFrom : Sides->ComboBox_AliasTo)->setFocus();
        return;
    }
    Zu_ErrMsg(QString(), StatusBarGuid, 1);
    GIFButtonExCheckStart->hide();
    // AbortCount is reset before the abort button appears, so an earlier abort cannot stop this
    // run. processEvents paints the swapped buttons before the long comparison, and the guard
    // swaps them back however DataCheck ends.
    AbortCount = 0;
    SpeedButtonAbort->show();
    QCoreApplication::processEvents();
    auto restore = qScopeGuard([this] {
        GIFButtonExCheckStart->show();
        SpeedButtonAbort->hide();
    });
    DataCheck();
}

bool TFormCheckDB::DataCheck()
{
    MemoMemo->clear();
    const bool onlyOne = CheckBoxOnlyOne->isChecked();
    TCompareProgress progress;
    progress.Started = [this](int ArgTotal) {
        // The maximum is kept at 1 or more, because a QProgressBar whose range is 0 to 0 shows a
        // busy indicator instead of progress.
        ProgressBar1->setMaximum(std::max(ArgTotal, 1));
        ProgressBar1->setValue(0);
    };
    progress.Table = [this](const QString &ArgTable) {
        Zu_GuidMsg(ArgTable, StatusBarGuid);
        QCoreApplication::processEvents();
    };
    progress.Compared = [this](int ArgDone) {
        // Events are pumped on each step so that a click on the abort button is handled mid-run.
        // Once AbortCount is above 0, the callback answers false and no longer moves the bar.
        QCoreApplication::processEvents();
        if (AbortCount > 0)
            return false;
        ProgressBar1->setValue(ArgDone);
        return true;
    };
    const TCompareReport report =
        CompareDatabases(Sides->Connection(true), Sides->Connection(false),
                         onlyOne ? std::optional(Sides->KComboBox_TablesFrom->GetText2B()) : std::nullopt, progress);
    // On failure the memo stays cleared, LabelEnd keeps its old text and the bar is not filled.
    if (!report.Failure.isEmpty()) {
        Zu_ErrMsg(QStringLiteral("*E:") + report.Failure, StatusBarGuid, 1);
        return false;
    }
    MemoMemo->setPlainText(report.Lines.join(QLatin1Char('\n')));
    // Only the last entry of Unreadable is named in the message.
    if (!report.Unreadable.isEmpty())
        Zu_ErrMsg(QStringLiteral("*E:表情報抽出で原因不明のエラー発生(") + report.Unreadable.constLast() + QLatin1Char(')'),
                  StatusBarGuid, 1);
    if (!onlyOne) {
        // The selectors show the lists the comparison read.
        Sides->GetTableNames(Sides->KComboBox_TablesFrom);
        Sides->GetTableNames(Sides->KComboBox_TablesTo);
    }
    // The selectors and the grids end on the last table compared.
    if (!report.LastTable.isEmpty() && Sides->KComboBox_TablesFrom->SetItemIndexByKeyValue(report.LastTable)
        && Sides->KComboBox_TablesTo->SetItemIndexByKeyValue(report.LastTable))
        GetTableInfo();
    // Filled to its maximum whenever the report has no Failure, whatever count the callbacks
    // reached.
    ProgressBar1->setValue(ProgressBar1->maximum());
    Zu_GuidMsg(QString(), StatusBarGuid);
    LabelEnd->setText(Zu_FormatDateTime(Zu_Now(), QStringLiteral("GVemraComCns_YYMMDDOHHMMSS")));
    return true;
}

void TFormCheckDB::SpeedButtonAbortClick()
{
    // Only the count changes here; the running comparison sees it at its next Compared callback.
    ++AbortCount;
    QCoreApplication::processEvents();
}

void TFormCheckDB::ButtonTToClipClick()
{
    // Line ends become CR LF in the clipboard text, while the memo itself keeps LF.
    QApplication::clipboard()->setText(MemoMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void TFormCheckDB::SpeedButtonCloseClick()
{
    close();
}

void TFormCheckDB::ENDE1Click()
{
    // The File menu's 終了 item takes the same close route as the 終了 button.
    close();
}
