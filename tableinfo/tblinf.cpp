/*
 * Shows one table's structure and indexes and turns them into files, statements and clipboard
 * texts. Each time the window is shown by the program, it copies the source selector's entries and
 * then reads the chosen table through the main connection into the grid, the comment field and the
 * index list. Every action starts from the grid's current data rows (GridRows), so edits made in
 * the grid are what gets written. Comments read back from files are merged into those rows and put
 * back with SetGridRows. The search walks one grid column, with FSelPos and FFindNext carrying its
 * place between calls, and Timer1 reopens the find dialog after a search that starts over.
 */
#include "tableinfo/tblinf.h"
#include "writers/tabledefworkbook.h"
#include "catalog/tablecomments.h"
#include "catalog/tableddl.h"
#include "common/zu_com09.h"
#include "common/zu_readonly.h"
#include "common/zu_statusbar.h"
#include "common/zu_window.h"
#include "controls/editgrid.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "controls/named.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

// The constructor hands this pointer and the new window to its FInstance member.
TFormTblInf *FormTblInf = nullptr;

namespace {

// The structure grid's column widths, in the order of the CnsRetu constants.
constexpr int CnsGridWidths[CnsRetuCount] = {30, 150, 50, 50, 90, 60, 50, 200, 40, 40};

// ShowFileCaption appends the file path straight after this text, with no separator.
const QString CnsFileCaption = QStringLiteral("テーブル情報表示 Ver 0.98SA");

// Buttons of a dialog never become its default: Enter in the selector or the grid presses nothing.
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint = QString())
{
    auto *button = named(new QPushButton(caption, parent), name, hint);
    button->setAutoDefault(false);
    return button;
}

// All three option boxes start checked.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    box->setChecked(true);
    return box;
}

} // namespace

// BuildControls must run before FormCreate, which writes to the status bar that BuildControls
// creates.
TFormTblInf::TFormTblInf(QWidget *parent) : QDialog(parent), FInstance(FormTblInf, this)
{
    setObjectName(QStringLiteral("FormTblInf"));
    setWindowTitle(QStringLiteral("テーブル情報表示"));
    resize(880, 498);
    // Sized to the work area too, so the window fills it even where no window manager maximises it.
    if (!GVemraComWrk_WorkArea.isEmpty())
        resize(GVemraComWrk_WorkArea.size());
    setWindowState(Qt::WindowMaximized);
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Timer1Timer stops the timer on its first tick, so it acts as a single 200 ms delay before
    // the find dialog reopens.
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &TFormTblInf::Timer1Timer);
    // A cancelled dialog gives an empty string, and every caller returns on that without doing
    // anything.
    SaveFileName = [this](const QString &ArgFilter, const QString &ArgName) {
        return QFileDialog::getSaveFileName(this, QString(), ArgName, ArgFilter);
    };
    OpenFileName = [this](const QString &ArgFilter) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), ArgFilter);
    };
    BuildControls();
    FormCreate();
}

TFormTblInf::~TFormTblInf() = default;

