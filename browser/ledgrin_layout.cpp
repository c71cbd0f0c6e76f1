// The main window's controls: the top panel, the data grid over the column settings grid, menus.
#include "browser/appicons.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "grid/dbnavigator.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "controls/named.h"
#include "controls/spbtn2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption)
{
    // Each helper passes the new control through named with the given object name and returns it.
    auto *button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, bool checked = false)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    box->setChecked(checked);
    return box;
}

} // namespace

void TFormMain::BuildControls()
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("ADOを利用した汎用ファイルメンテ"));
    // The menus come first. Next are the top panel and a vertical splitter with the data grid
    // above the column settings grid, then the status bar, find dialog and timer.
    BuildMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(BuildTopPanel());

    // PanelClient must exist before BuildColumnPanel runs, because that panel takes PanelClient as
    // its parent.
    PanelClient = named(new QSplitter(Qt::Vertical, central), QStringLiteral("PanelClient"));
    auto *gridPanel = new QWidget(PanelClient);
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // DataSource1 is made before the grid and navigator that bind to it. It is the same model the
    // column settings handlers reload and reformat.
    DataSource1 = new TDataGridModel(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1 = named(new TDBGrid(gridPanel), QStringLiteral("DBGrid1"));
    DBGrid1->setGridModel(DataSource1);
    DBNavigator1 = named(new TDBNavigator(gridPanel), QStringLiteral("DBNavigator1"));
    DBNavigator1->setModel(DataSource1);
    // State, data and post-failure signals from the model go to the form's handlers.
    connect(DataSource1, &TDataGridModel::stateChanged, this, &TFormMain::DataSource1StateChange);
    connect(DataSource1, &TDataGridModel::dataChangedAt, this, &TFormMain::DataSource1DataChange);
    connect(DataSource1, &TDataGridModel::postFailed, this, &TFormMain::ADOTable1PostError);
    gridLayout->addWidget(DBNavigator1);
    gridLayout->addWidget(DBGrid1, 1);

    PanelClient->addWidget(gridPanel);
    PanelClient->addWidget(BuildColumnPanel());
    // Only the data grid grows with the window. The settings grid keeps its height and cannot be
    // collapsed away.
    PanelClient->setStretchFactor(0, 1);
    PanelClient->setCollapsible(1, false);
    // The data grid starts at 500 pixels and the settings panel at its minimum, which
    // BuildColumnPanel sizes to show all eight rows.
    PanelClient->setSizes({500, PanelClient->widget(1)->minimumSizeHint().height()});
    layout->addWidget(PanelClient, 1);
    setCentralWidget(central);

    // Four status panels, 300, 300, 50 and 50 pixels wide; the generators and the connect steps
    // write their guidance and errors here.
    StatusBar1 = named(new TStatusBarPanels({300, 300, 50, 50}, this), QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    FindDialog1 = new TFindDialog(this, TFindDialog::Find);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    // ComFindNext is set before every search the dialog requests.
    connect(FindDialog1, &TFindDialog::FindRequested, this, [this] {
        ComFindNext = true;
        FindDialog1Find();
    });
    // A child under its own name, as the controls are, so that a test can tell whether it runs.
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // A one-second interval; the timer is not started here.
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    resize(1024, 740);
}

QWidget *TFormMain::BuildTopPanel()
{
    auto *panel = named(new QWidget(this), QStringLiteral("PanelTop"));
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);

    auto *connectRow = new QHBoxLayout;
    connectRow->addWidget(new QLabel(QStringLiteral("接続文字列"), panel));
    ComboConnect = named(new TKComboBox(panel), QStringLiteral("ComboConnect"));
    // Three columns, 120, 100 and 900 pixels wide, with the second tinted light green.
    ComboConnect->AddColumn(120);
    ComboConnect->AddColumn(100).SetColor(QColor(0xCC, 0xFF, 0xCC));
    ComboConnect->AddColumn(900);
    ComboConnect->TargetColumn = 2;
    ComboConnect->setMaxVisibleItems(32);
    // The strings can be long: the row gives the box its room, the box never widens the window.
    ComboConnect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboConnect->setMinimumWidth(200);
    // QComboBox::activated is emitted on a user's choice, not on setCurrentIndex. EditConnStrClick
    // therefore calls ComboConnectClick itself after selecting.
    connect(ComboConnect, qOverload<int>(&QComboBox::activated), this, [this] { ComboConnectClick(); });
    connectRow->addWidget(ComboConnect, 1);
    EditConnStr = speedButton(panel, QStringLiteral("EditConnStr"), QStringLiteral("..."));
    connect(EditConnStr, &QToolButton::clicked, this, &TFormMain::EditConnStrClick);
    connectRow->addWidget(EditConnStr);
    // SpBtn2ActiveClick reads this button's Down state to decide between connecting and
    // disconnecting.
    SpBtn2Active = named(new TSpBtn2(panel), QStringLiteral("SpBtn2Active"));
    SpBtn2Active->SetOnStr(QStringLiteral("接続"));
    SpBtn2Active->SetOffStr(QStringLiteral("非接続"));
    connect(SpBtn2Active, &TSpBtn2::clicked, this, &TFormMain::SpBtn2ActiveClick);
    connectRow->addWidget(SpBtn2Active);
    SpeedButtonConnectStrDel = speedButton(panel, QStringLiteral("SpeedButtonConnectStrDel"), QStringLiteral("接続文字列削除"));
    connect(SpeedButtonConnectStrDel, &QToolButton::clicked, this, &TFormMain::SpeedButtonConnectStrDelClick);
    connectRow->addWidget(SpeedButtonConnectStrDel);
    SpeedButtonEnvWrite = speedButton(panel, QStringLiteral("SpeedButtonEnvWrite"), QStringLiteral("環境書込"));
    connect(SpeedButtonEnvWrite, &QToolButton::clicked, this, &TFormMain::SpeedButtonEnvWriteClick);
    connectRow->addWidget(SpeedButtonEnvWrite);
    SpeedButtonClose = speedButton(panel, QStringLiteral("SpeedButtonClose"), QStringLiteral("終了"));
    connect(SpeedButtonClose, &QToolButton::clicked, this, &TFormMain::SpeedButtonCloseClick);
    connectRow->addWidget(SpeedButtonClose);
    rows->addLayout(connectRow);

    auto *tableRow = new QHBoxLayout;
    // The generators take the text before the first comma of this editable box as the table name.
    KComboBoxTblNames = named(new TKComboBox(panel), QStringLiteral("KComboBoxTblNames"));
    KComboBoxTblNames->AddColumn(200);
    KComboBoxTblNames->AddColumn(400).SetColor(QColor(0xCC, 0xFF, 0xCC));
    // Editable, so a table name can be typed as well as chosen.
    KComboBoxTblNames->setEditable(true);
    KComboBoxTblNames->setMaxVisibleItems(32);
    KComboBoxTblNames->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    KComboBoxTblNames->setMinimumWidth(200);
    connect(KComboBoxTblNames, &TKComboBox::OnCloseUp, this, &TFormMain::KComboBoxTblNamesCloseUp);
    tableRow->addWidget(KComboBoxTblNames, 1);
    ButtonGetTblNM = pushButton(panel, QStringLiteral("ButtonGetTblNM"), QStringLiteral("Get Table Name"));
    connect(ButtonGetTblNM, &QPushButton::clicked, this, &TFormMain::ButtonGetTblNMClick);
    tableRow->addWidget(ButtonGetTblNM);
    ButtonTToClip = pushButton(panel, QStringLiteral("ButtonTToClip"), QStringLiteral("Table To Clip"));
    ButtonTToClip->setToolTip(QStringLiteral("テーブル名称をクリップボードへコピーします。"));
    connect(ButtonTToClip, &QPushButton::clicked, this, &TFormMain::ButtonTToClipClick);
    tableRow->addWidget(ButtonTToClip);
    InfoDisplay = pushButton(panel, QStringLiteral("InfoDisplay"), QStringLiteral("表情報(&I)"));
    connect(InfoDisplay, &QPushButton::clicked, this, &TFormMain::InfoDisplayClick);
    tableRow->addWidget(InfoDisplay);
    // When checked, ComboConnectClick returns at once and choosing a connection does nothing.
    CheckBoxMent = checkBox(panel, QStringLiteral("CheckBoxMent"), QStringLiteral("保守"));
    tableRow->addWidget(CheckBoxMent);
    // RecognizeDBType checks this box for Access connections, and a successful connect clears it
    // first.
    CheckBoxCkKanji = checkBox(panel, QStringLiteral("CheckBoxCkKanji"), QStringLiteral("ファイルIDの漢字コード確認しない"));
    CheckBoxCkKanji->setToolTip(QStringLiteral("他ユーザーのファイルを開くときはチェックを入れること"));
    tableRow->addWidget(CheckBoxCkKanji);
    // The decimal buttons share the top panel, and so the exclusive group, with the connect button.
    SpBtnDecimals = named(new TSpBtn2(panel), QStringLiteral("SpBtnDecimals"));
    SpBtnDecimals->SetOffStr(QStringLiteral("小数桁表示0桁"));
    SpBtnDecimals->SetOnStr(QStringLiteral("小数桁表示2桁"));
    // Each lambda passes its own button, so one handler can tell the two decimal buttons apart.
    connect(SpBtnDecimals, &TSpBtn2::clicked, this, [this] { SpBtnDecimalsClick(SpBtnDecimals); });
    tableRow->addWidget(SpBtnDecimals);
    SpBtnDecimals2 = named(new TSpBtn2(panel), QStringLiteral("SpBtnDecimals2"));
    SpBtnDecimals2->SetOffStr(QStringLiteral("小数桁表示4桁"));
    SpBtnDecimals2->SetOnStr(QStringLiteral("小数桁表示6桁"));
    connect(SpBtnDecimals2, &TSpBtn2::clicked, this, [this] { SpBtnDecimalsClick(SpBtnDecimals2); });
    tableRow->addWidget(SpBtnDecimals2);
    rows->addLayout(tableRow);

    auto *openRow = new QHBoxLayout;
    ButtonOpen = pushButton(panel, QStringLiteral("ButtonOpen"), QStringLiteral("表Open(&O)"));
    // ButtonOpen and ButtonSEdit share ButtonOpenClick, which receives the pressed button.
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { ButtonOpenClick(ButtonOpen); });
    openRow->addWidget(ButtonOpen);
    ButtonSEdit = pushButton(panel, QStringLiteral("ButtonSEdit"), QStringLiteral("SQL編集(&S)"));
    connect(ButtonSEdit, &QPushButton::clicked, this, [this] { ButtonOpenClick(ButtonSEdit); });
    openRow->addWidget(ButtonSEdit);
    ButtonClose = pushButton(panel, QStringLiteral("ButtonClose"), QStringLiteral("表Close(&C)"));
    connect(ButtonClose, &QPushButton::clicked, this, &TFormMain::ButtonCloseClick);
    openRow->addWidget(ButtonClose);
    CheckBoxQuery = checkBox(panel, QStringLiteral("CheckBoxQuery"), QStringLiteral("Query利用"));
    connect(CheckBoxQuery, &QCheckBox::clicked, this, &TFormMain::CheckBoxQueryClick);
    openRow->addWidget(CheckBoxQuery);
    CheckBoxReadOnly = checkBox(panel, QStringLiteral("CheckBoxReadOnly"), QStringLiteral("Read Only"));
    openRow->addWidget(CheckBoxReadOnly);
    CheckBoxKensu = checkBox(panel, QStringLiteral("CheckBoxKensu"), QStringLiteral("表示件数限定"));
    openRow->addWidget(CheckBoxKensu);
    openRow->addWidget(new QLabel(QStringLiteral("表示件数"), panel));
    EditKensu = named(new QLineEdit(panel), QStringLiteral("EditKensu"));
    EditKensu->setMaximumWidth(70);
    openRow->addWidget(EditKensu);
    // 列幅記憶 starts checked.
    CheckBoxSaveColSize = checkBox(panel, QStringLiteral("CheckBoxSaveColSize"), QStringLiteral("列幅記憶"), true);
    openRow->addWidget(CheckBoxSaveColSize);
    CheckBoxIAuto = checkBox(panel, QStringLiteral("CheckBoxIAuto"), QStringLiteral("情報自動取出"), true);
    // 情報自動取出 shares CheckBoxQueryClick with Query利用.
    connect(CheckBoxIAuto, &QCheckBox::clicked, this, &TFormMain::CheckBoxQueryClick);
    openRow->addWidget(CheckBoxIAuto);
    SpeedButtonKensu = speedButton(panel, QStringLiteral("SpeedButtonKensu"), QStringLiteral("件数確認"));
    connect(SpeedButtonKensu, &QToolButton::clicked, this, &TFormMain::SpeedButtonKensuClick);
    openRow->addWidget(SpeedButtonKensu);
    LabelKensu = named(new QLabel(panel), QStringLiteral("LabelKensu"));
    LabelKensu->setMinimumWidth(60);
    openRow->addWidget(LabelKensu);
    openRow->addStretch(1);
    rows->addLayout(openRow);

    auto *editRow = new QHBoxLayout;
    Button8 = pushButton(panel, QStringLiteral("Button8"), QStringLiteral("書込"));
    connect(Button8, &QPushButton::clicked, this, &TFormMain::Button8Click);
    editRow->addWidget(Button8);
    Button9 = pushButton(panel, QStringLiteral("Button9"), QStringLiteral("削除(&D)"));
    connect(Button9, &QPushButton::clicked, this, &TFormMain::Button9Click);
    editRow->addWidget(Button9);
    SpeedButtonExec = speedButton(panel, QStringLiteral("SpeedButtonExec"), QStringLiteral("SQL実行(&E)"));
    connect(SpeedButtonExec, &QToolButton::clicked, this, &TFormMain::SpeedButtonExecClick);
    editRow->addWidget(SpeedButtonExec);
    SpeedButtonToday = speedButton(panel, QStringLiteral("SpeedButtonToday"), QStringLiteral("本日作成"));
    // 本日作成 and USER Obj share one handler, told apart by the button passed.
    connect(SpeedButtonToday, &QToolButton::clicked, this, [this] { SpeedButtonTodayClick(SpeedButtonToday); });
    editRow->addWidget(SpeedButtonToday);
    SpeedButtonUserObj = speedButton(panel, QStringLiteral("SpeedButtonUserObj"), QStringLiteral("USER Obj"));
    connect(SpeedButtonUserObj, &QToolButton::clicked, this, [this] { SpeedButtonTodayClick(SpeedButtonUserObj); });
    editRow->addWidget(SpeedButtonUserObj);
    CheckBoxComboNoOpen = checkBox(panel, QStringLiteral("CheckBoxComboNoOpen"), QStringLiteral("ConboBoxでOpenしない"));
    editRow->addWidget(CheckBoxComboNoOpen);
    // The comment option starts checked.
    CheckBoxCopyOracle = checkBox(panel, QStringLiteral("CheckBoxCopyOracle"), QStringLiteral("ファイルコメント(ORACLEのみ)"), true);
    editRow->addWidget(CheckBoxCopyOracle);
    Label_Status = named(new QLabel(QStringLiteral("Status"), panel), QStringLiteral("Label_Status"));
    Label_Status->setMinimumWidth(60);
    editRow->addWidget(Label_Status);
    Label_OnDataChange = named(new QLabel(panel), QStringLiteral("Label_OnDataChange"));
    Label_OnDataChange->setMinimumWidth(130);
    editRow->addWidget(Label_OnDataChange);
    editRow->addStretch(1);
    rows->addLayout(editRow);

    auto *recentRow = new QHBoxLayout;
    // Eight buttons named ButtonMemo1 to ButtonMemo8, each with its digit as mnemonic. They are
    // stored from index 0, so ButtonMemo3 sits at ButtonMemo[2].
    for (int n = 1; n <= 8; ++n) {
        QPushButton *button = pushButton(panel, QStringLiteral("ButtonMemo%1").arg(n), QStringLiteral("ButtonMemo(&%1)").arg(n));
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonMemo1Click(button); });
        // Long table names share the row instead of widening the window past the screen.
        button->setMinimumWidth(button->sizeHint().width());
        // With the size hint ignored, the explicit minimum keeps each caption readable. Stretch 1
        // shares any spare width evenly among the eight.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        recentRow->addWidget(button, 1);
        ButtonMemo[static_cast<size_t>(n - 1)] = button;
    }
    LabelDebug = named(new QLabel(panel), QStringLiteral("LabelDebug"));
    recentRow->addWidget(LabelDebug);
    rows->addLayout(recentRow);
    // The generator row is the top panel's last row. It must be built after SpBtn2Active, whose
    // group index it copies.
    rows->addLayout(BuildGeneratePanel(panel));
    return panel;
}

