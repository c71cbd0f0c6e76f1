// The copy window: its controls, the two connections, the structures and the mapping grid.
#include "copycompare/copydb.h"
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
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// FInstance is built with this pointer and the window.
TFormCopyDB *FormCopyDB = nullptr;

namespace {

// The ini section that Sides->Show restores and Sides->Save writes.
const QString CnsSection = QStringLiteral("COPYDB");
// Written into the verdict column of each mapping row filled by a click on the source grid.
const QString CnsCopyMark = QStringLiteral("写");

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel *label(QWidget *parent, const QString &name)
{
    auto *shown = new QLabel(parent);
    shown->setObjectName(name);
    return shown;
}

template <typename T>
T *named(T *ArgWidget, const QString &ArgName)
{
    ArgWidget->setObjectName(ArgName);
    return ArgWidget;
}

} // namespace

// The file dialogs are kept as members so other code can call them with this window as parent.
// With a data module present, both copy connections are closed, so the window starts disconnected.
TFormCopyDB::TFormCopyDB(QWidget *parent) : QDialog(parent), FInstance(FormCopyDB, this)
{
    setObjectName(QStringLiteral("FormCopyDB"));
    setWindowTitle(QStringLiteral("CopyDB(表データコピー)"));
    // As tall as the desktop's work area, or 748 where that is below 500.
    const int height = GVemraComWrk_WorkArea.height();
    resize(1016, height < 500 ? 748 : height);
    BuildControls();

    SaveFileName = [this](const QString &ArgFilter, const QString &ArgName) {
        return QFileDialog::getSaveFileName(this, QString(), ArgName, ArgFilter);
    };
    OpenFileName = [this](const QString &ArgFilter) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), ArgFilter);
    };

    Zu_CaptionAndPlace(this, GVemraComCns_CopyVersion);
    if (DMInput) {
        DMInput->ADOConnection3.close();
        DMInput->ADOConnection4.close();
    }
    LabelKensu->clear();
    LabelCopyKensu->clear();
}