void TFormTblInf::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);

    BuildMenus();

    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(named(new QLabel(QStringLiteral("表　名 : "), this), QStringLiteral("Label4")));
    KComboBoxTblNames = named(new TKComboBox(this), QStringLiteral("KComboBoxTblNames"));
    // Two display columns per entry; MakeExcelShiyousyo reads the second one with GetTextX(1, i).
    KComboBoxTblNames->AddColumn(200);
    KComboBoxTblNames->AddColumn(300);
    // Editable so a name that is not in the list can be typed; SelectedTable falls back to that
    // text when no entry is chosen.
    KComboBoxTblNames->setEditable(true);
    KComboBoxTblNames->setMaxVisibleItems(32);
    KComboBoxTblNames->setMinimumWidth(200);
    tableRow->addWidget(KComboBoxTblNames, 1);
    Edit_TableComment = named(new QLineEdit(this), QStringLiteral("Edit_TableComment"));
    // The comment field takes twice the selector's share of the row's spare width.
    tableRow->addWidget(Edit_TableComment, 2);
    layout->addLayout(tableRow);

    auto *optionRow = new QHBoxLayout;
    CheckBoxComment = checkBox(this, QStringLiteral("CheckBoxComment"), QStringLiteral("コメント取出"));
    CheckBoxTandoku = checkBox(this, QStringLiteral("CheckBoxTandoku"), QStringLiteral("単独"));
    CheckBoxShiyou = checkBox(this, QStringLiteral("CheckBoxShiyou"), QStringLiteral("仕様書用"));
    for (QCheckBox *box : {CheckBoxComment, CheckBoxTandoku, CheckBoxShiyou})
        optionRow->addWidget(box);
    ButtonDspFileInfo = pushButton(this, QStringLiteral("ButtonDspFileInfo"), QStringLiteral("表情報(&I)"));
    connect(ButtonDspFileInfo, &QPushButton::clicked, this, &TFormTblInf::ButtonDspFileInfoClick);
    optionRow->addWidget(ButtonDspFileInfo);
    optionRow->addStretch(1);
    BitBtn1 = pushButton(this, QStringLiteral("BitBtn1"), QStringLiteral("　終了(&C)"), QStringLiteral("元の画面へ"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormTblInf::BitBtn1Click);
    optionRow->addWidget(BitBtn1);
    layout->addLayout(optionRow);

    auto *textRow = new QHBoxLayout;
    auto addButton = [&](QPushButton *&ArgButton, const char *ArgName, const QString &ArgCaption, const QString &ArgHint,
                         void (TFormTblInf::*ArgClick)()) {
        ArgButton = pushButton(this, QLatin1String(ArgName), ArgCaption, ArgHint);
        // A null action leaves the button unconnected.
        if (ArgClick)
            connect(ArgButton, &QPushButton::clicked, this, ArgClick);
        textRow->addWidget(ArgButton);
    };
    addButton(BitBtn_MkSQL, "BitBtn_MkSQL", QStringLiteral("SQL文作成"),
              QStringLiteral("このボタンを押すとテーブル作成SQL文を作成します。"), &TFormTblInf::BitBtn_MkSQLClick);
    addButton(BitBtn_Comment, "BitBtn_Comment", QStringLiteral("コメント設定(&S)"),
              QStringLiteral("コメント列の内容をORACLEの列コメントとして設定します。"), &TFormTblInf::BitBtn_CommentClick);
    addButton(BitBtn_Copy, "BitBtn_Copy", QStringLiteral("Clip Copy(&P)"),
              QStringLiteral("このボタンを押すとファイル情報がクリップボードに保持されます。"), &TFormTblInf::BitBtn_CopyClick);
    addButton(BitBtn4, "BitBtn4", QStringLiteral("SELECT文作成(&S)"),
              QStringLiteral("このボタンを押すとSELECT文がクリップボードに保持されます。"), &TFormTblInf::BitBtn4Click);
    addButton(BitBtn3, "BitBtn3", QStringLiteral("項目名←→コメント(&R)"), QString(), &TFormTblInf::BitBtn3Click);
    // A button without an action of its own.
    addButton(BitBtn2, "BitBtn2", QStringLiteral("Object作成"),
              QStringLiteral("このボタンを押すとクリップボードに情報が保持されます。"), nullptr);
    addButton(SpeedButtonMkOraShiyou, "SpeedButtonMkOraShiyou", QStringLiteral("ORACLE仕様書作成"), QString(),
              &TFormTblInf::SpeedButtonMkOraShiyouClick);
    addButton(SpeedButtonAbort, "SpeedButtonAbort", QStringLiteral("仕様書作成中断"), QString(),
              &TFormTblInf::SpeedButtonAbortClick);
    // Only one of the two shows at a time: the abort button takes the start button's place and size.
    const int width = std::max(SpeedButtonMkOraShiyou->sizeHint().width(), SpeedButtonAbort->sizeHint().width());
    SpeedButtonMkOraShiyou->setFixedWidth(width);
    SpeedButtonAbort->setFixedWidth(width);
    SpeedButtonAbort->hide();
    textRow->addStretch(1);
    layout->addLayout(textRow);

    auto *splitter = named(new QSplitter(Qt::Vertical, this), QStringLiteral("Splitter1"));
    auto *panel1 = named(new QWidget(splitter), QStringLiteral("Panel1"));
    auto *gridLayout = new QVBoxLayout(panel1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(named(new QLabel(QStringLiteral("フィールド情報"), panel1), QStringLiteral("Label1")));
    EditGrid1 = named(new TEditGrid(panel1), QStringLiteral("EditGrid1"));
    EditGrid1->SetColCount(CnsRetuCount);
    EditGrid1->SetRowCount(1);
    // Row 0 holds the headers; every loop over data rows starts at FixedRows(), so data begins at
    // row 1.
    EditGrid1->SetFixedRows(1);
    EditGrid1->SetFixedCols(0);
    for (int c = 0; c < CnsRetuCount; ++c) {
        EditGrid1->SetColWidths(c, CnsGridWidths[c]);
        EditGrid1->SetCells(c, 0, StructureGridHeaders()[c]);
    }
    EditGrid1->ApplyColumns();
    EditGrid1->SetDataRowHeights(24);
    EditGrid1->SetEditing(true);
    EditGrid1->FocusColor = Qt::yellow;
    gridLayout->addWidget(EditGrid1, 1);
    // The search keys reach the grid also while a cell's editor has the focus.
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), EditGrid1);
    // With the widget-with-children context, the shortcut also fires while a child of the grid,
    // such as a cell editor, has the focus.
    findNext->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findNext, &QShortcut::activated, this, [this] { EditGrid1KeyDown(Qt::Key_F3); });
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), EditGrid1);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { EditGrid1KeyDown(Qt::CTRL | Qt::Key_F); });

    auto *panel2 = named(new QWidget(splitter), QStringLiteral("Panel2"));
    auto *indexLayout = new QVBoxLayout(panel2);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(named(new QLabel(QStringLiteral("インデックス情報"), panel2), QStringLiteral("Label_Index")));
    ListBoxIndexInfo = named(new QListWidget(panel2), QStringLiteral("ListBoxIndexInfo"));
    indexLayout->addWidget(ListBoxIndexInfo, 1);
    splitter->addWidget(panel1);
    splitter->addWidget(panel2);
    // Extra height goes to the grid panel, not to the index list.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({347, 151});
    layout->addWidget(splitter, 1);

    // Kept hidden, but GetIndexsInfo still sets its text to the key description.
    LabelPKey = named(new QLabel(this), QStringLiteral("LabelPKey"));
    LabelPKey->hide();

    // Two panels of 400 and 50 pixels; guidance messages go to panel 0.
    StatusBarGuid = named(new TStatusBarPanels({400, 50}, this), QStringLiteral("StatusBarGuid"));
    layout->addWidget(StatusBarGuid);

    FindDialog1 = named(new TFindDialog(this, TFindDialog::Find), QStringLiteral("FindDialog1"));
    // A request from the dialog always searches on below the last hit; FindDialog1Find resets this
    // when no hit is recorded.
    connect(FindDialog1, &TFindDialog::FindRequested, this, [this] {
        FFindNext = true;
        FindDialog1Find();
    });
}

