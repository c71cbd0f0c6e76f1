#include "controls/spbtn2.h"

TSpBtn2::TSpBtn2(QWidget *parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QAbstractButton::toggled, this, &TSpBtn2::StateChanged);
}

void TSpBtn2::SetOnStr(const QString &ArgText)
{
    FOnStr = ArgText;
    UpdateCaption();
}

void TSpBtn2::SetOffStr(const QString &ArgText)
{
    FOffStr = ArgText;
    UpdateCaption();
}

void TSpBtn2::SetOnBm(const QIcon &ArgPicture)
{
    FOnBm = ArgPicture;
    UpdateCaption();
}

void TSpBtn2::SetOffBm(const QIcon &ArgPicture)
{
    FOffBm = ArgPicture;
    UpdateCaption();
}

void TSpBtn2::SetChgImg(bool ArgOn)
{
    FChgImg = ArgOn;
    UpdateCaption();
}

void TSpBtn2::UpdateCaption()
{
    const QString &caption = isChecked() ? FOnStr : FOffStr;
    if (text() != caption)
        setText(caption);
    if (FChgImg)
        setIcon(isChecked() ? FOnBm : FOffBm);
}

// A button pressed down lets the others of its group up; a group may be all up, so each click
// toggles. A button group of the toolkit cannot release its last button, hence the walk by hand.
void TSpBtn2::StateChanged(bool ArgDown)
{
    if (ArgDown && FGroupIndex != 0 && parentWidget()) {
        for (TSpBtn2 *other : parentWidget()->findChildren<TSpBtn2 *>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->FGroupIndex == FGroupIndex && other->isChecked())
                other->setChecked(false);
        }
    }
    UpdateCaption();
}