void TFormCopyDB::BuildControls()
{
    StatusBarGuid = named(new TStatusBarPanels({300, 0}, this), QStringLiteral("StatusBarGuid"));
    Sides = new TConnectSides(StatusBarGuid, this);

    LabelKensu = label(this, QStringLiteral("LabelKensu"));
    LabelKensu->setMinimumWidth(70);
    SpeedButtonGetInfo = named(new QPushButton(QStringLiteral("情報取出"), this), QStringLiteral("SpeedButtonGetInfo"));
    MemoSelSql = named(new QPlainTextEdit(this), QStringLiteral("MemoSelSql"));
    MemoSelSql->setFixedHeight(54);
    MemoSelSql->setLineWrapMode(QPlainTextEdit::NoWrap);
    SpeedButton1 = named(new QPushButton(this), QStringLiteral("SpeedButton1"));
    SpeedButton1->setFixedWidth(44);
    CheckBoxDel = checkBox(this, QStringLiteral("CheckBoxDel"), QStringLiteral("出力表消去"));
    CheckBoxErr = checkBox(this, QStringLiteral("CheckBoxErr"), QStringLiteral("エラー無視"));
    CheckBoxDRow = checkBox(this, QStringLiteral("CheckBoxDRow"), QStringLiteral("出力列上から順番"));
    CheckBoxDRow->setChecked(true);
    CheckBoxDeffDB = checkBox(this, QStringLiteral("CheckBoxDeffDB"), QStringLiteral("強制別ＤＢ"));
    CheckBoxDebug = checkBox(this, QStringLiteral("CheckBoxDebug"), QStringLiteral("SQL Debug "));
    GIFButtonExCopyStart = named(new TGIFButtonEx(this), QStringLiteral("GIFButtonExCopyStart"));
    GIFButtonExCopyStart->setText(QStringLiteral("Copy Start"));
    GIFButtonExCopyStart->setToolTip(QStringLiteral("このボタンを押すと転送元から転送先へレコードをコピーします。"));
    GIFButtonExCopyStart->setMinimumWidth(110);
    SpeedButtonAbort = named(new QToolButton(this), QStringLiteral("SpeedButtonAbort"));
    SpeedButtonAbort->setText(QStringLiteral("中断"));
    SpeedButtonAbort->setMinimumWidth(110);
    SpeedButtonAbort->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SpeedButtonAbort->hide();
    SpeedButtonMkCopySQL = named(new QPushButton(QStringLiteral("転送先へ表作成"), this), QStringLiteral("SpeedButtonMkCopySQL"));
    MemoMakeSQL = named(new QPlainTextEdit(this), QStringLiteral("MemoMakeSQL"));
    MemoMakeSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    EditDebugSql = named(new QLineEdit(this), QStringLiteral("EditDebugSql"));
    LabelSt = label(this, QStringLiteral("LabelSt"));
    LabelEnd = label(this, QStringLiteral("LabelEnd"));
    LabelCopyKensu = label(this, QStringLiteral("LabelCopyKensu"));
    ProgressBar1 = named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    SpeedButtonClose = named(new QPushButton(QStringLiteral("終了"), this), QStringLiteral("SpeedButtonClose"));

    // The source grid's fifth header cell is blanked.
    EditGridS = StructureGrid(this, QStringLiteral("EditGridS"), QStringLiteral("元列名"));
    EditGridS->SetCells(4, 0, QString());
    EditGridD = StructureGrid(this, QStringLiteral("EditGridD"), QStringLiteral("先列名"));
    // The destination's decimals are kept but not shown.
    EditGridD->setColumnHidden(4, true);
    // Three grids side by side within 1024 pixels.
    const int structureWidths[] = {26, 90, 70, 34, 30};
    for (TEditGrid *grid : {EditGridS, EditGridD}) {
        for (int c = 0; c < 5; ++c)
            grid->SetColWidths(c, structureWidths[c]);
    }
    EditGridCopy = named(new TEditGrid(this), QStringLiteral("EditGridCopy"));
    // One fixed header row plus one blank data row. The captions and widths below hold nine
    // entries each, so CnsMapCount must not exceed nine.
    EditGridCopy->SetColCount(CnsMapCount);
    EditGridCopy->SetFixedRows(1);
    EditGridCopy->SetRowCount(2);
    const QStringList captions{QStringLiteral("No"),  QStringLiteral("1:元列名"), QStringLiteral("2:NO"),
                               QStringLiteral("3:先列名"), QStringLiteral("4:型"), QStringLiteral("5:値"),
                               QStringLiteral("6:判定"), QStringLiteral("I"), QStringLiteral("C")};
    const int widths[] = {26, 90, 34, 90, 70, 60, 40, 20, 30};
    for (int c = 0; c < CnsMapCount; ++c) {
        EditGridCopy->SetCells(c, 0, captions[c]);
        EditGridCopy->SetColWidths(c, widths[c]);
    }
    EditGridCopy->SetEditing(true);
    EditGridS->setMinimumWidth(264);
    EditGridD->setMinimumWidth(234);
    EditGridCopy->setMinimumWidth(474);
    // Presses on these two viewports reach eventFilter, which hands them to EditGridSMouseDown and
    // EditGridCopyMouseDown; the mapping grid also accepts drops there.
    for (TEditGrid *grid : {EditGridS, EditGridCopy})
        grid->viewport()->installEventFilter(this);
    EditGridCopy->setAcceptDrops(true);
    EditGridCopy->viewport()->setAcceptDrops(true);

    Label3 = named(new QLabel(QStringLiteral("HS:全角スペース→半角区スペース変換,F:頭スペースCUT,L:後ろスペースCUT,A:全スペースCUT"), this),
                   QStringLiteral("Label3"));
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(QStringLiteral("表作成時の注意点\n"
                                       "「転送先へ表作成」で作った表は、\n"
                                       "すぐにはコピー先の表一覧に出ません。\n"
                                       "コピー先を一度「非接続」にしてから\n"
                                       "再度接続すると一覧に出ます。\n"
                                       "その後、表を選び「情報取出」を押す。"));
    Memo1->setFixedWidth(300);

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("File(&F)"));
    connect(file->addAction(QStringLiteral("DB Copy情報を開く(&O)")), &QAction::triggered, this, &TFormCopyDB::O1Click);
    connect(file->addAction(QStringLiteral("DB Copy情報書込(&O)")), &QAction::triggered, this, &TFormCopyDB::DB1Click);
    connect(file->addAction(QStringLiteral("一括Copy実行")), &QAction::triggered, this, &TFormCopyDB::Copy1Click);
    connect(file->addAction(QStringLiteral("終了(&X)")), &QAction::triggered, this, &TFormCopyDB::ENDE1Click);

    auto *condition = new QGridLayout;
    condition->addWidget(new QLabel(QStringLiteral("件数"), this), 0, 0);
    condition->addWidget(LabelKensu, 0, 1);
    condition->addWidget(SpeedButtonGetInfo, 1, 0, 1, 2);
    condition->addWidget(new QLabel(QStringLiteral("抽出用SQL"), this), 0, 2);
    condition->addWidget(SpeedButton1, 1, 2);
    condition->addWidget(MemoSelSql, 0, 3, 2, 1);
    condition->setColumnStretch(3, 1);
    auto *checks = new QGridLayout;
    checks->addWidget(CheckBoxDel, 0, 0);
    checks->addWidget(CheckBoxErr, 0, 1);
    checks->addWidget(CheckBoxDeffDB, 0, 2);
    checks->addWidget(CheckBoxDRow, 1, 0);
    checks->addWidget(CheckBoxDebug, 1, 1);
    condition->addLayout(checks, 0, 4, 2, 1);

    // The abort button shares the start button's cell: it stands in its place while a copy runs.
    auto *run = new QGridLayout;
    run->addWidget(GIFButtonExCopyStart, 0, 0);
    run->addWidget(SpeedButtonAbort, 0, 0);
    run->addWidget(SpeedButtonMkCopySQL, 0, 1);
    run->addWidget(new QLabel(QStringLiteral("開始"), this), 0, 2);
    run->addWidget(LabelSt, 0, 3);
    run->addWidget(new QLabel(QStringLiteral("終了"), this), 0, 4);
    run->addWidget(LabelEnd, 0, 5);
    run->addWidget(ProgressBar1, 0, 6);
    run->addWidget(SpeedButtonClose, 0, 7);
    run->addWidget(LabelCopyKensu, 1, 0, 1, 3);
    run->addWidget(EditDebugSql, 1, 3, 1, 5);
    run->setColumnStretch(6, 1);

    auto *grids = new QHBoxLayout;
    grids->addWidget(EditGridS);
    grids->addWidget(EditGridD);
    grids->addWidget(EditGridCopy, 1);
    auto *notes = new QHBoxLayout;
    notes->addWidget(MemoMakeSQL, 1);
    notes->addWidget(Memo1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(Sides);
    layout->addLayout(condition);
    layout->addLayout(run);
    layout->addWidget(Label3);
    layout->addLayout(grids, 3);
    layout->addLayout(notes, 1);
    layout->addWidget(StatusBarGuid);

    // The button passes itself as sender. GetTableInfo takes that as neither table selector and
    // reads both sides.
    connect(SpeedButtonGetInfo, &QPushButton::clicked, this, [this] { SpeedButtonGetInfoClick(SpeedButtonGetInfo); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormCopyDB::SpeedButton1Click);
    connect(GIFButtonExCopyStart, &QPushButton::clicked, this, &TFormCopyDB::GIFButtonExCopyStartClick);
    connect(SpeedButtonAbort, &QToolButton::clicked, this, &TFormCopyDB::SpeedButtonAbortClick);
    connect(SpeedButtonMkCopySQL, &QPushButton::clicked, this, &TFormCopyDB::SpeedButtonMkCopySQLClick);
    connect(SpeedButtonClose, &QPushButton::clicked, this, &TFormCopyDB::SpeedButtonCloseClick);
    // The connection panel's table choices are handled by TableChosen.
    connect(Sides, &TConnectSides::TableChosen, this, &TFormCopyDB::TableChosen);
    // F9 closes the window from any of its controls.
    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &TFormCopyDB::close);
}