void TFormTblInf::BuildMenus()
{
    auto *menu = named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    auto addItem = [this](QMenu *ArgMenu, const char *ArgName, const QString &ArgCaption, void (TFormTblInf::*ArgClick)()) {
        ArgMenu->addAction(ArgCaption, this, ArgClick)->setObjectName(QLatin1String(ArgName));
    };
    QMenu *file = menu->addMenu(QStringLiteral("ファイル(&F)"));
    addItem(file, "Open2", QStringLiteral("テーブル作成情報を開く(&O)"), &TFormTblInf::Open2Click);
    addItem(file, "N3", QStringLiteral("テーブル変換パラメータ(&P)"), &TFormTblInf::N3Click);
    file->addSeparator();
    addItem(file, "Exit1", QStringLiteral("終了(&X)"), &TFormTblInf::Exit1Click);
    QMenu *edit = menu->addMenu(QStringLiteral("編集(&E)"));
    addItem(edit, "C1", QStringLiteral("コピー(&C)"), &TFormTblInf::C1Click);
    // The menu item runs the same handler as the comment button.
    addItem(edit, "N2", QStringLiteral("コメント書込"), &TFormTblInf::BitBtn_CommentClick);
    // layout() is the QVBoxLayout created at the start of BuildControls, so BuildMenus must not be
    // called before that layout exists.
    layout()->setMenuBar(menu);
}

