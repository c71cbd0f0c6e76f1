#pragma once
// The copy window: one table's rows copied from a source database into a destination table through a
// mapping of source columns (or fixed values) onto destination columns; copy set-ups saved, loaded
// and run as batches.
#include "copyengine/copymapping.h"
#include "common/zu_single.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TConnectSides;
class TEditGrid;
class TGIFButtonEx;
class TStatusBarPanels;
struct TConnectChoices;
struct TCopySetup;

class TFormCopyDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCopyDB(QWidget *parent = nullptr);

    // The main window's connection list and editor, handed over before each showing.
    void SetChoices(const TConnectChoices &ArgChoices);

    // Structures: the sender is a table selector (that side only) or anything else (both sides).
    void SpeedButtonGetInfoClick(QObject *Sender);
    bool GetTableInfo(QObject *ArgSender);
    void KComboBox_TablesFromSelect();
    void SpeedButton1Click();
    void EditGridSMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &ArgPos);
    void EditGridCopyMouseDown(Qt::MouseButton Button, const QPoint &ArgPos);
    void EditGridCopyDragDrop(const QPoint &ArgPos);

    // The copy and the destination table.
    void GIFButtonExCopyStartClick();
    bool DataCopy();
    void SpeedButtonAbortClick();
    void SpeedButtonMkCopySQLClick();

    // Copy-information files and batch lists.
    void O1Click();
    void DB1Click();
    void Copy1Click();
    bool GetDBCopyINfo(const QString &ArgFID);
    bool PutDBCopyINfo(const QString &ArgFID);

    // The extraction condition: the memo's text when it holds more than blanks and control characters.
    QString Condition() const;

    void SpeedButtonCloseClick();
    void ENDE1Click();

    // The mapping grid's data rows, and the grid filled from rows.
    QList<TCopyMapRow> MappingRows() const;
    void ShowMapping(const QList<TCopyMapRow> &ArgRows);

    // The save dialog (filter, initial name) and the open dialog (filter): the chosen file, empty
    // when cancelled. Replaceable, so that the menu runs without a dialog.
    std::function<QString(const QString &, const QString &)> SaveFileName;
    std::function<QString(const QString &)> OpenFileName;

    TStatusBarPanels *StatusBarGuid = nullptr;
    TConnectSides *Sides = nullptr;
    QLabel *LabelKensu = nullptr;
    QPushButton *SpeedButtonGetInfo = nullptr;
    QPlainTextEdit *MemoSelSql = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QCheckBox *CheckBoxDel = nullptr;
    QCheckBox *CheckBoxErr = nullptr;
    QCheckBox *CheckBoxDRow = nullptr;
    QCheckBox *CheckBoxDeffDB = nullptr;
    QCheckBox *CheckBoxDebug = nullptr;
    TGIFButtonEx *GIFButtonExCopyStart = nullptr;
    QToolButton *SpeedButtonAbort = nullptr;
    QPushButton *SpeedButtonMkCopySQL = nullptr;
    QPlainTextEdit *MemoMakeSQL = nullptr;
    QLineEdit *EditDebugSql = nullptr;
    QLabel *LabelSt = nullptr;
    QLabel *LabelEnd = nullptr;
    QLabel *LabelCopyKensu = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *SpeedButtonClose = nullptr;
    TEditGrid *EditGridS = nullptr;
    TEditGrid *EditGridD = nullptr;
    TEditGrid *EditGridCopy = nullptr;
    QLabel *Label3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    // Presses of the abort button since the copy started.
    int AbortCount = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int ArgResult) override;
    // The grids' mouse presses and drops; while a copy runs, input to the window but for the abort
    // button is held back.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FormShow();
    void FormClose();
    void TableChosen(bool ArgFrom);
    // The set-up's choices into the controls, the structures read and its mapping lines applied.
    void LoadCopySetup(const TCopySetup &ArgSetup);
    // Runs one batch entry when the selectors hold exactly what its file names; else reports it.
    bool RunBatchEntry(const QString &ArgFile);

    // The structures of the last reading, for the mapping and the destination table.
    QList<TStructureRow> FSourceRows;
    QList<TStructureRow> FDestRows;
    // The text dragged from the source grid.
    QString ComWrkStr;
    TSingleInstance<TFormCopyDB> FInstance;
};

extern TFormCopyDB *FormCopyDB;
