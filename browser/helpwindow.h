#pragma once
// The help page, shown inside the program so that a desktop without a browser still shows it.
#include <QDialog>

class QTextBrowser;

class THelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);
    // Loads the page; a missing file is said in the window itself.
    void ShowFile(const QString &ArgFile);

    QTextBrowser *Browser = nullptr;
};

// Shows `ArgFile` in the help window of `ArgOwner`, created on first use and owned by it.
THelpWindow *ShowHelpWindow(QWidget *ArgOwner, const QString &ArgFile);
