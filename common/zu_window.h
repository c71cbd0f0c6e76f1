#pragma once
#include <QObject>
#include <QString>

class QEvent;
class QObject;
class QWidget;

// The version tag of the system and of the copy and compare windows.
inline const QString GVemraComCns_Version = QStringLiteral("V0.9ADB");
inline const QString GVemraComCns_CopyVersion = QStringLiteral("V0.8B");

// Unless the caption already ends with the tag: moves the window to the top-left corner of the
// work area and appends a blank and the tag to its caption.
void Zu_CaptionAndPlace(QWidget *ArgForm, const QString &ArgTag);

// Keys, mouse buttons, the wheel and shortcuts: what a window that runs something long takes only
// on its abort button.
bool IsUserInputEvent(const QEvent *ArgEvent);
// While ArgWindow runs something long: true for user input to any of its widgets but the abort
// button (and what lies inside it), which the window's application-wide filter then swallows.
bool HoldsBackInput(const QObject *ArgWatched, const QEvent *ArgEvent, const QWidget *ArgWindow,
                    const QWidget *ArgAbort);

// While a window runs something long, for as long as it lives: the abort button shows in place of
// the start button (none: nothing hidden), input reaches only the abort button, and the window stays
// open.
class TLongRun : public QObject {
public:
    TLongRun(QWidget *ArgWindow, QWidget *ArgStart, QWidget *ArgAbort);
    ~TLongRun() override;
    TLongRun(const TLongRun &) = delete;
    TLongRun &operator=(const TLongRun &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    QWidget *FStart;
    QWidget *FAbort;
};