void TFormCopyDB::SetChoices(const TConnectChoices &ArgChoices)
{
    Sides->SetChoices(ArgChoices);
}

void TFormCopyDB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the application asks for run FormShow; a spontaneous one, such as a restore from
    // the window system, does not reconnect.
    if (!event->spontaneous())
        FormShow();
}

void TFormCopyDB::done(int ArgResult)
{
    // Reached through accept, reject and a closed window, so the choices are saved on every way
    // out.
    FormClose();
    QDialog::done(ArgResult);
}

void TFormCopyDB::FormShow()
{
    Sides->Show(CnsSection);
    LabelKensu->clear();
}

void TFormCopyDB::FormClose()
{
    Sides->Save(CnsSection);
}

void TFormCopyDB::TableChosen(bool ArgFrom)
{
    // A From choice reads the source and picks its namesake; a To choice reads only the
    // destination and rebuilds the mapping.
    if (ArgFrom)
        KComboBox_TablesFromSelect();
    else
        SpeedButtonGetInfoClick(Sides->KComboBox_TablesTo);
}

void TFormCopyDB::KComboBox_TablesFromSelect()
{
    // The source side is read whenever a source table is chosen, the destination's namesake chosen with it.
    Sides->ChooseSameTable();
    if (!Sides->KComboBox_TablesFrom->GetText2A().isEmpty())
        SpeedButtonGetInfoClick(Sides->KComboBox_TablesFrom);
}