void TFormTblInf::FormCreate()
{
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    Zu_FormItemClear(this, 0);
    // Panel 0 holds this guidance until a file action replaces it.
    StatusBarGuid->SetPanelText(0, QStringLiteral("確認したら「終了」ボタンを押して下さい。"));
}

void TFormTblInf::SetSourceSelector(const TKComboBox *ArgSelector)
{
    // Held in a QPointer: if the selector is destroyed, the pointer becomes null and FormShow
    // skips the copying.
    FSourceSelector = ArgSelector;
}

void TFormTblInf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored by the desktop shows what it showed; each opening reads anew.
    if (!event->spontaneous())
        FormShow();
}

void TFormTblInf::FormShow()
{
    if (FSourceSelector) {
        // The list is cleared first, so each appended item's index equals i, and setItemData
        // addresses the same entry.
        KComboBoxTblNames->clear();
        for (int i = 0; i < FSourceSelector->count(); ++i) {
            KComboBoxTblNames->addItem(FSourceSelector->itemText(i));
            KComboBoxTblNames->setItemData(i, FSourceSelector->itemData(i, CnsTableSchemaRole), CnsTableSchemaRole);
        }
        const int chosen = FSourceSelector->currentIndex();
        KComboBoxTblNames->SetItemIndex(chosen);
        // An index of -1 means the source holds typed text only, so that text is copied over as
        // well.
        if (chosen < 0)
            KComboBoxTblNames->SetText(FSourceSelector->Text());
    }
    // The old table's comment goes now; GetTableInfo sets the new one unless the name is empty.
    Edit_TableComment->clear();
    InfoDisplaySet();
}

QString TFormTblInf::SelectedTable() const
{
    // The entry's first field is used because the display text may carry more than the name.
    return KComboBoxTblNames->currentIndex() >= 0 ? KComboBoxTblNames->GetText2A() : KComboBoxTblNames->Text();
}

void TFormTblInf::InfoDisplaySet()
{
    const QString table = SelectedTable();
    // Operation 0 is passed on to ReadTableStructure unchanged.
    GetTableInfo(table, DMInput->ADOConnection1, 0);
    GetIndexsInfo(table, DMInput->ADOConnection1);
}

QString TFormTblInf::GetTableInfo(const QString &ArgTableID, DbConnection &ArgConnect, int ArgOp)
{
    // An empty name leaves the grid, the comment and the message box untouched.
    if (ArgTableID.isEmpty())
        return QStringLiteral("ERROR");
    // Emptied before the reading: a reading that fails never leaves another table's rows behind.
    EditGrid1->SetRowCount(EditGrid1->FixedRows());
    const TTableStructure structure = ReadTableStructure(ArgConnect, ArgTableID, ArgOp, CheckBoxComment->isChecked());
    SetGridRows(structure.Rows);
    Edit_TableComment->setText(structure.TableComment);
    // A failure is reported, but the rows and comment that were read are still shown and the kind
    // text is still returned.
    if (!structure.Failure.isEmpty())
        QMessageBox::information(this, QString(), structure.Failure);
    return structure.KindText;
}

QString TFormTblInf::GetIndexsInfo(const QString &ArgTableID, DbConnection &ArgConnect)
{
    const TTableIndexes indexes = ReadTableIndexes(ArgConnect, ArgTableID);
    ListBoxIndexInfo->clear();
    ListBoxIndexInfo->addItems(indexes.Lines);
    LabelPKey->setText(indexes.PKey);
    // Replaced on every reading, even with an empty list; BitBtn_MkSQLClick writes the key from
    // this list.
    FKeyColumns = indexes.KeyColumns;
    return indexes.Result;
}

QList<TStructureRow> TFormTblInf::GridRows() const
{
    QList<TStructureRow> rows;
    // With RowCount 4 and FixedRows 1, rows 1 to 3 give three entries.
    for (int r = EditGrid1->FixedRows(); r < EditGrid1->RowCount(); ++r) {
        TStructureRow row;
        for (int c = 0; c < CnsRetuCount; ++c)
            row[c] = EditGrid1->Cells(c, r);
        rows.append(row);
    }
    return rows;
}

