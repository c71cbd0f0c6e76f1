#pragma once
#include <QFocusEvent>

// Whether the focus moved between fields: a popup opening or the window losing or regaining
// activation leaves the field that had the focus where it was.
inline bool IsFieldFocusChange(const QFocusEvent *ArgEvent)
{
    return ArgEvent->reason() != Qt::PopupFocusReason && ArgEvent->reason() != Qt::ActiveWindowFocusReason;
}