QHBoxLayout *TFormMain::BuildGeneratePanel(QWidget *ArgPanel)
{
    auto *row = new QHBoxLayout;
    BitBtnMkSql = pushButton(ArgPanel, QStringLiteral("BitBtnMkSql"), QStringLiteral("Insert文作成"));
    // The three buttons share BitBtnMkSqlClick. Its sender picks the script: Update for
    // BitBtnMkUpdateSql, Text for BitBtnMkcsv, otherwise Insert.
    connect(BitBtnMkSql, &QPushButton::clicked, this, [this] { BitBtnMkSqlClick(BitBtnMkSql); });
    row->addWidget(BitBtnMkSql);
    BitBtnMkUpdateSql = pushButton(ArgPanel, QStringLiteral("BitBtnMkUpdateSql"), QStringLiteral("Update文作成"));
    BitBtnMkUpdateSql->setToolTip(QStringLiteral("主KEYが１つの場合のみ作成できます。KEY=NULLはエラー"));
    connect(BitBtnMkUpdateSql, &QPushButton::clicked, this, [this] { BitBtnMkSqlClick(BitBtnMkUpdateSql); });
    row->addWidget(BitBtnMkUpdateSql);
    BitBtnMkcsv = pushButton(ArgPanel, QStringLiteral("BitBtnMkcsv"), QStringLiteral("txt作成"));
    connect(BitBtnMkcsv, &QPushButton::clicked, this, [this] { BitBtnMkSqlClick(BitBtnMkcsv); });
    row->addWidget(BitBtnMkcsv);
    // Checked by default; its state becomes the SkipNull option of the scripts.
    CheckBoxNull = checkBox(ArgPanel, QStringLiteral("CheckBoxNull"), QStringLiteral("NULL不要"), true);
    row->addWidget(CheckBoxNull);
    row->addWidget(new QLabel(QStringLiteral("主KEY列"), ArgPanel));
    // A zero-based column number used for Update scripts. Text that is not an integer counts as 0,
    // and a number outside the columns stops the run.
    EditPrimKey = named(new QLineEdit(ArgPanel), QStringLiteral("EditPrimKey"), QStringLiteral("Update SQL文作成時利用されます"));
    EditPrimKey->setMaximumWidth(40);
    row->addWidget(EditPrimKey);
    SpeedButton3 = speedButton(ArgPanel, QStringLiteral("SpeedButton3"), QStringLiteral("削除SQL作成"));
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormMain::SpeedButton3Click);
    row->addWidget(SpeedButton3);
    // Copies at most 20000 rows to the clipboard as tab-separated text.
    BitBtnCopy = pushButton(ArgPanel, QStringLiteral("BitBtnCopy"), QStringLiteral("Clip Copy(&P)"));
    connect(BitBtnCopy, &QPushButton::clicked, this, &TFormMain::BitBtnCopyClick);
    row->addWidget(BitBtnCopy);
    BitBtnExcelCopy = pushButton(ArgPanel, QStringLiteral("BitBtnExcelCopy"), QStringLiteral("Excel Copy(&P)"));
    connect(BitBtnExcelCopy, &QPushButton::clicked, this, &TFormMain::BitBtnExcelCopyClick);
    row->addWidget(BitBtnExcelCopy);
    // Same parent and group as the connect button: pressing it lets the connect button up.
    SpeedButtonAbort = named(new TSpBtn2(ArgPanel), QStringLiteral("SpeedButtonAbort"));
    SpeedButtonAbort->SetOnStr(QStringLiteral("抽出中止"));
    SpeedButtonAbort->SetOffStr(QStringLiteral("抽出中止"));
    // Relies on SpBtn2Active already existing, which holds because BuildTopPanel creates it before
    // calling this method.
    SpeedButtonAbort->SetGroupIndex(SpBtn2Active->GroupIndex());
    // Hidden until a generator run releases and shows it. A run's end hides it again for the
    // clipboard and workbook copies, while the script runs leave it shown.
    SpeedButtonAbort->hide();
    ComAbortButton = SpeedButtonAbort;
    row->addWidget(SpeedButtonAbort);
    // Shows done/total while a generator runs, with "?" as total while the row count is unknown.
    LabelGenProgress = named(new QLabel(ArgPanel), QStringLiteral("LabelGenProgress"));
    LabelGenProgress->setMinimumWidth(120);
    row->addWidget(LabelGenProgress);
    row->addStretch(1);
    return row;
}