void TFormTblInf::SetGridRows(const QList<TStructureRow> &ArgRows)
{
    EditGrid1->BeginUpdate();
    // For five rows, RowCount becomes 1 + 5 = 6, which removes or adds data rows as needed.
    EditGrid1->SetRowCount(EditGrid1->FixedRows() + static_cast<int>(ArgRows.size()));
    for (int i = 0; i < ArgRows.size(); ++i) {
        for (int c = 0; c < CnsRetuCount; ++c)
            EditGrid1->SetCells(c, EditGrid1->FixedRows() + i, ArgRows[i][c]);
    }
    // The form's widths at least, wider where a text would be cut off.
    const QFontMetrics metrics(EditGrid1->font());
    for (int c = 0; c < CnsRetuCount; ++c) {
        int width = CnsGridWidths[c];
        for (const TStructureRow &row : ArgRows)
            width = std::max(width, metrics.horizontalAdvance(row[c]) + 8);
        EditGrid1->SetColWidths(c, width);
    }
    // Closes the BeginUpdate above; both must stay paired around all the cell and width changes.
    EditGrid1->EndUpdate();
}

QStringList TFormTblInf::IndexLines() const
{
    QStringList lines;
    for (int i = 0; i < ListBoxIndexInfo->count(); ++i)
        lines << ListBoxIndexInfo->item(i)->text();
    return lines;
}

DbKind TFormTblInf::ConnectionKind() const
{
    return DMInput->ADOConnection1.kind();
}

void TFormTblInf::ShowFileCaption(const QString &ArgFNm)
{
    setWindowTitle(CnsFileCaption + ArgFNm);
    // repaint() paints at once, so the new caption is visible before the file work that follows.
    repaint();
}

void TFormTblInf::BitBtn_MkSQLClick()
{
    // The proposed name is the selected table plus ".sql".
    const QString file = SaveFileName(QStringLiteral("SQL (*.sql);;ALL (*.*)"), SelectedTable() + QStringLiteral(".sql"));
    if (file.isEmpty())
        return;
    // The file is written only when Granted() reports that it may be replaced.
    const TZuReplaceReadOnly replace(this, file);
    if (!replace.Granted())
        return;
    ShowFileCaption(file);
    // The key columns come from the last index reading, not from the grid.
    if (!WriteTableDdl(file, SelectedTable(), Edit_TableComment->text(), GridRows(), FKeyColumns, ConnectionKind(),
                       QDateTime::currentDateTime()))
        Zu_MsgDlg(this, QStringLiteral("*E:書込ファイル") + file + QStringLiteral("が作成できません"), mtError, mbYes, 0);
}

// One statement at a time on the main connection; the first one refused ends the run with the
// database's message.
void TFormTblInf::BitBtn_CommentClick()
{
    // Statements that ran before the refused one are not undone here; close() runs on both the
    // normal path and the error path.
    DbDataset query(DbDataset::Query);
    query.setConnection(&DMInput->ADOConnection1);
    try {
        // The statements are built from the grid's current rows, including any edits, not from the
        // database's stored comments.
        for (const QString &sql : CommentStatements(SelectedTable(), Edit_TableComment->text(), GridRows(), ConnectionKind())) {
            query.setSql(sql);
            query.execSql();
        }
    } catch (const DbError &error) {
        QMessageBox::critical(this, QString(), error.message());
    }
    query.close();
}

void TFormTblInf::BitBtn_CopyClick()
{
    // The window title goes in as the text's heading, so it carries the file name after
    // ShowFileCaption.
    QApplication::clipboard()->setText(ClipCopyText(windowTitle(), SelectedTable(), Edit_TableComment->text(), IndexLines(),
                                                    StructureGridHeaders(), GridRows(), CheckBoxShiyou->isChecked()));
}

void TFormTblInf::C1Click()
{
    QApplication::clipboard()->setText(GridCopyText(windowTitle(), StructureGridHeaders(), GridRows(), IndexLines()));
}

void TFormTblInf::BitBtn4Click()
{
    QApplication::clipboard()->setText(SelectStatementText(SelectedTable(), GridRows(), ConnectionKind()));
}

void TFormTblInf::BitBtn3Click()
{
    QList<TStructureRow> rows = GridRows();
    // Put back through SetGridRows, so the column widths adapt to the swapped texts.
    SwapNamesAndComments(rows);
    SetGridRows(rows);
}

