#pragma once
// The SQL workbench: the statement page with eleven stored pages and a history, the B side with
// pages of its own, insertion buttons, find and replace, and reading and writing SQL files.
#include "common/zu_single.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class DbDataset;
class QCheckBox;
class QDateTime;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TFindDialog;
class TDataGridModel;
class TDBGrid;
class TKComboBox;
class TNumEdit;
class TSpBtn2;

// The shared table name: set by the main window before showing the workbench; "表名" inserts it.
extern QString ComWrkTName;
// The column caches of the two sides: the table whose columns the side's column list holds, and that
// table's key columns as the builders write them, joined by ",".
extern QString GComWrkT1Name;
extern QString GComWrkT1IndexName;
extern QString GComWrkT2Name;
extern QString GComWrkT2IndexName;

using TMemoPages = std::array<QPlainTextEdit *, 11>;

class TFormMemo : public QDialog {
    Q_OBJECT
public:
    // Narrower than `ArgMainWindow`, the workbench takes its size.
    explicit TFormMemo(QWidget *parent = nullptr, const QWidget *ArgMainWindow = nullptr);
    ~TFormMemo() override;

    // Loads the pages from the page files and the font sizes from the workbench settings file.
    void LoadMemo();
    // "SELECT文実行(F4)": hands the statement page back to the main window ("OK") and closes.
    void BitBtnSelectClick();
    // "EXEC実行(F5)": runs the statements of the page on the main connection, one after the other,
    // each reported in the result memo; the rows of a query go to the result grid.
    void BitBtnExecClick();
    // The abort button: cancels the statement running on the server; the run stops there.
    void SpeedButtonAbortClick();
    // The grid button: down shows the result grid over the B side, up hides it.
    void SpBtn2GridClick();
    // "Table To Clip": the B side's table entries, name TAB second text, on the clipboard.
    void ButtonTToClipClick();
    // "整形" and "解析" on the statement page.
    void SpeedButtonArrangeClick();
    void SpeedButton23Click();
    // "SELECT文作成(&S)" of either side and "INS作成": a statement of all columns of the side's table.
    void BitBtnMkSelClick(QPushButton *Sender);
    // Fills ArgComboBox with the columns of table ArgFID and ArgTypes with their types; returns the
    // key columns as the builders write them, joined by ","; empty for an empty name.
    QString GetColumn(const QString &ArgFID, QComboBox *ArgComboBox, QStringList *ArgTypes);
    // A table chosen on a side: its columns and keys are read unless the side's cache holds them.
    void KComboBoxTblNames1Change(bool ArgSideB);

    // The statement page (page file 11) and the stored pages 0 to 10 (RichEdit10 to RichEdit20, files 0 to 10).
    QPlainTextEdit *RichEdit1 = nullptr;
    TMemoPages StoredPages{};
    // The B side and its stored pages (Memo00B to Memo10B); kept only while the program runs.
    QPlainTextEdit *Memo1B = nullptr;
    TMemoPages StoredPagesB{};
    QPlainTextEdit *MemoRet = nullptr;

    // The workbench's own query on the main connection and the result grid showing its rows.
    std::unique_ptr<DbDataset> ADOQuery1;
    TDataGridModel *DataSource1 = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    TSpBtn2 *SpBtn2Grid = nullptr;
    QToolButton *SpeedButtonAbort = nullptr;
    QPushButton *BitBtnMkSel = nullptr;
    QPushButton *BitBtnMkIns = nullptr;
    QPushButton *BitBtnMakeSql2 = nullptr;

    // Table selectors and column lists of the two sides; the main window fills them.
    TKComboBox *KComboBoxTblNames1 = nullptr;
    TKComboBox *KComboBoxTblNames2 = nullptr;
    QComboBox *ComboBoxItem1 = nullptr;
    QComboBox *ComboBoxItem2 = nullptr;

    QLineEdit *EditFID = nullptr;
    QLineEdit *EditAlias = nullptr;
    QCheckBox *CheckBoxOver = nullptr;
    QCheckBox *CheckBoxAlias = nullptr;
    QCheckBox *CheckBoxEdOp = nullptr;
    QCheckBox *CheckBoxExcelIns = nullptr;
    QCheckBox *CheckBoxUU = nullptr;
    QCheckBox *CheckBoxDoubleQuote = nullptr;
    TNumEdit *NumEditFontSize = nullptr;
    TNumEdit *NumEditFontSize2 = nullptr;