QWidget *TFormMain::BuildColumnPanel()
{
    // Parented to PanelClient, so BuildControls creates the splitter before calling this.
    auto *panel = named(new QWidget(PanelClient), QStringLiteral("PanelColumns"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    SpeedButtonGetSimpleInf = speedButton(panel, QStringLiteral("SpeedButtonGetSimpleInf"), QStringLiteral("簡易表情報"));
    connect(SpeedButtonGetSimpleInf, &QToolButton::clicked, this, &TFormMain::SpeedButtonGetSimpleInfClick);
    buttons->addWidget(SpeedButtonGetSimpleInf);
    SpeedButtonDMake = speedButton(panel, QStringLiteral("SpeedButtonDMake"), QStringLiteral("Data作成"));
    connect(SpeedButtonDMake, &QToolButton::clicked, this, &TFormMain::SpeedButtonDMakeClick);
    buttons->addWidget(SpeedButtonDMake);
    // EditFirst and EditEnd give the range that SpeedButtonDMakeClick stores: an empty first
    // counts as 1, and the end is never below the first.
    EditFirst = named(new QLineEdit(panel), QStringLiteral("EditFirst"), QStringLiteral("データ追加時この項目は無視されます"));
    EditFirst->setMaximumWidth(50);
    buttons->addWidget(EditFirst);
    EditEnd = named(new QLineEdit(panel), QStringLiteral("EditEnd"));
    EditEnd->setMaximumWidth(50);
    buttons->addWidget(EditEnd);
    SpeedButton4 = speedButton(panel, QStringLiteral("SpeedButton4"), QStringLiteral("列名変更(&R)"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormMain::SpeedButton4Click);
    buttons->addWidget(SpeedButton4);
    SpeedButtonDBCopy = speedButton(panel, QStringLiteral("SpeedButtonDBCopy"), QStringLiteral("DataCopy"));
    connect(SpeedButtonDBCopy, &QToolButton::clicked, this, &TFormMain::SpeedButtonDBCopyClick);
    buttons->addWidget(SpeedButtonDBCopy);
    SpeedButton1 = speedButton(panel, QStringLiteral("SpeedButton1"), QStringLiteral("表示形式変更"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormMain::SpeedButton1Click);
    buttons->addWidget(SpeedButton1);
    // The caption starts empty and becomes the connection's version after a click. The minimum
    // width keeps the empty button clickable.
    SpeedButton2 = speedButton(panel, QStringLiteral("SpeedButton2"), QString());
    SpeedButton2->setMinimumWidth(24);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormMain::SpeedButton2Click);
    buttons->addWidget(SpeedButton2);
    // The stretch pushes DB Copy and DB 比較 to the right edge.
    buttons->addStretch(1);
    ButtonDBCopy = pushButton(panel, QStringLiteral("ButtonDBCopy"), QStringLiteral("DB Copy"));
    connect(ButtonDBCopy, &QPushButton::clicked, this, &TFormMain::ButtonDBCopyClick);
    buttons->addWidget(ButtonDBCopy);
    ButtonDBCheck = pushButton(panel, QStringLiteral("ButtonDBCheck"), QStringLiteral("DB 比較"));
    connect(ButtonDBCheck, &QPushButton::clicked, this, &TFormMain::ButtonDBCheckClick);
    buttons->addWidget(ButtonDBCheck);
    layout->addLayout(buttons);

    EditGrid1 = named(new TEditGrid(panel), QStringLiteral("EditGrid1"));
    // Eight rows and two columns until SpeedButtonGetSimpleInfClick widens it to one column per
    // field plus one.
    EditGrid1->SetRowCount(8);
    EditGrid1->SetColCount(2);
    EditGrid1->SetDataRowHeights(24);
    EditGrid1->SetEditing(true);
    // The row and column the signal carries are not passed on; EditGrid1DblClick reads the grid's
    // current Col and Row instead.
    connect(EditGrid1, &QTableWidget::cellDoubleClicked, this, &TFormMain::EditGrid1DblClick);
    // All eight rows stay in sight, with room for the scroll bar that many columns bring.
    EditGrid1->setMinimumHeight(8 * EditGrid1->RowHeights(0) + 2 * EditGrid1->frameWidth()
                                + EditGrid1->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(EditGrid1, 1);
    return panel;
}

void TFormMain::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    // Removes connect strings through ConnectStrReadWrite with "delete".
    file->addAction(QStringLiteral("ADO接続文字列削除"), this, &TFormMain::ADO1Click)->setObjectName(QStringLiteral("ADO1"));
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"), this, &TFormMain::ENDE1Click)->setObjectName(QStringLiteral("ENDE1"));
    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->addAction(QStringLiteral("テーブル構造表示"), this, &TFormMain::InfoDisplayClick);
    QMenu *view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(QStringLiteral("エリアス情報表示"), this, &TFormMain::N3Click)->setObjectName(QStringLiteral("N3"));
    view->addSeparator();
    // Icons 1 to 9 get full-width digits in their captions; any beyond 9 use ordinary numbers.
    static const char *const fullWidth[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int k = 1; k <= AppIconCount; ++k) {
        const QString caption = QStringLiteral("アイコン")
            + (k <= 9 ? QString::fromUtf8(fullWidth[k - 1]) : QString::number(k));
        // The action passes the zero-based number: the entry アイコン３ calls N6Click(2) and shows
        // AppIcon(2).
        view->addAction(AppIcon(k - 1), caption, this, [this, k] { N6Click(k - 1); });
    }
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(QStringLiteral("Help"), this, &TFormMain::Contents1Click)->setObjectName(QStringLiteral("Contents1"));
    help->addSeparator();
    help->addAction(QStringLiteral("バージョン情報"), this, &TFormMain::About1Click)->setObjectName(QStringLiteral("About1"));
}
