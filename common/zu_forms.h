#pragma once
// Form helpers: clearing inputs, combo histories, focus and moving along a field order table.
// Windows and controls are found by their object names, compared without regard to case. The
// system's own controls (multi-column combo box, numeric edit, edit grid) are recognised by their
// class names and reached through their properties, so this library does not depend on them.
#include <QList>
#include <QString>
#include <QtGlobal>

class QComboBox;
class QObject;
class QTableWidget;
class QWidget;

// One input field of a window's field order table, in the order in which Enter walks them.
struct Scr_Details_Inf
{
    QString FNm;        // name of the input control
    QString EType;
    int ActP = -1;      // tab page of the field: -1 none, -99 never switch pages, 0 and up the page
    int Act = 0;
    QString ActL;
    bool DspOn = false;
    QString FFNm;
    QString FFT;
    QString CCN;        // combo box that shows the description of the code typed in FNm, or empty
    bool NOW = false;
    int Retu = 0;
    QString KEY;
    qint64 MLNG = 0;
    QString SAVEA;
    QString SAVEB;
    QString Work;
    QString EWork;
    int Idx_Dtl_No = 0;
    int Idx_Old_Page = 0;
    int Sav_Line = 0;
    int Sav_TabOrder = 0;
    int Idx_Dtl_No_Old = 0;
    int Idx_Old_Page_Old = 0;
    int SavWrkLineNo = 0;
    QWidget *ComWrkTabSheet = nullptr;
};

// Moves the focus to the next (ArgSwt 1) or previous (ArgSwt 0) field that can take it.
void Zu_FormNextDtl(int ArgKensu, int ArgKeyKensu, const QString &ArgFormName,
                    const QList<Scr_Details_Inf> &ArgScrDtlTbl, int ArgSwt);
// The index of the entry for the control (empty name: the focused control), or -1.
int Zu_FormActiveControl(int ArgKensu, int ArgKeyKensu, const QString &ArgFormName,
                         const QList<Scr_Details_Inf> &ArgScrDtlTbl, const QString &ArgCompoName);
QWidget *Zu_FormActiveControlRetComponent(const QString &ArgFormName);
QObject *Zu_GetComponent(const QString &ArgFormName, const QString &ArgCompoName);
QString Zu_GetCompoValue(QObject *ArgSender);
bool Zu_CanFocus(QObject *ArgSender);
void Zu_SetFocus(QObject *ArgSender);
// Clears the window's inputs; with ArgOption 0 also the labels whose "Tag" property is -1.
void Zu_FormItemClear(QWidget *ArgForm, int ArgOption);
void Zu_AddCombo(QComboBox *ArgComboBox, const QString &ArgAddText);
void Zu_ComboItemDisp(const QString &ArgFormName, const QString &ArgKeyItemName, const QString &ArgComboName);
QString Zu_ComboKeyVal(QObject *ArgObj, int ArgCkRetu, int ArgOutRetu, const QString &ArgKey);
void Zu_GridClear(QTableWidget *ArgGrid);