    // The main window's row limit ("表示件数限定" and the text of its count), given each time it shows
    // the workbench; the SELECT builder writes it.
    bool RowLimitOn = false;
    QString RowLimitText;

    // The file name the save dialog proposes; "*.sql" until a file is read or written.
    QString SaveDialogFileName = QStringLiteral("*.sql");

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildButtonPanel();
    QWidget *BuildBSide();
    QToolButton *AddButton(QWidget *ArgParent, const QString &ArgName, const QString &ArgCaption,
                           void (TFormMemo::*ArgHandler)());
    void FormShow();
    void FormClose();

    // One side of the builders: its selector, column list, cache and the columns' types.
    struct TBuilderSide {
        TKComboBox *Selector;
        QComboBox *Columns;
        QString &TableName;
        QString &IndexName;
        QStringList &Types;
        QString &Connection;
    };
    TBuilderSide BuilderSide(bool ArgSideB);
    QPushButton *AddPushButton(QWidget *ArgParent, const QString &ArgName, const QString &ArgCaption);

    // Running statements.
    bool RunStatement(const QString &ArgSql, int ArgNo);
    void ReportFailure(const QString &ArgFixedText, int ArgNo);
    void StatementWaiting();
    void ShowResultGrid(bool ArgShow);

    // Pages.
    void SpeedButtonSaveClick();
    void SpeedButtonSaveBClick();
    void SpeedButtonChgClick();
    void SpeedButtonClearClick();
    void RecallPage(QPlainTextEdit *ArgEditor, const TMemoPages &ArgPages, int ArgNo);

    // Insertion at the caret of the statement page.
    void InsertText(const QString &ArgText);
    void InsertColumnName(const QComboBox *ArgList);

    // SQL files.
    void Read1Click();
    void SpeedButtonWriteClick();
    void SpeedButtonKariClick();
    void Write1Click();
    void SaveKeyDown();
    bool WriteSqlFile(bool ArgAsk);
    bool WriteLines(const QString &ArgName, const QStringList &ArgLines);

    // Find and replace.
    void Find1Click();
    void Find2Click();
    void Replace1Click();
    void FindNext(TFindDialog *ArgDialog, QPlainTextEdit *ArgEditor, int &ArgSelPos);
    void ReplaceDialog1Replace(bool ArgAll);

    // Editing.
    void Z1Click();
    void CopyClick();
    void PasteClick();
    void N3Click();
    void SpeedButton2Click();
    void NumEditFontSizeExit(TNumEdit *ArgEdit, QPlainTextEdit *ArgEditor);
    bool RichEdit1KeyDown(QPlainTextEdit *ArgEditor, const QKeyEvent *ArgKey);

    QSplitter *FSplitter = nullptr;
    TFindDialog *FindDialog1 = nullptr;
    TFindDialog *FindDialog2 = nullptr;
    TFindDialog *ReplaceDialog1 = nullptr;
    // 1-based text position of the last hit of each find dialog, 0 when no search is under way.
    int FSelPos = 0;
    int FSelPosB = 0;
    bool FShownOnce = false;
    QStackedWidget *FBStack = nullptr;
    // The types of the columns in the column lists, and the connection they were read on.
    QStringList FT1Types;
    QStringList FT2Types;
    QString FT1Connection;
    QString FT2Connection;
    // A run of "EXEC実行(F5)" is under way: the window takes input only on the abort button.
    bool FRunning = false;
    int FAbortCount = 0;
    TSingleInstance<TFormMemo> FInstance;
};

extern TFormMemo *FormMemo;

// Writes an editor's lines to a page file (code page 932, CR LF), replacing it whole.
bool SaveMemoPage(int ArgNo, const QPlainTextEdit *ArgEditor);
// Loads a page file into an editor; false (the editor unchanged) when the file cannot be read.
bool LoadMemoPage(int ArgNo, QPlainTextEdit *ArgEditor);
// The literal of today's date (or with ArgWithTime the date and time) that the date buttons insert,
// in the form of the database kind `ArgDBType`.
QString MemoDateLiteral(const QString &ArgDBType, const QDateTime &ArgNow, bool ArgWithTime);
