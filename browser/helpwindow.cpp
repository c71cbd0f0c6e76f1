#include "browser/helpwindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// A dialog, so that Escape closes it; shown without blocking the window that opened it.
THelpWindow::THelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ヘルプ"));
    Browser = new QTextBrowser(this);
    // Links to other sites go to the desktop, where there is one; pages of the help stay here.
    Browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(800, 600);
}

void THelpWindow::ShowFile(const QString &ArgFile)
{
    if (!QFileInfo(ArgFile).isFile()) {
        Browser->setPlainText(QStringLiteral("ヘルプファイルが見つかりません: ") + ArgFile);
        return;
    }
    Browser->setSource(QUrl::fromLocalFile(ArgFile), QTextDocument::HtmlResource);
    const QString title = Browser->documentTitle();
    if (!title.isEmpty())
        setWindowTitle(title);
}

THelpWindow *ShowHelpWindow(QWidget *ArgOwner, const QString &ArgFile)
{
    auto *window = ArgOwner->findChild<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new THelpWindow(ArgOwner);
    window->ShowFile(ArgFile);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
