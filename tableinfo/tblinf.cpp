#include "tableinfo/tblinf.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "controls/editgrid.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "dbaccess/inputd.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

TFormTblInf *FormTblInf = nullptr;

namespace {

struct TGridColumn {
    const char *Header;
    int Width;
};

// The structure grid's columns, in the order of the CnsRetu constants.
constexpr TGridColumn CnsGridColumns[CnsRetuCount] = {
    {"No", 30},    {"項目名", 150}, {"型", 50},    {"サイズ", 50}, {"文字表示位置", 90},
    {"Index", 60}, {"表示幅", 50},  {"コメント", 200}, {"桁数", 40}, {"小数", 40},
};

template <typename T>
T *named(T *widget, const QString &name, const QString &hint = QString())
{
    widget->setObjectName(name);
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    return widget;
}

// Buttons of a dialog never become its default: Enter in the selector or the grid presses nothing.
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint = QString())
{
    auto *button = named(new QPushButton(caption, parent), name, hint);
    button->setAutoDefault(false);
    return button;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    box->setChecked(true);
    return box;
}

} // namespace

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
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &TFormTblInf::Timer1Timer);
    BuildControls();
    FormCreate();
}

TFormTblInf::~TFormTblInf() = default;

void TFormTblInf::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);

    auto *menu = named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    QMenu *file = menu->addMenu(QStringLiteral("ファイル(&F)"));
    QAction *exit = file->addAction(QStringLiteral("終了(&X)"), this, &TFormTblInf::Exit1Click);
    exit->setObjectName(QStringLiteral("Exit1"));
    layout->setMenuBar(menu);

    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(named(new QLabel(QStringLiteral("表　名 : "), this), QStringLiteral("Label4")));
    KComboBoxTblNames = named(new TKComboBox(this), QStringLiteral("KComboBoxTblNames"));
    KComboBoxTblNames->AddColumn(200);
    KComboBoxTblNames->AddColumn(300);
    KComboBoxTblNames->setEditable(true);
    KComboBoxTblNames->setMaxVisibleItems(32);
    KComboBoxTblNames->setMinimumWidth(200);
    tableRow->addWidget(KComboBoxTblNames, 1);
    Edit_TableComment = named(new QLineEdit(this), QStringLiteral("Edit_TableComment"));
    tableRow->addWidget(Edit_TableComment, 2);
    layout->addLayout(tableRow);

    auto *buttonRow = new QHBoxLayout;
    CheckBoxComment = checkBox(this, QStringLiteral("CheckBoxComment"), QStringLiteral("コメント取出"));
    CheckBoxTandoku = checkBox(this, QStringLiteral("CheckBoxTandoku"), QStringLiteral("単独"));
    CheckBoxShiyou = checkBox(this, QStringLiteral("CheckBoxShiyou"), QStringLiteral("仕様書用"));
    for (QCheckBox *box : {CheckBoxComment, CheckBoxTandoku, CheckBoxShiyou})
        buttonRow->addWidget(box);
    ButtonDspFileInfo = pushButton(this, QStringLiteral("ButtonDspFileInfo"), QStringLiteral("表情報(&I)"));
    connect(ButtonDspFileInfo, &QPushButton::clicked, this, &TFormTblInf::ButtonDspFileInfoClick);
    buttonRow->addWidget(ButtonDspFileInfo);
    buttonRow->addStretch(1);
    BitBtn1 = pushButton(this, QStringLiteral("BitBtn1"), QStringLiteral("　終了(&C)"), QStringLiteral("元の画面へ"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormTblInf::BitBtn1Click);
    buttonRow->addWidget(BitBtn1);
    layout->addLayout(buttonRow);

    auto *splitter = named(new QSplitter(Qt::Vertical, this), QStringLiteral("Splitter1"));
    auto *panel1 = named(new QWidget(splitter), QStringLiteral("Panel1"));
    auto *gridLayout = new QVBoxLayout(panel1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(named(new QLabel(QStringLiteral("フィールド情報"), panel1), QStringLiteral("Label1")));
    EditGrid1 = named(new TEditGrid(panel1), QStringLiteral("EditGrid1"));
    EditGrid1->SetColCount(CnsRetuCount);
    EditGrid1->SetRowCount(1);
    EditGrid1->SetFixedRows(1);
    EditGrid1->SetFixedCols(0);
    for (int c = 0; c < CnsRetuCount; ++c) {
        EditGrid1->SetColWidths(c, CnsGridColumns[c].Width);
        EditGrid1->SetCells(c, 0, QString::fromUtf8(CnsGridColumns[c].Header));
    }
    EditGrid1->ApplyColumns();
    EditGrid1->SetDataRowHeights(24);
    EditGrid1->SetEditing(true);
    EditGrid1->FocusColor = Qt::yellow;
    gridLayout->addWidget(EditGrid1, 1);
    // The search keys reach the grid also while a cell's editor has the focus.
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), EditGrid1);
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
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({347, 151});
    layout->addWidget(splitter, 1);

    LabelPKey = named(new QLabel(this), QStringLiteral("LabelPKey"));
    LabelPKey->hide();

    StatusBarGuid = named(new TStatusBarPanels({400, 50}, this), QStringLiteral("StatusBarGuid"));
    layout->addWidget(StatusBarGuid);

    FindDialog1 = named(new TFindDialog(this, TFindDialog::Find), QStringLiteral("FindDialog1"));
    connect(FindDialog1, &TFindDialog::FindRequested, this, [this] {
        FFindNext = true;
        FindDialog1Find();
    });
}