void TFormCopyDB::SpeedButtonGetInfoClick(QObject *Sender)
{
    // Hidden during the read, and the guard shows it again on every return path; processEvents
    // lets the hide be painted before the blocking read.
    SpeedButtonGetInfo->hide();
    auto shown = qScopeGuard([this] { SpeedButtonGetInfo->show(); });
    QCoreApplication::processEvents();
    Zu_GridClear(EditGridCopy);
    GetTableInfo(Sender);
}

// The sender picks the sides: the To selector reads only To, the From selector only From, anything
// else both. The grids stay hidden if an error returns early. The mapping is rebuilt only when To
// is read, using FSourceRows from this or an earlier read; a From-only read leaves the mapping
// grid cleared.
bool TFormCopyDB::GetTableInfo(QObject *ArgSender)
{
    for (TEditGrid *grid : {EditGridS, EditGridD, EditGridCopy})
        grid->hide();
    Zu_GridClear(EditGridCopy);
    const bool readFrom = ArgSender != Sides->KComboBox_TablesTo;
    const bool readTo = ArgSender != Sides->KComboBox_TablesFrom;
    const QString from = Sides->KComboBox_TablesFrom->GetText2A();
    const QString to = Sides->KComboBox_TablesTo->GetText2A();
    if (readFrom) {
        if (from.isEmpty()) {
            Zu_ErrMsg(QStringLiteral("*E:入力ファイルが存在しません。"), StatusBarGuid, 1);
            return false;
        }
        FSourceRows.clear();
        EditGridS->SetRowCount(2);
        EditGridS->Clear();
        QString kensu;
        // The row count comes back as text in kensu for the count label.
        if (!CountTableRows(Sides->Connection(true), from, kensu)) {
            Zu_ErrMsg(QStringLiteral("*E:入力ファイル件数確認で原因不明のエラーが発生しました。"), StatusBarGuid, 1);
            return false;
        }
        LabelKensu->setText(kensu);
    }
    if (readTo) {
        if (to.isEmpty()) {
            Zu_ErrMsg(QStringLiteral("*E:出力ファイルが存在しません。"), StatusBarGuid, 1);
            return false;
        }
        FDestRows.clear();
        EditGridD->SetRowCount(2);
        EditGridD->Clear();
    }
    for (const bool side : {true, false}) {
        if (!(side ? readFrom : readTo))
            continue;
        const QString table = side ? from : to;
        const TTableStructure structure = ReadTableStructure(Sides->Connection(side), table, 1);
        // A non-empty Failure or a kind of "ERROR" counts as failure and stops the read, leaving
        // later sides unread.
        if (!structure.Failure.isEmpty() || structure.KindText == QLatin1String("ERROR")) {
            Zu_ErrMsg(QStringLiteral("*E:表情報抽出で原因不明のエラー発生(") + table + QLatin1Char(')'), StatusBarGuid, 1);
            return false;
        }
        (side ? FSourceRows : FDestRows) = structure.Rows;
        ShowStructure(side ? EditGridS : EditGridD, structure.Rows);
    }
    if (readTo)
        ShowMapping(BuildCopyMapping(FSourceRows, FDestRows));
    for (TEditGrid *grid : {EditGridS, EditGridD, EditGridCopy})
        grid->show();
    return true;
}

// Row 0 is the header, so rows are taken from 1, each with all CnsMapCount cells.
QList<TCopyMapRow> TFormCopyDB::MappingRows() const
{
    QList<TCopyMapRow> rows;
    for (int r = 1; r < EditGridCopy->RowCount(); ++r) {
        TCopyMapRow row;
        for (int c = 0; c < CnsMapCount; ++c)
            row[c] = EditGridCopy->Cells(c, r);
        rows.append(row);
    }
    return rows;
}

void TFormCopyDB::ShowMapping(const QList<TCopyMapRow> &ArgRows)
{
    // At least two rows, so an empty mapping still shows one blank data row; three mapping rows
    // give four grid rows.
    EditGridCopy->SetRowCount(std::max<int>(2, static_cast<int>(ArgRows.size()) + 1));
    EditGridCopy->Clear();
    for (int r = 0; r < ArgRows.size(); ++r) {
        for (int c = 0; c < CnsMapCount; ++c)
            EditGridCopy->SetCells(c, r + 1, ArgRows[r][c]);
    }
}

