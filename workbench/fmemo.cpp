/*
 * A dialog for typing SQL statements: a statement page (RichEdit1) over a read-only result memo,
 * and on the right a second editor, Memo1B, that a result grid can cover. Each side owns hidden
 * stored pages; 記憶 pushes the editor's text onto pages 1 to 10 and the numbered buttons copy a
 * page back. The constructor builds every control, then LoadMemo fills pages from files and font
 * sizes from the ini file; done() runs FormClose, which writes sizes back and, in debug setups,
 * the pages. Callers read GVemraComWrk_StrRet1, reset to "ERROR" on each show and set to "OK" by
 * the SELECT button.
 */
#include "workbench/fmemo.h"
#include "common/zu_com09.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "controls/numedit.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "workbench/kihontouroku.h"
#include "workbench/memotext.h"
#include "workbench/sqlhighlighter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Global handle to the dialog, passed to FInstance when the dialog is built.
TFormMemo *FormMemo = nullptr;
// Read at each click of 表名, so the inserted name is whatever it holds at that moment.
QString ComWrkTName;

namespace {

// No wrapping and the system's fixed-width font keep the columns of a statement lined up.
QPlainTextEdit *NewEditor(QWidget *ArgParent, const QString &ArgName)
{
    auto *editor = new QPlainTextEdit(ArgParent);
    editor->setObjectName(ArgName);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return editor;
}

// Stored pages are never shown: they only hold text.
TMemoPages NewStoredPages(QWidget *ArgParent, const QString &ArgNamePattern, int ArgFirstNo)
{
    TMemoPages pages{};
    for (int n = 0; n < static_cast<int>(pages.size()); ++n) {
        // Page n is named from the pattern with ArgFirstNo + n in two digits: with "RichEdit%1"
        // and 10, page 0 is RichEdit10 and page 3 RichEdit13; the parent owns and deletes each
        // page.
        QPlainTextEdit *page = NewEditor(ArgParent, ArgNamePattern.arg(ArgFirstNo + n, 2, 10, QLatin1Char('0')));
        page->hide();
        pages[static_cast<size_t>(n)] = page;
    }
    return pages;
}

// 記憶: a text that none of pages 1 to 10 holds goes to page 1, the older ones moving down and page
// 10 dropping out.
void RememberPage(const QPlainTextEdit *ArgEditor, const TMemoPages &ArgPages)
{
    // Page 0 is neither compared nor shifted here.
    const QString text = ArgEditor->toPlainText();
    // A text already on any page from 1 up leaves every page as it is, without moving that page to
    // the front; so an empty editor is dropped while any page is still empty.
    for (size_t n = 1; n < ArgPages.size(); ++n) {
        if (ArgPages[n]->toPlainText() == text)
            return;
    }
    // Shifts from the end so each page is read before it is overwritten: the last page takes the
    // one before it, down to page 2 taking page 1, and the last page's old text is lost.
    for (size_t n = ArgPages.size() - 1; n > 1; --n)
        ArgPages[n]->setPlainText(ArgPages[n - 1]->toPlainText());
    ArgPages[1]->setPlainText(text);
}

} // namespace

