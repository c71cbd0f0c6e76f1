#pragma once
// The main window: the hub from which every other window is reached.
#include <QMainWindow>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TStatusBarPanels;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);

    QString GetUserID() const;
    // The command-line switches (the first argument is the program).
    void ReadSwitches(const QStringList &ArgArgs);
    QString ComConnectArg;
    int ComIconNo = 0;
    void LoadEnv();
    void IConChange(int ArgNo);
    void SpeedButtonEnvWriteClick();
    void SpeedButtonCloseClick();
    void ENDE1Click();
    void About1Click();
    // The connection list in the program settings file: "read", "delete", "CLOSE" or empty (write).
    void ConnectStrReadWrite(const QString &ArgFlag, const QString &ArgConnect);
    // The chosen connection string (the selector's value), password in the clear.
    QString ChosenConnectString() const;

    // The connection selector and the table selector.
    QComboBox *ComboConnect = nullptr;
    QComboBox *KComboBoxTblNames = nullptr;
    QLineEdit *EditKensu = nullptr;
    QCheckBox *CheckBoxReadOnly = nullptr;
    std::array<QPushButton *, 8> ButtonMemo{};
    QToolButton *SpeedButtonEnvWrite = nullptr;
    QToolButton *SpeedButtonClose = nullptr;
    // The column settings grid.
    QTableWidget *EditGrid1 = nullptr;
    TStatusBarPanels *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyUp(QKeyEvent *event);
    void WMSysCommand();
    void BuildControls();
    // On a first start with no remembered strings: creates the demo database and chooses it.
    void OfferDemoDatabase();
    QString EnvSection() const;

    bool ComShown = false;
};

extern TFormMain *FormMain;
// The work folder (the program's, or the per-user data folder when that is not writable).
extern QString GComWrkPATH;
// The current user from the chosen connection string.
extern QString GComWrkUserName;
// "ORACLE", "SQLSERVER", "POSTGRE", "ACCESS" or "SQLITE".
extern QString GComWrkDBType;
// 1 when "-ZU" keeps the environment per user.
extern std::uint8_t GComWrkZuEnv;
extern QString GComWrkZuApTitle;

// The program settings file (the connection list).
QString ProgramIniFile();
// The environment file.
QString EnvIniFile();
// The work folder for a program in `ArgProgDir`: that folder when writable, else the per-user data folder.
QString WorkFolderFor(const QString &ArgProgDir);
// The selector entry of a connection string: data source, user and the string in double quotes.
QString GetDSUn(const QString &ArgString);
// The user text of a connection string: "USER ID" upper-cased, blanks removed, path separators and
// bracket characters replaced so it is safe in file and section names.
QString UserIDOf(const QString &ArgConnect);
