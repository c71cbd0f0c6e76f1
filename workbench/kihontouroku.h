#pragma once
// The basic settings window: whether and which database is used, its connection values and the level
// at which the password is protected in the machine settings file, and a test of the strongest level.
#include "common/zu_forms.h"
#include "common/zu_single.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TKComboBox;
class TNumEdit;
class TStatusBarPanels;

class TFormKihon : public QDialog {
    Q_OBJECT
public:
    explicit TFormKihon(QWidget *parent = nullptr);

    // Loads the values from the machine settings file.
    void GetFirstValue();
    // The clear password from its stored form at the level; a stored text that cannot be read back
    // gives an empty text and a message in the error line.
    QString ConvSecretValue(const QString &ArgSecretLevel, const QString &ArgSecretValue);

    void SpeedButtonCloseClick();
    void SpeedButtonKensakuClearClick();
    void SpeedButtonFileSelectClick();
    void SpeedButton2Click();
    void SpeedButton3Click();

    TNumEdit *NumEditSecretLevel = nullptr;
    TKComboBox *KComboBoxSecretLevel = nullptr;
    TNumEdit *NumEditDBUse = nullptr;
    TKComboBox *KComboBoxDBUse = nullptr;
    QComboBox *ComboBoxDBType = nullptr;
    QLineEdit *EditDBID = nullptr;
    QLineEdit *EditProvider = nullptr;
    QLineEdit *EditUserID = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditFaxOkuriFileID = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButtonKensakuClear = nullptr;
    QToolButton *SpeedButtonClose = nullptr;
    QToolButton *SpeedButtonFileSelect = nullptr;
    TStatusBarPanels *StatusBarGuid = nullptr;

    // Every way of closing ends here, so the values are saved however the window goes.
    void done(int ArgResult) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FormShow();
    void FormClose();
    bool FormKeyDown(const QKeyEvent *ArgKey);
    void NumEditDBUseEnter(QWidget *ArgField);
    void NumEditDBUseExit();

    const QList<Scr_Details_Inf> ComCnsScrDtlTbl;
    // The level and password as loaded and the stored text they came from: a password that the user
    // left alone, at the same level, goes back exactly as it was stored, readable or not.
    QString FLoadedLevel;
    QString FLoadedPassword;
    QString FStoredPassword;
    TSingleInstance<TFormKihon> FInstance;
};

extern TFormKihon *FormKihon;
