#pragma once
// The table-information window: the structure of one table (columns, types, sizes, index marks,
// comments), its comment and its indexes, read through the structure library; and the search in
// the structure grid.
#include "catalog/tablestructure.h"
#include "common/zu_single.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

class DbConnection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TEditGrid;
class TFindDialog;
class TKComboBox;
class TStatusBarPanels;

class TFormTblInf : public QDialog {
    Q_OBJECT
public:
    explicit TFormTblInf(QWidget *parent = nullptr);
    ~TFormTblInf() override;

    // The selector whose text, entries and chosen entry this window's selector takes each time it is
    // shown (the main window's table selector).
    void SetSourceSelector(const TKComboBox *ArgSelector);

    // Fills the structure grid and the table comment: "ERROR" for an empty name (nothing else
    // happens), else the kind text, also when the reading failed (its message is shown in a box).
    QString GetTableInfo(const QString &ArgTableID, DbConnection &ArgConnect, int ArgOp);
    // Fills the index list and the key label: the key's columns (Oracle's catalog) or the column
    // list of the table's first index (PostgreSQL); empty when there is none.
    QString GetIndexsInfo(const QString &ArgTableID, DbConnection &ArgConnect);
    // Reads the table chosen in the selector through the main connection.
    void InfoDisplaySet();
    // The table the selector names: the chosen entry's first field, else the selector's text.
    QString SelectedTable() const;

    void ButtonDspFileInfoClick();
    void BitBtn1Click();
    void Exit1Click();

    // The structure as text and statements: the DDL script, the comments stored in the database,
    // the clipboard texts, names and comments swapped.
    void BitBtn_MkSQLClick();
    void BitBtn_CommentClick();
    void BitBtn_CopyClick();
    void C1Click();
    void BitBtn4Click();
    void BitBtn3Click();
    // Comments from a DDL file or a conversion-parameter file into the grid.
    void Open2Click();
    void N3Click();
    void CommentSet(const QString &ArgFNm);
    void CommentSetByCnvPrm(const QString &ArgFNm);
    // "ORACLE仕様書作成": the table-definition workbook of the chosen table ("単独") or of every entry of
    // the selector, written while the abort button stands in the start button's place.
    void SpeedButtonMkOraShiyouClick();
    void SpeedButtonAbortClick();
    void MakeExcelShiyousyo();

    // The save dialog (filter, initial name) and the open dialog (filter): the chosen file, empty
    // when cancelled. Replaceable, so that the actions run without a dialog.
    std::function<QString(const QString &, const QString &)> SaveFileName;
    std::function<QString(const QString &)> OpenFileName;
    // F3 searches on; Ctrl+F opens the find dialog anew.
    void EditGrid1KeyDown(QKeyCombination ArgKey);
    void FindDialog1Find();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    // While the workbook is written, input to the window but for the abort button is held back.

private:
    void FormCreate();
    void FormShow();
    void BuildControls();
    void BuildMenus();
    // The grid's data rows, and the grid filled with rows (its data rows replaced).
    QList<TStructureRow> GridRows() const;
    void SetGridRows(const QList<TStructureRow> &ArgRows);
    QStringList IndexLines() const;
    // The main connection's kind: how names and types are written.
    DbKind ConnectionKind() const;
    // The caption while a file is worked on.
    void ShowFileCaption(const QString &ArgFNm);

    TSingleInstance<TFormTblInf> FInstance;
    QPointer<const TKComboBox> FSourceSelector;
    // The grid row of the last search hit; 0 when no search is under way.
    int FSelPos = 0;
    // The search goes on below the last hit (the dialog's "find next" and F3).
    bool FFindNext = false;
    // Every primary-key column of the table last read, in key order.
    QStringList FKeyColumns;
    // The abort button's presses while the workbook is written.
    int FAbortCount = 0;

    TKComboBox *KComboBoxTblNames = nullptr;
    QLineEdit *Edit_TableComment = nullptr;
    QCheckBox *CheckBoxComment = nullptr;
    QCheckBox *CheckBoxTandoku = nullptr;
    QCheckBox *CheckBoxShiyou = nullptr;
    QPushButton *ButtonDspFileInfo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn_MkSQL = nullptr;
    QPushButton *BitBtn_Comment = nullptr;
    QPushButton *BitBtn_Copy = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *SpeedButtonMkOraShiyou = nullptr;
    QPushButton *SpeedButtonAbort = nullptr;
    TEditGrid *EditGrid1 = nullptr;
    QListWidget *ListBoxIndexInfo = nullptr;
    QLabel *LabelPKey = nullptr;
    TStatusBarPanels *StatusBarGuid = nullptr;
    TFindDialog *FindDialog1 = nullptr;
    QTimer Timer1;
};

extern TFormTblInf *FormTblInf;
