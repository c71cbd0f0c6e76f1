#include "common/zu_msg.h"
#include "common/zu_statusbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

std::uint16_t GVemraComWrk_Debug_Mode = 0;
std::int32_t GVemraComWrk_Error_Msg_Dsp = 0;

namespace {

// Puts the text on a label, or into the given panel of a status bar; any other target shows nothing.
// The target's window is painted at once so the text shows while a long loop holds the thread.
void showText(const QString &text, QObject *target, int panel)
{
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *bar = qobject_cast<TStatusBarPanels *>(target))
        bar->SetPanelText(panel, text);
    if (auto *widget = qobject_cast<QWidget *>(target))
        widget->window()->repaint();
}

} // namespace

void Zu_ErrBeep()
{
    QApplication::beep();
}

void Zu_ErrMsg(const QString &ArgMsg, QObject *ArgCompo, std::uint8_t ArgPM)
{
    if (!ArgMsg.isEmpty())
        Zu_ErrBeep();
    showText(ArgMsg, ArgCompo, 1);
    if (ArgPM == 1)
        QCoreApplication::processEvents();
    if (GVemraComWrk_Error_Msg_Dsp != 0 && !ArgMsg.isEmpty())
        Zu_Report(mtInformation, ArgMsg, mbOK);
}

void Zu_GuidMsg(const QString &ArgMsg, QObject *ArgCompo)
{
    showText(ArgMsg, ArgCompo, 0);
}

void Zu_GuidMsg2(const QString &ArgMsg, QObject *ArgCompo)
{
    Zu_GuidMsg(ArgMsg, ArgCompo);
}

void Zu_GuidMsgHint(QObject *ArgObject, QObject *ArgCompo)
{
    // Only input controls carry guidance; tool and speed buttons, grids and the rest do not.
    const bool isInput = qobject_cast<QPushButton *>(ArgObject) || qobject_cast<QCheckBox *>(ArgObject)
        || qobject_cast<QComboBox *>(ArgObject) || qobject_cast<QLineEdit *>(ArgObject)
        || qobject_cast<QTextEdit *>(ArgObject) || qobject_cast<QPlainTextEdit *>(ArgObject)
        || qobject_cast<QListWidget *>(ArgObject) || (ArgObject && ArgObject->inherits("TNumEdit"));
    if (!isInput)
        return;
    Zu_GuidMsg(static_cast<QWidget *>(ArgObject)->toolTip(), ArgCompo);
}

std::uint16_t Zu_MsgDlg(QWidget *, const QString &ArgMsg, int ArgType, unsigned ArgButtons, int)
{
    Zu_ErrBeep();
    return Zu_Report(ArgType, ArgMsg, ArgButtons);
}

void Zu_InfoBox(const QString &ArgMsg)
{
    Zu_Report(mtInformation, ArgMsg, mbYes);
}
