#pragma once
// The find and replace dialogs: modeless, they only collect the texts and options and ask the window
// to act.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    enum TMode { Find, Replace };
    TFindDialog(QWidget *parent, TMode ArgMode);

    QString FindText() const;
    QString ReplaceText() const;
    // Find mode only: compare with regard to case.
    bool MatchCase() const;
    // Shows the dialog in front with the focus in its search text, so what is typed next goes there.
    void Open();

signals:
    void FindRequested();
    void ReplaceRequested(bool ArgAll);

private:
    QLineEdit *FFindText = nullptr;
    QLineEdit *FReplaceText = nullptr;
    QCheckBox *FMatchCase = nullptr;
};
