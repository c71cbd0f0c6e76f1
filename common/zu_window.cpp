/*
 * Keeps a window usable while it runs a long task, and places windows when they are first shown. A
 * TLongRun object, kept alive for the length of the task, swaps the start button for the abort
 * button and installs itself as an application-wide event filter. Its filter refuses the window's
 * close and passes every other event to HoldsBackInput, which swallows user input to the window's
 * widgets except the abort button and what lies inside it. The destructor removes the filter and
 * restores the buttons.
 */
#include "common/zu_window.h"
#include "common/zu_init.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void Zu_CaptionAndPlace(QWidget *ArgForm, const QString &ArgTag)
{
    // The check makes a repeated call harmless: without it the tag would be appended a second time
    // and the window moved back to the corner.
    if (ArgForm->windowTitle().endsWith(ArgTag))
        return;
    ArgForm->move(GVemraComWrk_WorkArea.topLeft());
    ArgForm->setWindowTitle(ArgForm->windowTitle() + QLatin1Char(' ') + ArgTag);
}

bool IsUserInputEvent(const QEvent *ArgEvent)
{
    switch (ArgEvent->type()) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::Wheel:
    case QEvent::Shortcut: case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

bool HoldsBackInput(const QObject *ArgWatched, const QEvent *ArgEvent, const QWidget *ArgWindow,
                    const QWidget *ArgAbort)
{
    const auto *widget = qobject_cast<const QWidget *>(ArgWatched);
    if (!widget || widget->window() != ArgWindow || !IsUserInputEvent(ArgEvent))
        return false;
    return !ArgAbort || (widget != ArgAbort && !ArgAbort->isAncestorOf(widget));
}

TLongRun::TLongRun(QWidget *ArgWindow, QWidget *ArgStart, QWidget *ArgAbort)
    : FWindow(ArgWindow), FStart(ArgStart), FAbort(ArgAbort)
{
    if (FStart)
        FStart->hide();
    FAbort->show();
    qApp->installEventFilter(this);
}

TLongRun::~TLongRun()
{
    qApp->removeEventFilter(this);
    FAbort->hide();
    if (FStart)
        FStart->show();
}

bool TLongRun::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return HoldsBackInput(watched, event, FWindow, FAbort);
}
