#pragma once
// The main window: the hub from which every other window is reached.
#include "common/zu_workenv.h"
#include "dbaccess/db_kind.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class DbConnection;
class DbDataset;
class DbError;
class QAction;
class QCheckBox;
class QDialog;
class QHBoxLayout;
class TFindDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class TDBGrid;
class TDBNavigator;
class TDataGridModel;
class TEditGrid;
class TKComboBox;
class TSpBtn2;
class TStatusBarPanels;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // ArgArgs: the command line whose switches the window follows, the program first.
    explicit TFormMain(const QStringList &ArgArgs = {}, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The rows of the column settings grid.
    static constexpr int CnsGyoFID = 0, CnsGyoKata = 1, CnsGyoFV = 2, CnsGyoAdd = 3, CnsGyoStr = 4,
                         CnsGyoComm = 5, CnsGyoDispF = 6, CnsGyoDispW = 7;
    // The save dialog of the generators: (filter, initial name) -> the chosen file, empty when
    // cancelled. Replaceable so that the generators can run without a dialog.
    std::function<QString(const QString &, const QString &)> GenerateSaveFileName;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Start-up, environment and life cycle.
    void FormCreate(const QStringList &ArgArgs);
    void FormShow();
    void FormClose();
    void FormKeyUp(QKeyEvent *event);
    void WMSysCommand();
    QString GetUserID() const;
    // The command-line switches (the first argument is the program).
    void ReadSwitches(const QStringList &ArgArgs);
    void LoadEnv();
    void IConChange(int ArgNo);
    void SpeedButtonEnvWriteClick();
    void SpeedButtonCloseClick();
    // Before the window closes: a row being edited is posted, discarded or kept, as the user answers;
    // false when the window is to stay.
    bool SettlePendingRow();
    void ENDE1Click();
    void About1Click();
    void Contents1Click();
    // The icon menu: item k shows image k - 1.
    void N6Click(int ArgNo);
    // On a first start with no remembered strings: creates the demo database and chooses it.
    void OfferDemoDatabase();
    QString EnvSection() const;
    // Writes the recent tables, the pages and the connection list; the file that could not be written, if any.
    QString WriteEnv();

    // Connection strings and connecting.
    // The connection list in the program settings file: "read", "delete", "CLOSE" or empty (write).
    void ConnectStrReadWrite(const QString &ArgFlag, const QString &ArgConnect);
    // The chosen connection string (the selector's value), password in the clear.
    QString ChosenConnectString() const;
    // The selector's text as the rest of the window reads it (the chosen string, password masked).
    QString ConnectSelectorText() const;
    // The data source of the chosen connection string, as its selector entry shows it.
    QString ChosenDataSource() const;
    // The caption: the title given by "-T:", else the chosen connection's data source.
    void CaptionFromConnect();
    // Adds a connection string to the selector (masked on screen) unless present; returns its row.
    int AddConnectEntry(const QString &ArgConnect);
    void RecognizeDBType();
    void SpBtn2ActiveClick();
    void ComboConnectClick();
    void ComboConnectKeyPress();
    void EditConnStrClick();
    void SpeedButtonConnectStrDelClick();
    void ADO1Click();

    // The table catalog.
    bool GetTableNames(TKComboBox *ArgConnectCombo, TKComboBox *ArgTablesCombo, DbConnection *ArgADOConnection);
    void ButtonGetTblNMClick();
    void KComboBoxTblNamesCloseUp();
    void KComboBoxTblNamesKeyPress();
    void ButtonTToClipClick();
    void InfoDisplayClick();
    void N3Click();

    // Opening and browsing.
    void ButtonOpenClick(QWidget *Sender);
    void ButtonCloseClick();
    void DBClose();
    void SpeedButtonKensuClick();
    void Button8Click();
    void Button9Click();
    void CheckBoxQueryClick();
    void SpeedButtonExecClick();
    void SpeedButtonTodayClick(QWidget *Sender);
    void ButtonMemo1Click(QPushButton *Sender);
    void FindDialog1Find();
    // F3 searches on, Ctrl+F opens the find dialog; true when the key is consumed.
    bool DBGrid1KeyDown(QKeyEvent *ArgKey);
    void Timer1Timer();
    void DataSource1StateChange();
    void DataSource1DataChange();
    void ADOTable1PostError(const QString &ArgMessage);
    // The data set the grid is bound to (the table or the query), or none.
    DbDataset *BoundDataset() const;
    void BindGrid(DbDataset *ArgDataset);
    // A failed open or statement: what failed, the database's own message and the statement (when
    // there is one) in a box over the window, which stays in view; the error panel keeps what failed.
    void ReportDbFailure(const QString &ArgWhat, const DbError &ArgError, const QString &ArgSql);
    void UpdateRecentTables(const QString &ArgText);
    QString TableNameForOpen() const;
    // Shows a window modally while the main window (and the button that asked for it) is hidden.
    void ShowModalHidden(QDialog *ArgWindow, QWidget *ArgButton = nullptr);
    // Shows the workbench modally with the main window hidden.
    void ShowWorkbench(bool ArgCopySelectors);

    // The column settings grid, display formats and the buttons that open other windows.
    void SpeedButtonGetSimpleInfClick();
    void SpeedButtonDMakeClick();
    void SpeedButton4Click();
    void SpeedButtonDBCopyClick();
    void EditGrid1DblClick();
    // Enter in the column settings grid, on the cell it was pressed in: a width row cell widens its column.
    void EditGrid1KeyDown(int ArgCol, int ArgRow);
    void SpBtnDecimalsClick(TSpBtn2 *Sender);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ButtonDBCopyClick();
    void ButtonDBCheckClick();

    // Statements, text and workbooks from rows.
    // "Insert文作成", "Update文作成" and "txt作成", told apart by Sender.
    void BitBtnMkSqlClick(QWidget *Sender);
    // "削除SQL作成": the drop script of the connected Oracle user's objects.
    void SpeedButton3Click();
    void BitBtnCopyClick();
    void BitBtnExcelCopyClick();
    // The row of generator controls; the abort button joins the connect button's exclusive group.
    QHBoxLayout *BuildGeneratePanel(QWidget *ArgPanel);

    void BuildControls();
    QWidget *BuildTopPanel();
    QWidget *BuildColumnPanel();
    void BuildMenus();

    // While one lives, a long loop runs: input to the main window is held back, but for the abort button.
    class TBusy {
    public:
        explicit TBusy(TFormMain *ArgForm) : FForm(ArgForm) { ++FForm->ComBusy; }
        ~TBusy() { --FForm->ComBusy; }
        TBusy(const TBusy &) = delete;
        TBusy &operator=(const TBusy &) = delete;

    private:
        TFormMain *FForm;
    };
    // While one lives, a connect of connection 1 is under way: the status line says so, with the data
    // source, and the cursor waits; at its end the status line tells how it ended.
    class TConnecting {
    public:
        explicit TConnecting(TFormMain *ArgForm);
        ~TConnecting();
        TConnecting(const TConnecting &) = delete;
        TConnecting &operator=(const TConnecting &) = delete;

    private:
        TFormMain *FForm;
        TBusy FBusy;
    };
    // While one lives, a generator runs (defined beside the generators).
    class TGenerateRun;
    // A statement waits on the database (the data layer's wait hook): the window paints and takes
    // only the abort button, shown while the wait lasts, which cancels the statement on the server.
    void StatementWaiting();
    // The abort button: the one control that takes input during a long loop.
    QWidget *ComAbortButton = nullptr;

    QString ComConnectArg;
    int ComIconNo = 0;

    // Controls of the top panel.
    TKComboBox *ComboConnect = nullptr;
    TSpBtn2 *SpBtn2Active = nullptr;
    QToolButton *EditConnStr = nullptr;
    QToolButton *SpeedButtonConnectStrDel = nullptr;
    QToolButton *SpeedButtonEnvWrite = nullptr;
    QToolButton *SpeedButtonClose = nullptr;
    QCheckBox *CheckBoxMent = nullptr;
    QCheckBox *CheckBoxCkKanji = nullptr;
    TKComboBox *KComboBoxTblNames = nullptr;
    QPushButton *ButtonGetTblNM = nullptr;
    QPushButton *ButtonTToClip = nullptr;
    QPushButton *InfoDisplay = nullptr;
    QCheckBox *CheckBoxComboNoOpen = nullptr;
    QCheckBox *CheckBoxCopyOracle = nullptr;
    QPushButton *ButtonOpen = nullptr;
    QPushButton *ButtonSEdit = nullptr;
    QPushButton *ButtonClose = nullptr;
    QCheckBox *CheckBoxQuery = nullptr;
    QCheckBox *CheckBoxReadOnly = nullptr;
    QCheckBox *CheckBoxKensu = nullptr;
    QLineEdit *EditKensu = nullptr;
    QCheckBox *CheckBoxSaveColSize = nullptr;
    QCheckBox *CheckBoxIAuto = nullptr;
    QToolButton *SpeedButtonKensu = nullptr;
    QLabel *LabelKensu = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QToolButton *SpeedButtonExec = nullptr;
    QToolButton *SpeedButtonToday = nullptr;
    QToolButton *SpeedButtonUserObj = nullptr;
    std::array<QPushButton *, 8> ButtonMemo{};
    QLabel *Label_Status = nullptr;
    QLabel *Label_OnDataChange = nullptr;
    QLabel *LabelDebug = nullptr;
    QToolButton *SpeedButtonGetSimpleInf = nullptr;
    QToolButton *SpeedButtonDMake = nullptr;
    QLineEdit *EditFirst = nullptr;
    QLineEdit *EditEnd = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButtonDBCopy = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TSpBtn2 *SpBtnDecimals = nullptr;
    TSpBtn2 *SpBtnDecimals2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ButtonDBCopy = nullptr;
    QPushButton *ButtonDBCheck = nullptr;
    // The row of generator controls.
    QPushButton *BitBtnMkSql = nullptr;
    QPushButton *BitBtnMkUpdateSql = nullptr;
    QPushButton *BitBtnMkcsv = nullptr;
    QCheckBox *CheckBoxNull = nullptr;
    QLineEdit *EditPrimKey = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QPushButton *BitBtnCopy = nullptr;
    QPushButton *BitBtnExcelCopy = nullptr;
    TSpBtn2 *SpeedButtonAbort = nullptr;
    // The rows done so far while a generator runs ("n/T").
    QLabel *LabelGenProgress = nullptr;
    // The target range of "Data作成": first and last row number and the data set.
    qint64 ComDMakeFirst = 0;
    qint64 ComDMakeEnd = 0;
    DbDataset *ComDMakeTarget = nullptr;

    // The client panel: the data grid over the column settings grid.
    QSplitter *PanelClient = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    TDataGridModel *DataSource1 = nullptr;
    TEditGrid *EditGrid1 = nullptr;
    TStatusBarPanels *StatusBar1 = nullptr;

    // The table of table mode and the query of query mode, both on connection 1.
    std::unique_ptr<DbDataset> ADOTable1;
    std::unique_ptr<DbDataset> ADOQuery1;
    QTimer Timer1;

    // The caption the window has before any connection names it.
    QString ComBaseCaption;
    bool ComShown = false;
    int ComBusy = 0;
    // Fires once statements have stopped waiting for a while: hides the abort button they showed.
    QTimer ComWaitEnded;
    bool ComAbortForWait = false;
    DbDataset *ComBound = nullptr;
    TFindDialog *FindDialog1 = nullptr;
    // The find dialog's find-next option: search on from the row after the current one.
    bool ComFindNext = false;
    // The row of the last search hit, -1 after a miss.
    qint64 ComFoundRow = -1;
};

extern TFormMain *FormMain;
// Column widths carried from the statement page to the grid.
extern bool ComSwtColWidth;
extern std::array<int, 1025> ComWrkColW;

// The selector entry of a connection string: data source, user and the string in double quotes.
QString GetDSUn(const QString &ArgString);
// The text of a database kind as GComWrkDBType holds it ("POSTGRE", "SQLITE", "SQLSERVER", "ACCESS", "ORACLE").
QString DBTypeOf(DbKind ArgKind);