void TFormTblInf::Open2Click()
{
    const QString file = OpenFileName(QStringLiteral("SQL (*.sql);;ALL (*.*)"));
    if (file.isEmpty())
        return;
    ShowFileCaption(file);
    // The caption keeps the file name after the read is done.
    CommentSet(file);
}

void TFormTblInf::N3Click()
{
    const QString file = OpenFileName(QStringLiteral("PRM (*.prm);;ALL (*.*)"));
    if (file.isEmpty())
        return;
    ShowFileCaption(file);
    CommentSetByCnvPrm(file);
}

// The file's CREATE TABLE names the table: the selector's entry of that name is read first, and
// the comments go to its rows.
void TFormTblInf::CommentSet(const QString &ArgFNm)
{
    Zu_GuidMsg(QStringLiteral("SQL定義文読込中"), StatusBarGuid);
    Edit_TableComment->clear();
    // Called with the table named in the file: it returns true when a selector entry matches,
    // after reading that table, or when the user answers Ignore; answering Yes returns false. The
    // result goes back to ReadDdlComments.
    const TCommentFile read = ReadDdlComments(ArgFNm, [this](const QString &ArgTableName, const QString &) {
        for (int i = 0; i < KComboBoxTblNames->count(); ++i) {
            // Only the entry's first field is compared, and case is ignored.
            if (KComboBoxTblNames->GetText2ARow(i).compare(ArgTableName, Qt::CaseInsensitive) == 0) {
                KComboBoxTblNames->SetItemIndex(i);
                InfoDisplaySet();
                return true;
            }
        }
        return Zu_MsgDlg(this,
                         QStringLiteral("*E:指定されたファイル(") + ArgTableName
                             + QStringLiteral(")に対応するテーブルが存在しません。\r\n　　予めテーブルを作成してから実行して下さい。"),
                         mtError, mbYes | mbIgnore, 0)
            != mrYes;
    });
    Edit_TableComment->setText(read.TableComment);
    // A file the user stopped is not also reported as lacking CREATE TABLE.
    if (!read.Stopped && !read.HasCreate)
        Zu_MsgDlg(this, QStringLiteral("*E:指定されたファイルには CREATE TABLE 文がありません。\r\n　　SQL文を確認して下さい。"),
                  mtError, mbYes, 0);
    // Taken after the callback, so the comments land on the rows of the table it just read.
    QList<TStructureRow> rows = GridRows();
    ApplyColumnComments(rows, read.Comments);
    SetGridRows(rows);
    // An empty text clears the guidance shown at the start.
    Zu_GuidMsg(QString(), StatusBarGuid);
}

void TFormTblInf::CommentSetByCnvPrm(const QString &ArgFNm)
{
    Zu_GuidMsg(QStringLiteral("SQL定義文読込中"), StatusBarGuid);
    const TCommentFile read = ReadCnvPrmComments(ArgFNm);
    // A file that could not be opened leaves the comment field and the grid as they were.
    if (read.Opened) {
        Edit_TableComment->setText(read.TableComment);
        QList<TStructureRow> rows = GridRows();
        ApplyColumnComments(rows, read.Comments);
        SetGridRows(rows);
    }
    Zu_GuidMsg(QString(), StatusBarGuid);
}

void TFormTblInf::SpeedButtonMkOraShiyouClick()
{
    // Reset for every run, so presses from an earlier run do not abort this one.
    FAbortCount = 0;
    // Kept alive for the whole of MakeExcelShiyousyo and given both buttons.
    const TLongRun running(this, SpeedButtonMkOraShiyou, SpeedButtonAbort);
    MakeExcelShiyousyo();
}

void TFormTblInf::SpeedButtonAbortClick()
{
    ++FAbortCount;
}

