#pragma once
// Windows build their controls in code; each gets the object name that its handlers, settings and
// tests know it by, and its hint.
#include <QString>
#include <QWidget>

template <typename T>
T *named(T *widget, const QString &name, const QString &hint = QString())
{
    widget->setObjectName(name);
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    return widget;
}
