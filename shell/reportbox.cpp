/*
 * Turns a TZuReport into a QMessageBox: Kind picks the icon, each set bit of Buttons adds a
 * standard button tagged with its result code, and the tag of the clicked button is returned.
 */
#include "shell/reportbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

std::uint16_t ShowReportBox(const TZuReport &ArgReport)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question,
                                              QMessageBox::NoIcon};
    struct ButtonMap { unsigned bit; QMessageBox::StandardButton button; std::uint16_t result; };
    static const ButtonMap buttons[] = {
        {mbYes, QMessageBox::Yes, mrYes},           {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},              {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},     {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},  {mbAll, QMessageBox::YesToAll, mrAll},
        {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
        {mbHelp, QMessageBox::Help, mrNone},        {mbClose, QMessageBox::Close, mrClose},
    };
    const int kind = ArgReport.Kind;
    // Kinds outside 0 to 4 get no icon.
    const QMessageBox::Icon icon = kind >= 0 && kind <= 4 ? icons[kind] : QMessageBox::NoIcon;
    QMessageBox box(icon, QApplication::applicationName(), ArgReport.Text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonMap &b : buttons) {
        // "All" has no standard button of its own; it shares the look of "Yes to all".
        if ((ArgReport.Buttons & b.bit) && !(b.bit == mbAll && (ArgReport.Buttons & mbYesToAll)))
            box.addButton(b.button)->setProperty("ModalResult", b.result);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // With no clicked button the answer is mrNone, which is also the tag of Help.
    return clicked ? static_cast<std::uint16_t>(clicked->property("ModalResult").toUInt()) : std::uint16_t(mrNone);
}
