#pragma once
// The compare window: the tables of two databases side by side, reported in a memo.
#include "common/zu_single.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TConnectSides;
class TEditGrid;
class TGIFButtonEx;
class TStatusBarPanels;
struct TConnectChoices;

class TFormCheckDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckDB(QWidget *parent = nullptr);

    // The main window's connection list and editor, handed over before each showing.
    void SetChoices(const TConnectChoices &ArgChoices);

    void SpeedButtonGetInfoClick();
    bool GetTableInfo();
    void GIFButtonExCheckStartClick();
    bool DataCheck();
    void SpeedButtonAbortClick();
    void ButtonTToClipClick();
    void SpeedButtonCloseClick();
    void ENDE1Click();

    TStatusBarPanels *StatusBarGuid = nullptr;
    TConnectSides *Sides = nullptr;
    QLabel *LabelKensu = nullptr;
    QPushButton *SpeedButtonGetInfo = nullptr;
    QCheckBox *CheckBoxOnlyOne = nullptr;
    TGIFButtonEx *GIFButtonExCheckStart = nullptr;
    QToolButton *SpeedButtonAbort = nullptr;
    QPushButton *ButtonTToClip = nullptr;
    QPushButton *SpeedButtonClose = nullptr;
    QLabel *LabelSt = nullptr;
    QLabel *LabelEnd = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    TEditGrid *EditGridS = nullptr;
    TEditGrid *EditGridD = nullptr;
    QPlainTextEdit *MemoMemo = nullptr;
    // Presses of the abort button since the comparison started.
    int AbortCount = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int ArgResult) override;

private:
    void FormShow();
    void FormClose();
    void TableChosen(bool ArgFrom);

    TSingleInstance<TFormCheckDB> FInstance;
};

extern TFormCheckDB *FormCheckDB;