// ADOQuery1 is made in the initialiser list because BuildBSide hands it to the grid model.
TFormMemo::TFormMemo(QWidget *parent, const QWidget *ArgMainWindow)
    : QDialog(parent), ADOQuery1(std::make_unique<DbDataset>(DbDataset::Query)), FInstance(FormMemo, this)
{
    setObjectName(QStringLiteral("FormMemo"));
    // Controls come first: LoadMemo and ShowResultGrid work on them.
    BuildControls();
    Zu_FormItemClear(this, 0);
    setWindowTitle(QStringLiteral("FMemo(テーブルメンテ:SQL命令入力用) V0.7JA"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    LoadMemo();
    // A main window narrower than the dialog undoes the maximizing LoadMemo asked for and gives
    // the dialog the main window's size at the top-left corner.
    if (ArgMainWindow && ArgMainWindow->width() < width()) {
        setWindowState(Qt::WindowNoState);
        resize(ArgMainWindow->size());
        move(0, 0);
    }
    ShowResultGrid(false);
}

// ADOQuery1 is a member and is freed after this body but before the base class deletes child
// objects, so without the detaching below DataSource1, a child of the dialog, would briefly point
// at a freed query.
TFormMemo::~TFormMemo()
{
    // The grid model lets go of the query before it is destroyed.
    DataSource1->setDataset(nullptr);
}

void TFormMemo::BuildControls()
{
    // Starting size, before LoadMemo maximizes the window.
    resize(1016, 593);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Each action is owned by the dialog, named, and wired to one handler.
    auto newAction = [this](const QString &name, const QString &caption, void (TFormMemo::*handler)()) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto *menuBar = new QMenuBar(this);
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    fileMenu->addAction(newAction(QStringLiteral("MMRead"), QStringLiteral("Read"), &TFormMemo::Read1Click));
    fileMenu->addAction(newAction(QStringLiteral("MMWrite"), QStringLiteral("Write"), &TFormMemo::Write1Click));
    fileMenu->addSeparator();
    fileMenu->addAction(newAction(QStringLiteral("N3"), QStringLiteral("設定"), &TFormMemo::N3Click));
    // Exit goes through close(), which for a visible QDialog ends in done() below.
    connect(fileMenu->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::close);
    layout->setMenuBar(menuBar);

    layout->addWidget(BuildButtonPanel());

    FSplitter = new QSplitter(Qt::Horizontal, this);
    // Statement page above, result memo below, sharing the left pane four to one.
    auto *left = new QSplitter(Qt::Vertical, FSplitter);
    RichEdit1 = NewEditor(left, QStringLiteral("RichEdit1"));
    // Tab moves on instead of typing a control character into the statement.
    RichEdit1->setTabChangesFocus(true);
    new TSqlHighlighter(RichEdit1, true); // owned by the editor's document
    MemoRet = NewEditor(left, QStringLiteral("MemoRet"));
    MemoRet->setReadOnly(true);
    left->setStretchFactor(0, 4);
    left->setStretchFactor(1, 1);
    // The B side fills the right pane; FormShow caps the left pane on the first show.
    FSplitter->addWidget(BuildBSide());
    layout->addWidget(FSplitter, 1);

    // Built after both editors; pages 0 to 10 are named RichEdit10 to RichEdit20 and Memo00B to
    // Memo10B.
    StoredPages = NewStoredPages(this, QStringLiteral("RichEdit%1"), 10);
    StoredPagesB = NewStoredPages(this, QStringLiteral("Memo%1B"), 0);

    // The statement page's menu: the editing actions and the file actions.
    RichEdit1->setContextMenuPolicy(Qt::ActionsContextMenu);
    RichEdit1->addAction(newAction(QStringLiteral("Z1"), QStringLiteral("元に戻す(&Z)"), &TFormMemo::Z1Click));
    // Both copy entries run CopyClick, which copies the whole text, not only a selection.
    RichEdit1->addAction(newAction(QStringLiteral("Copy1"), QStringLiteral("Copy(&C)"), &TFormMemo::CopyClick));
    RichEdit1->addAction(newAction(QStringLiteral("ClipCopy1"), QStringLiteral("Clip Copy(&C)"), &TFormMemo::CopyClick));
    RichEdit1->addAction(newAction(QStringLiteral("Paste1"), QStringLiteral("貼付(&P)"), &TFormMemo::PasteClick));
    RichEdit1->addAction(newAction(QStringLiteral("Find1"), QStringLiteral("検索(&F) ←"), &TFormMemo::Find1Click));
    RichEdit1->addAction(newAction(QStringLiteral("Find2"), QStringLiteral("検索(&F) →"), &TFormMemo::Find2Click));
    RichEdit1->addAction(newAction(QStringLiteral("Replace1"), QStringLiteral("置換(&R) ←"), &TFormMemo::Replace1Click));
    RichEdit1->addAction(newAction(QStringLiteral("Read1"), QStringLiteral("Read"), &TFormMemo::Read1Click));
    RichEdit1->addAction(newAction(QStringLiteral("Write1"), QStringLiteral("Write"), &TFormMemo::Write1Click));

    // Each find dialog keeps its own editor and search position: FindDialog1 searches RichEdit1
    // from FSelPos, FindDialog2 searches Memo1B from FSelPosB.
    FindDialog1 = new TFindDialog(this, TFindDialog::Find);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    connect(FindDialog1, &TFindDialog::FindRequested, this, [this] { FindNext(FindDialog1, RichEdit1, FSelPos); });
    FindDialog2 = new TFindDialog(this, TFindDialog::Find);
    FindDialog2->setObjectName(QStringLiteral("FindDialog2"));
    connect(FindDialog2, &TFindDialog::FindRequested, this, [this] { FindNext(FindDialog2, Memo1B, FSelPosB); });
    ReplaceDialog1 = new TFindDialog(this, TFindDialog::Replace);
    ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    connect(ReplaceDialog1, &TFindDialog::ReplaceRequested, this, &TFormMemo::ReplaceDialog1Replace);

    // Needs controls from both panels, so it follows their construction; the item lists have line
    // edits because they were made editable.
    for (QObject *watched : std::initializer_list<QObject *>{RichEdit1, Memo1B, NumEditFontSize, NumEditFontSize2,
                                                             ComboBoxItem1->lineEdit(), ComboBoxItem2->lineEdit()})
        watched->installEventFilter(this);
    // 上書 switches the statement page between inserting and overwriting while typing.
    connect(CheckBoxOver, &QCheckBox::toggled, RichEdit1, &QPlainTextEdit::setOverwriteMode);
    // The three builder buttons share one handler, which is told which button was clicked.
    for (QPushButton *builder : {BitBtnMkSel, BitBtnMkIns, BitBtnMakeSql2})
        connect(builder, &QPushButton::clicked, this, [this, builder] { BitBtnMkSelClick(builder); });
    // Both table lists share one handler; true marks the B side's list.
    connect(KComboBoxTblNames1, &QComboBox::activated, this, [this] { KComboBoxTblNames1Change(false); });
    connect(KComboBoxTblNames2, &QComboBox::activated, this, [this] { KComboBoxTblNames1Change(true); });
    KComboBoxTblNames2->lineEdit()->installEventFilter(this);
    for (TNumEdit *edit : {NumEditFontSize, NumEditFontSize2}) {
        // Leaving a font-size edit applies what was typed, Enter or not.
        edit->OnlyEnterOK = false;
        // At most three digits, no decimals, no sign; NumEditFontSizeExit then clamps the value to
        // 6..40.
        edit->SetIntegerLength(3);
        edit->SetDecimalLength(0);
        edit->SetMinus(false);
    }
    // Each font-size edit applies to its own editor.
    connect(NumEditFontSize, &TNumEdit::OnExit, this, [this] { NumEditFontSizeExit(NumEditFontSize, RichEdit1); });
    connect(NumEditFontSize2, &TNumEdit::OnExit, this, [this] { NumEditFontSizeExit(NumEditFontSize2, Memo1B); });
}

// ArgParent must already have a layout. NoFocus keeps the keyboard focus in the editor, so
// insertion buttons type at its cursor; a null handler leaves the wiring to the caller, which
// connects a lambda.
QToolButton *TFormMemo::AddButton(QWidget *ArgParent, const QString &ArgName, const QString &ArgCaption,
                                  void (TFormMemo::*ArgHandler)())
{
    auto *button = new QToolButton(ArgParent);
    button->setObjectName(ArgName);
    button->setText(ArgCaption);
    button->setFocusPolicy(Qt::NoFocus);
    if (ArgHandler)
        connect(button, &QToolButton::clicked, this, ArgHandler);
    ArgParent->layout()->addWidget(button);
    return button;
}

// autoDefault off keeps Enter pressed in the dialog's edits from clicking the button.
QPushButton *TFormMemo::AddPushButton(QWidget *ArgParent, const QString &ArgName, const QString &ArgCaption)
{
    auto *button = new QPushButton(ArgCaption, ArgParent);
    button->setObjectName(ArgName);
    button->setAutoDefault(false);
    ArgParent->layout()->addWidget(button);
    return button;
}

// Four rows of fixed height: recall and run buttons, SQL word insertion, writing and options, then
// table and column lists with the font size.
QWidget *TFormMemo::BuildButtonPanel()
{
    auto *panel = new QWidget(this);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(1);
    auto newRow = [panel, rows] {
        auto *row = new QWidget(panel);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(2);
        rows->addWidget(row);
        return row;
    };

    QWidget *row = newRow();
    AddButton(row, QStringLiteral("SpeedButtonSave"), QStringLiteral("記憶"), &TFormMemo::SpeedButtonSaveClick);
    // Eleven recall buttons, SpeedButton00 to SpeedButton10, the first captioned with a full-width
    // zero; a click replaces the statement page's whole text with page n.
    for (int n = 0; n <= 10; ++n) {
        QToolButton *button = AddButton(row, QStringLiteral("SpeedButton%1").arg(n, 2, 10, QLatin1Char('0')),
                                        n == 0 ? QStringLiteral("０") : QString::number(n), nullptr);
        connect(button, &QToolButton::clicked, this, [this, n] { RecallPage(RichEdit1, StoredPages, n); });
    }
    AddButton(row, QStringLiteral("SpeedButtonChg"), QStringLiteral("入替"), &TFormMemo::SpeedButtonChgClick);
    AddButton(row, QStringLiteral("SpeedButtonClear"), QStringLiteral("CLEAR(F6)"), &TFormMemo::SpeedButtonClearClick);
    AddButton(row, QStringLiteral("SpeedButtonPaste"), QStringLiteral("貼付(&P)"), &TFormMemo::PasteClick);
    // The stretch pushes the abort, run and cancel buttons to the right end.
    qobject_cast<QHBoxLayout *>(row->layout())->addStretch();
    SpeedButtonAbort = AddButton(row, QStringLiteral("SpeedButtonAbort"), QStringLiteral("中　断"),
                                 &TFormMemo::SpeedButtonAbortClick);
    SpeedButtonAbort->hide();
    connect(AddPushButton(row, QStringLiteral("BitBtnExec"), QStringLiteral("EXEC実行(F5)")), &QPushButton::clicked,
            this, &TFormMemo::BitBtnExecClick);
    connect(AddPushButton(row, QStringLiteral("BitBtnSelect"), QStringLiteral("SELECT文実行(F4)")),
            &QPushButton::clicked, this, &TFormMemo::BitBtnSelectClick);
    AddButton(row, QStringLiteral("SpeedButton2"), QStringLiteral("CANCEL"), &TFormMemo::SpeedButton2Click);

    row = newRow();
    // Caption and the text inserted at the cursor; most texts carry spaces so they can go between
    // words.
    struct Insertion { const char *name; QString caption; QString text; };
    const Insertion insertions[] = {
        {"SpeedButtonSELECT", QStringLiteral("SELECT"), QStringLiteral("SELECT ")},
        {"SpeedButtonAster", QStringLiteral("*"), QStringLiteral(" * ")},
        {"SpeedButtonUPDATE", QStringLiteral("UPDATE"), QStringLiteral("UPDATE  SET ")},
        {"SpeedButtonINSERT", QStringLiteral("INSERT"), QStringLiteral("INSERT INTO ")},
        {"SpeedButtonVALUES", QStringLiteral("VALUES"), QStringLiteral(" ) VALUES ( ")},
        {"SpeedButtonFROM", QStringLiteral("FROM"), QStringLiteral(" FROM ")},
        {"SpeedButtonWHERE", QStringLiteral("WHERE"), QStringLiteral(" WHERE ")},
        {"SpeedButtonBETWEEN", QStringLiteral("BETWEEN"), QStringLiteral(" BETWEEN ")},
        {"SpeedButtonAND", QStringLiteral("AND"), QStringLiteral(" AND ")},
        {"SpeedButtonOR", QStringLiteral("OR"), QStringLiteral(" OR ")},
        {"SpeedButtonNOT", QStringLiteral("NOT"), QStringLiteral(" NOT ")},
        {"SpeedButtonORDER", QStringLiteral("ORDER "), QStringLiteral(" ORDER BY DESC")},
    };
    for (const Insertion &insertion : insertions) {
        QToolButton *button = AddButton(row, QLatin1String(insertion.name), insertion.caption, nullptr);
        // Each button captures its own text by value; the array is gone once this method returns.
        connect(button, &QToolButton::clicked, this, [this, text = insertion.text] { InsertText(text); });
    }
    // Found by name after the loop, since the loop keeps no pointers.
    findChild<QToolButton *>(QStringLiteral("SpeedButtonORDER"))->setToolTip(QStringLiteral("DESC [ASC]"));
    QToolButton *tableName = AddButton(row, QStringLiteral("SpeedButtonTName"), QStringLiteral("表名"), nullptr);
    connect(tableName, &QToolButton::clicked, this,
            [this] { InsertText(QLatin1Char(' ') + ComWrkTName + QLatin1Char(' ')); });
    QToolButton *toDate = AddButton(row, QStringLiteral("SpeedButtonTODATE"), QStringLiteral("TO_DATE"), nullptr);
    // MemoDateLiteral builds the literal for the current database type from the present moment;
    // false here for TO_DATE, true below for TO_DTIME.
    connect(toDate, &QToolButton::clicked, this, [this] { InsertText(MemoDateLiteral(GComWrkDBType, Zu_Now(), false)); });
    QToolButton *toDTime = AddButton(row, QStringLiteral("SpeedButtonTODTIME"), QStringLiteral("TO_DTIME"), nullptr);
    connect(toDTime, &QToolButton::clicked, this, [this] { InsertText(MemoDateLiteral(GComWrkDBType, Zu_Now(), true)); });
    qobject_cast<QHBoxLayout *>(row->layout())->addStretch();

    row = newRow();
    AddButton(row, QStringLiteral("SpeedButtonWrite"), QStringLiteral("SQL文書込"), &TFormMemo::SpeedButtonWriteClick);
    AddButton(row, QStringLiteral("SpeedButtonKari"), QStringLiteral("SQL仮書込"), &TFormMemo::SpeedButtonKariClick);
    // SQL文上書 runs the same handler as the menu's Write.
    AddButton(row, QStringLiteral("SpeedButtonUpWrite"), QStringLiteral("SQL文上書"), &TFormMemo::Write1Click);
    EditFID = new QLineEdit(row);
    EditFID->setObjectName(QStringLiteral("EditFID"));
    row->layout()->addWidget(EditFID);
    EditAlias = new QLineEdit(row);
    EditAlias->setObjectName(QStringLiteral("EditAlias"));
    EditAlias->setMaximumWidth(100);
    row->layout()->addWidget(EditAlias);
    // Stores each box through the member reference, so the members are set before BuildControls
    // connects them.
    auto addCheck = [row](QCheckBox *&box, const QString &name, const QString &caption, bool on) {
        box = new QCheckBox(caption, row);
        box->setObjectName(name);
        box->setChecked(on);
        row->layout()->addWidget(box);
    };
    addCheck(CheckBoxOver, QStringLiteral("CheckBoxOver"), QStringLiteral("上書"), false);
    addCheck(CheckBoxAlias, QStringLiteral("CheckBoxAlias"), QStringLiteral("エリアスも書込"), true);
    addCheck(CheckBoxEdOp, QStringLiteral("CheckBoxEdOp"), QStringLiteral("カンマ改行"), false);
    addCheck(CheckBoxExcelIns, QStringLiteral("CheckBoxExcelIns"), QStringLiteral("ExIns"), false);
    // Of the six boxes, エリアスも書込, user_tab_columns and the double-quote option start checked.
    addCheck(CheckBoxUU, QStringLiteral("CheckBoxUU"), QStringLiteral("user_tab_columnsからSQL作成"), true);
    addCheck(CheckBoxDoubleQuote, QStringLiteral("CheckBoxDoubleQuote"), QStringLiteral("漢字列名を\"で囲む"), true);
    qobject_cast<QHBoxLayout *>(row->layout())->addStretch();

    // The table and column lists get a row of their own, as on the right-hand side, so that the
    // panel fits a 1024-pixel screen; long names never widen the window.
    row = newRow();
    KComboBoxTblNames1 = new TKComboBox(row);
    KComboBoxTblNames1->setObjectName(QStringLiteral("KComboBoxTblNames1"));
    // Sized from a minimum content length rather than the longest name, with a 180-pixel floor.
    KComboBoxTblNames1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    KComboBoxTblNames1->setMinimumWidth(180);
    row->layout()->addWidget(KComboBoxTblNames1);
    ComboBoxItem1 = new QComboBox(row);
    ComboBoxItem1->setObjectName(QStringLiteral("ComboBoxItem1"));
    ComboBoxItem1->setEditable(true);
    ComboBoxItem1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxItem1->setMinimumWidth(180);
    row->layout()->addWidget(ComboBoxItem1);
    BitBtnMkSel = AddPushButton(row, QStringLiteral("BitBtnMkSel"), QStringLiteral("SELECT文作成(&S)"));
    BitBtnMkIns = AddPushButton(row, QStringLiteral("BitBtnMkIns"), QStringLiteral("INS作成"));
    // Both parse buttons share this hint.
    const QString toolHint = QStringLiteral("この機能を利用するには := 以降の '(シングルクォーク)からの文字列をMemoにコピーしてください");
    AddButton(row, QStringLiteral("SpeedButtonArrange"), QStringLiteral("整形"), &TFormMemo::SpeedButtonArrangeClick)
        ->setToolTip(toolHint);
    AddButton(row, QStringLiteral("SpeedButton23"), QStringLiteral("解析"), &TFormMemo::SpeedButton23Click)
        ->setToolTip(toolHint);
    qobject_cast<QHBoxLayout *>(row->layout())->addStretch();
    row->layout()->addWidget(new QLabel(QStringLiteral("文字サイズ"), row));
    NumEditFontSize = new TNumEdit(row);
    NumEditFontSize->setObjectName(QStringLiteral("NumEditFontSize"));
    row->layout()->addWidget(NumEditFontSize);
    return panel;
}

// The right-hand pane: a row of B-side buttons, a row of table and column lists, and the stack
// holding Memo1B and the result grid.
QWidget *TFormMemo::BuildBSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *controls = new QWidget(side);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    AddButton(controls, QStringLiteral("SpeedButtonSaveB"), QStringLiteral("記憶"), &TFormMemo::SpeedButtonSaveBClick);
    // Same recall buttons as the statement page, named SpeedButton00B to SpeedButton10B, each
    // copying its page into Memo1B.
    for (int n = 0; n <= 10; ++n) {
        QToolButton *button = AddButton(controls, QStringLiteral("SpeedButton%1B").arg(n, 2, 10, QLatin1Char('0')),
                                        n == 0 ? QStringLiteral("０") : QString::number(n), nullptr);
        connect(button, &QToolButton::clicked, this, [this, n] { RecallPage(Memo1B, StoredPagesB, n); });
    }
    NumEditFontSize2 = new TNumEdit(controls);
    NumEditFontSize2->setObjectName(QStringLiteral("NumEditFontSize2"));
    row->addWidget(NumEditFontSize2);
    SpBtn2Grid = new TSpBtn2(controls);
    SpBtn2Grid->setObjectName(QStringLiteral("SpBtn2Grid"));
    SpBtn2Grid->SetGroupIndex(0);
    SpBtn2Grid->SetOnStr(QStringLiteral("Grid非表示"));
    SpBtn2Grid->SetOffStr(QStringLiteral("Grid表示"));
    SpBtn2Grid->setFocusPolicy(Qt::NoFocus);
    connect(SpBtn2Grid, &TSpBtn2::clicked, this, &TFormMemo::SpBtn2GridClick);
    row->addWidget(SpBtn2Grid);
    auto *toClip = new QPushButton(QStringLiteral("Table To Clip"), controls);
    toClip->setObjectName(QStringLiteral("ButtonTToClip"));
    toClip->setToolTip(QStringLiteral("テーブル名称をクリップボードへコピーします。"));
    toClip->setAutoDefault(false);
    connect(toClip, &QPushButton::clicked, this, &TFormMemo::ButtonTToClipClick);
    row->addWidget(toClip);
    row->addStretch();
    layout->addWidget(controls);

    auto *lists = new QWidget(side);
    auto *listRow = new QHBoxLayout(lists);
    listRow->setContentsMargins(2, 0, 2, 0);
    KComboBoxTblNames2 = new TKComboBox(lists);
    KComboBoxTblNames2->setObjectName(QStringLiteral("KComboBoxTblNames2"));
    KComboBoxTblNames2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listRow->addWidget(KComboBoxTblNames2, 1);
    ComboBoxItem2 = new QComboBox(lists);
    ComboBoxItem2->setObjectName(QStringLiteral("ComboBoxItem2"));
    ComboBoxItem2->setEditable(true);
    ComboBoxItem2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listRow->addWidget(ComboBoxItem2, 1);
    BitBtnMakeSql2 = AddPushButton(lists, QStringLiteral("BitBtnMakeSql2"), QStringLiteral("SELECT文作成(&S)"));
    layout->addWidget(lists);

    // The result grid lies over the B side's memo while it is shown.
    FBStack = new QStackedWidget(side);
    // Memo1B is page 0 of the stack and DBGrid1 page 1.
    Memo1B = NewEditor(FBStack, QStringLiteral("Memo1B"));
    new TSqlHighlighter(Memo1B, true); // owned by the editor's document
    FBStack->addWidget(Memo1B);
    DBGrid1 = new TDBGrid(FBStack);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    FBStack->addWidget(DBGrid1);
    // The model belongs to the dialog and the query to the ADOQuery1 unique_ptr; the destructor
    // detaches them.
    DataSource1 = new TDataGridModel(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1->setGridModel(DataSource1);
    DataSource1->setDataset(ADOQuery1.get());
    layout->addWidget(FBStack, 1);
    return side;
}

// Page number 11 is the statement page itself; 0 to 10 are the stored pages.
void TFormMemo::LoadMemo()
{
    EditFID->clear();
    // Cleared first, since LoadMemoPage leaves an editor untouched when its file cannot be read.
    for (QPlainTextEdit *page : StoredPages)
        page->clear();
    for (int n = 0; n <= 10; ++n)
        LoadMemoPage(n, StoredPages[static_cast<size_t>(n)]);
    LoadMemoPage(11, RichEdit1);
    setWindowState(Qt::WindowMaximized);
    // Missing ini entries give 10; NumEditFontSizeExit then applies the size and writes back the
    // clamped value.
    NumEditFontSize->SetText(Zu_GetIni(MemoIniFile(), QStringLiteral("EDIT"), QStringLiteral("FONTSIZE"), QStringLiteral("10")));
    NumEditFontSizeExit(NumEditFontSize, RichEdit1);
    NumEditFontSize2->SetText(Zu_GetIni(MemoIniFile(), QStringLiteral("EDIT"), QStringLiteral("FONTSIZE2"), QStringLiteral("10")));
    NumEditFontSizeExit(NumEditFontSize2, Memo1B);
}

// Qt's own handling first, then FormShow.
void TFormMemo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormMemo::FormShow()
{
    // Every show starts from ERROR; BitBtnSelectClick sets OK before closing.
    GVemraComWrk_StrRet1 = QStringLiteral("ERROR");
    // The splitter's sizes are only meaningful once it is laid out, hence the wait for the first
    // show.
    if (!FShownOnce) {
        FShownOnce = true;
        // The statement page's side takes at most 900 pixels; the B side gets the rest.
        const QList<int> sizes = FSplitter->sizes();
        // Example: 1300 and 500 become 900 and 900, keeping the total width.
        if (sizes.size() == 2 && sizes[0] >= 901)
            FSplitter->setSizes({900, sizes[1] + sizes[0] - 900});
    }
    RichEdit1->setFocus();
}

// Returning without QDialog::done keeps the dialog open, and a close request made through close()
// is then ignored because the dialog stays visible.
void TFormMemo::done(int r)
{
    // A run under way ends first; its statement can be cancelled with the abort button.
    if (FRunning)
        return;
    // The find and replace dialogs are windows of their own: they leave with the workbench.
    for (QDialog *dialog : {FindDialog1, FindDialog2, ReplaceDialog1})
        dialog->hide();
    // Every way out that reaches here saves: Exit, CANCEL, SELECT and the window's close button.
    FormClose();
    QDialog::done(r);
}

void TFormMemo::FormClose()
{
    // Closing goes on whatever the files allow: every file is tried, and the first that could not be
    // written is told once.
    QString failed;
    auto note = [&failed](bool ArgWritten, const QString &ArgPath) {
        if (!ArgWritten && failed.isEmpty())
            failed = ArgPath;
    };
    // Font sizes are written on every close.
    note(Zu_PutIni(MemoIniFile(), QStringLiteral("EDIT"), QStringLiteral("FONTSIZE"), NumEditFontSize->Text()), MemoIniFile());
    note(Zu_PutIni(MemoIniFile(), QStringLiteral("EDIT"), QStringLiteral("FONTSIZE2"), NumEditFontSize2->Text()), MemoIniFile());
    // Pages are written only when the ini's ALL/DEBUG is YES or GComWrkZuEnv is 1; otherwise page
    // changes are not saved.
    if (Zu_GetIni(MemoIniFile(), QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("NO")) == QLatin1String("YES")
        || GComWrkZuEnv == 1) {
        for (int n = 0; n <= 10; ++n)
            note(SaveMemoPage(n, StoredPages[static_cast<size_t>(n)]), MemoPageFile(n));
        note(SaveMemoPage(11, RichEdit1), MemoPageFile(11));
    }
    if (!failed.isEmpty())
        Zu_MsgBoxOK(QStringLiteral("*E:ファイルに書き込めません。(") + failed + QStringLiteral(")"));
}

void TFormMemo::BitBtnSelectClick()
{
    // Sets OK for the caller and closes ADOQuery1 before the dialog closes.
    GVemraComWrk_StrRet1 = QStringLiteral("OK");
    ADOQuery1->close();
    close();
}

void TFormMemo::SpeedButton2Click()
{
    GVemraComWrk_StrRet1 = QStringLiteral("ERROR");
    close();
}

void TFormMemo::SpeedButtonSaveClick()
{
    RememberPage(RichEdit1, StoredPages);
}

void TFormMemo::SpeedButtonSaveBClick()
{
    RememberPage(Memo1B, StoredPagesB);
}

// Replaces the whole text with page ArgNo; the buttons pass 0 to 10.
void TFormMemo::RecallPage(QPlainTextEdit *ArgEditor, const TMemoPages &ArgPages, int ArgNo)
{
    ArgEditor->setPlainText(ArgPages[static_cast<size_t>(ArgNo)]->toPlainText());
}

// setPlainText clears each editor's undo history, so a swap cannot be undone with 元に戻す.
void TFormMemo::SpeedButtonChgClick()
{
    const QString text = RichEdit1->toPlainText();
    RichEdit1->setPlainText(Memo1B->toPlainText());
    Memo1B->setPlainText(text);
}

void TFormMemo::SpeedButtonClearClick()
{
    RichEdit1->clear();
}

void TFormMemo::Z1Click()
{
    RichEdit1->undo();
}

void TFormMemo::CopyClick()
{
    // Selecting everything first makes both copy entries copy the whole statement, which stays
    // selected afterwards.
    RichEdit1->selectAll();
    RichEdit1->copy();
}

void TFormMemo::PasteClick()
{
    // Inserts the clipboard's plain text at the cursor, replacing any selection.
    RichEdit1->textCursor().insertText(QApplication::clipboard()->text());
}

void TFormMemo::N3Click()
{
    // FormKihon may not exist; then 設定 does nothing.
    if (FormKihon)
        FormKihon->exec();
}

void TFormMemo::NumEditFontSizeExit(TNumEdit *ArgEdit, QPlainTextEdit *ArgEditor)
{
    bool ok = false;
    int size = ArgEdit->Text().trimmed().toInt(&ok);
    // Text that is not a whole number gives 6; others are clamped to 6..40 and written back: "3"
    // becomes 6, "72" 40, " 12 " 12.
    size = std::clamp(ok ? size : 6, 6, 40);
    QFont font = ArgEditor->font();
    font.setPointSize(size);
    ArgEditor->setFont(font);
    ArgEdit->SetText(QString::number(size));
}

void TFormMemo::InsertText(const QString &ArgText)
{
    Zu_MemoInsStr(RichEdit1, ArgText);
}

void TFormMemo::InsertColumnName(const QComboBox *ArgList)
{
    // The trailing comma lets column names be added one after another.
    InsertText(ArgList->currentText() + QLatin1Char(','));
}

bool SaveMemoPage(int ArgNo, const QPlainTextEdit *ArgEditor)
{
    // Creates the page file's folder first; false means the write failed, which FormClose reports.
    const QString path = MemoPageFile(ArgNo);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteTextLines(path, EditorLines(ArgEditor));
}

bool LoadMemoPage(int ArgNo, QPlainTextEdit *ArgEditor)
{
    QStringList lines;
    // An unreadable file returns false and leaves the editor as it was.
    if (!ReadTextLines(MemoPageFile(ArgNo), lines))
        return false;
    SetEditorLines(ArgEditor, lines);
    return true;
}