void TFormCopyDB::SpeedButton1Click()
{
    // The caption becomes the character count of the extraction SQL.
    SpeedButton1->setText(QString::number(MemoSelSql->toPlainText().size()));
}

// Left clicks on data rows only; rowAt gives -1 outside the rows, so those are ignored too.
void TFormCopyDB::EditGridSMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &ArgPos)
{
    if (Button != Qt::LeftButton)
        return;
    const int clicked = EditGridS->rowAt(ArgPos.y());
    if (clicked < 1)
        return;
    // Ctrl and Shift together start a drag of the clicked cell. Its text is kept in ComWrkStr,
    // which the drop reads.
    if (Shift.testFlags(Qt::ControlModifier | Qt::ShiftModifier)) {
        ComWrkStr = EditGridS->Cells(EditGridS->columnAt(ArgPos.x()), clicked);
        auto *drag = new QDrag(EditGridS);
        auto *data = new QMimeData;
        data->setText(ComWrkStr);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        return;
    }
    const bool following = Shift.testFlag(Qt::ControlModifier);
    // With the top-down box checked the search starts at the first data row, otherwise at the
    // mapping grid's current row (at least 1).
    int look = CheckBoxDRow->isChecked() ? 1 : std::max(1, EditGridCopy->Row());
    for (int source = clicked; source < EditGridS->RowCount(); ++source) {
        const QString name = EditGridS->Cells(CnsMapSource, source);
        if (name.isEmpty())
            return;
        bool placed = false;
        // A source name goes into the first row from look that has a destination name but no
        // source and no value. Meeting the same name already in the source column ends the whole
        // click, even while following rows with Ctrl.
        for (int r = look; r < EditGridCopy->RowCount() && !placed; ++r) {
            if (EditGridCopy->Cells(CnsMapSource, r) == name)
                return;
            if (!EditGridCopy->Cells(CnsMapDest, r).isEmpty() && EditGridCopy->Cells(CnsMapSource, r).isEmpty()
                && EditGridCopy->Cells(CnsMapValue, r).isEmpty()) {
                EditGridCopy->SetCells(CnsMapSource, r, name);
                EditGridCopy->SetCells(CnsMapVerdict, r, CnsCopyMark);
                look = r;
                placed = true;
            }
        }
        // Ctrl alone continues with the next source rows, searching from the row just filled, and
        // ends at an empty source name or a name with no open row. For example, Ctrl on source row
        // 3 with rows 1 and 2 already filled places it at row 3, then source row 4 at row 4, and
        // so on.
        if (!following || !placed)
            return;
    }
}

void TFormCopyDB::EditGridCopyMouseDown(Qt::MouseButton Button, const QPoint &ArgPos)
{
    const int row = EditGridCopy->rowAt(ArgPos.y());
    if (Button != Qt::LeftButton || row < 1 || EditGridCopy->columnAt(ArgPos.x()) != CnsMapSort)
        return;
    // A left click in the sort column of a data row turns its "I" on or off.
    EditGridCopy->SetCells(CnsMapSort, row, EditGridCopy->Cells(CnsMapSort, row).isEmpty() ? QStringLiteral("I") : QString());
}

void TFormCopyDB::EditGridCopyDragDrop(const QPoint &ArgPos)
{
    const int row = EditGridCopy->rowAt(ArgPos.y());
    const int column = EditGridCopy->columnAt(ArgPos.x());
    // The drop writes ComWrkStr into the cell under the pointer, not the dropped mime text; the
    // header row and points outside the cells are ignored.
    if (row >= 1 && column >= 0)
        EditGridCopy->SetCells(column, row, ComWrkStr);
}

bool TFormCopyDB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditGridS->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a Ctrl+Shift press is consumed, so the grid's own press handling does not break the
        // drag; other presses go on to the grid after the handler.
        const bool drag = mouse->modifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier);
        EditGridSMouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
        return drag;
    }
    if (watched == EditGridCopy->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            EditGridCopyMouseDown(mouse->button(), mouse->position().toPoint());
            break;
        }
        // Accepting enter and move is needed for Drop to arrive here at all.
        case QEvent::DragEnter: case QEvent::DragMove:
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop:
            EditGridCopyDragDrop(static_cast<QDropEvent *>(event)->position().toPoint());
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCopyDB::SpeedButtonCloseClick()
{
    // Goes through done, so the choices are saved.
    close();
}

void TFormCopyDB::ENDE1Click()
{
    // Same path as the close button: done saves the choices.
    close();
}
