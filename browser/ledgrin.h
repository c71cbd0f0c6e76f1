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
    void LoadEnv();
    void IConChange(int ArgNo);
    void SpeedButtonEnvWriteClick();
    void SpeedButtonCloseClick();
    void ENDE1Click();
    void About1Click();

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
    QString EnvSection() const;
    QString ChosenConnectString() const;

    QString ComConnectArg;
    int ComIconNo = 0;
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
// The user text of a connection string: "USER ID" upper-cased, blanks removed, path separators and
// bracket characters replaced so it is safe in file and section names.
QString UserIDOf(const QString &ArgConnect);