// The sheets come from the selector's entries and the structure library; the window's grid shows the
// user's table again at the end, however the run ended.
void TFormTblInf::MakeExcelShiyousyo()
{
    const int chosen = KComboBoxTblNames->currentIndex();
    const QString typed = KComboBoxTblNames->Text();
    // Also runs on the early return when replacing the file is refused, so the user's table is
    // read again in every case.
    const auto restore = qScopeGuard([&] {
        KComboBoxTblNames->SetItemIndex(chosen);
        if (chosen < 0)
            KComboBoxTblNames->SetText(typed);
        InfoDisplaySet();
    });
    DbConnection &connect = DMInput->ADOConnection1;
    TTableDefWorkbookJob job;
    job.File = TableDefWorkbookDefaultFile();
    const TZuReplaceReadOnly replace(this, job.File);
    if (!replace.Granted())
        return;
    for (int i = 0; i < KComboBoxTblNames->count(); ++i) {
        // Every entry is passed on: first field, second column and schema; Tandoku and Chosen
        // decide which of them are written.
        job.Tables.append({KComboBoxTblNames->GetText2ARow(i), KComboBoxTblNames->GetTextX(1, i),
                           KComboBoxTblNames->itemData(i, CnsTableSchemaRole).toString()});
    }
    job.Tandoku = CheckBoxTandoku->isChecked();
    job.Chosen = chosen;
    job.Connect = &connect;
    // The reader is built with the opposite of the "単独" box.
    job.Reader = TableDefStructureReader(connect, CheckBoxComment->isChecked(), !job.Tandoku);
    job.Progress = [this](const QString &ArgText) { Zu_GuidMsg(ArgText, StatusBarGuid); };
    job.Aborted = [this] {
        // Handles pending events, so that an abort click is counted between checks.
        QCoreApplication::processEvents();
        return FAbortCount > 0;
    };
    const TTableDefWorkbookResult result = WriteTableDefWorkbook(job);
    // Only an error from saving is reported here.
    if (!result.SaveError.isEmpty())
        Zu_MsgDlg(this, result.SaveError, mtError, mbYes, 0);
}

void TFormTblInf::ButtonDspFileInfoClick()
{
    InfoDisplaySet();
}

void TFormTblInf::BitBtn1Click()
{
    close();
}

void TFormTblInf::Exit1Click()
{
    close();
}

void TFormTblInf::EditGrid1KeyDown(QKeyCombination ArgKey)
{
    if (ArgKey == QKeyCombination(Qt::Key_F3)) {
        FFindNext = true;
        FindDialog1Find();
    } else if (ArgKey == (Qt::CTRL | Qt::Key_F)) {
        // Clearing the last hit makes the next search start at the first data row.
        FSelPos = 0;
        FindDialog1->Open();
    }
}

void TFormTblInf::FindDialog1Find()
{
    // A pending reopening of the dialog is cancelled by any new search.
    Timer1.stop();
    // With no hit recorded, the search starts at the top even when "find next" was asked for;
    // after a hit at row 3, F3 starts at row 4.
    if (FSelPos == 0)
        FFindNext = false;
    const QString what = FindDialog1->FindText();
    const bool matchCase = FindDialog1->MatchCase();
    // Without match case, both the text sought and each cell are upper-cased with Zu_Upper before
    // comparing.
    const QString sought = matchCase ? what : Zu_Upper(what);
    // Only the current column is searched; column 0 is used when no cell is current.
    const int col = std::max(EditGrid1->Col(), 0);
    for (int row = FFindNext ? FSelPos + 1 : EditGrid1->FixedRows(); row < EditGrid1->RowCount(); ++row) {
        const QString cell = EditGrid1->Cells(col, row);
        if ((matchCase ? cell : Zu_Upper(cell)).contains(sought)) {
            EditGrid1->setFocus();
            EditGrid1->SetCurrent(col, row);
            FSelPos = row;
            return;
        }
    }
    // No hit below: the search state resets and the dialog closes before asking whether to start
    // over.
    FSelPos = 0;
    FindDialog1->close();
    EditGrid1->setFocus();
    if (Zu_MsgDlg(this, QStringLiteral("見つかりません(") + what + QStringLiteral(")\r\n最初から探しますか"), mtInformation,
                  mbYes | mbNo, 0) != mrYes)
        return;
    EditGrid1->scrollToTop();
    // The first data row becomes current only when the grid has one.
    if (EditGrid1->RowCount() > EditGrid1->FixedRows())
        EditGrid1->SetCurrent(col, EditGrid1->FixedRows());
    FFindNext = false;
    // After 200 ms, Timer1Timer reopens the dialog; since FSelPos is 0, the next search starts at
    // the top.
    Timer1.start();
}

void TFormTblInf::Timer1Timer()
{
    // Stopped first so the dialog opens only once per start.
    Timer1.stop();
    FindDialog1->Open();
}