void TFormTblInf::FormCreate()
{
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    Zu_FormItemClear(this, 0);
    StatusBarGuid->SetPanelText(0, QStringLiteral("確認したら「終了」ボタンを押して下さい。"));
}

void TFormTblInf::SetSourceSelector(const TKComboBox *ArgSelector)
{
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
        KComboBoxTblNames->clear();
        for (int i = 0; i < FSourceSelector->count(); ++i)
            KComboBoxTblNames->addItem(FSourceSelector->itemText(i));
        const int chosen = FSourceSelector->currentIndex();
        KComboBoxTblNames->SetItemIndex(chosen);
        if (chosen < 0)
            KComboBoxTblNames->SetText(FSourceSelector->Text());
    }
    Edit_TableComment->clear();
    InfoDisplaySet();
}

QString TFormTblInf::SelectedTable() const
{
    return KComboBoxTblNames->currentIndex() >= 0 ? KComboBoxTblNames->GetText2A() : KComboBoxTblNames->Text();
}

void TFormTblInf::InfoDisplaySet()
{
    const QString table = SelectedTable();
    GetTableInfo(table, DMInput->ADOConnection1, 0);
    GetIndexsInfo(table, DMInput->ADOConnection1);
}

QString TFormTblInf::GetTableInfo(const QString &ArgTableID, DbConnection &ArgConnect, int ArgOp)
{
    if (ArgTableID.isEmpty())
        return QStringLiteral("ERROR");
    // Emptied before the reading: a reading that fails never leaves another table's rows behind.
    EditGrid1->SetRowCount(EditGrid1->FixedRows());
    const TTableStructure structure = ReadTableStructure(ArgConnect, ArgTableID, ArgOp, CheckBoxComment->isChecked());
    EditGrid1->BeginUpdate();
    EditGrid1->SetRowCount(EditGrid1->FixedRows() + static_cast<int>(structure.Rows.size()));
    for (int i = 0; i < structure.Rows.size(); ++i) {
        for (int c = 0; c < CnsRetuCount; ++c)
            EditGrid1->SetCells(c, EditGrid1->FixedRows() + i, structure.Rows[i][c]);
    }
    // The form's widths at least, wider where a text would be cut off.
    const QFontMetrics metrics(EditGrid1->font());
    for (int c = 0; c < CnsRetuCount; ++c) {
        int width = CnsGridColumns[c].Width;
        for (const TStructureRow &row : structure.Rows)
            width = std::max(width, metrics.horizontalAdvance(row[c]) + 8);
        EditGrid1->SetColWidths(c, width);
    }
    EditGrid1->EndUpdate();
    Edit_TableComment->setText(structure.TableComment);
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
    return indexes.Result;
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
        FSelPos = 0;
        FindDialog1->Open();
    }
}

void TFormTblInf::FindDialog1Find()
{
    Timer1.stop();
    if (FSelPos == 0)
        FFindNext = false;
    const QString what = FindDialog1->FindText();
    const bool matchCase = FindDialog1->MatchCase();
    const QString sought = matchCase ? what : Zu_Upper(what);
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
    FSelPos = 0;
    FindDialog1->close();
    EditGrid1->setFocus();
    if (Zu_MsgDlg(this, QStringLiteral("見つかりません(") + what + QStringLiteral(")\r\n最初から探しますか"), mtInformation,
                  mbYes | mbNo, 0) != mrYes)
        return;
    EditGrid1->scrollToTop();
    if (EditGrid1->RowCount() > EditGrid1->FixedRows())
        EditGrid1->SetCurrent(col, EditGrid1->FixedRows());
    FFindNext = false;
    Timer1.start();
}

void TFormTblInf::Timer1Timer()
{
    Timer1.stop();
    FindDialog1->Open();
}
