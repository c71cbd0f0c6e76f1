#pragma once
// A control of this library that a combo box can be linked to besides line edits and labels (the numeric
// edit): the box reads and writes it through this, so the box need not know the control.
#include <QString>

class TComboLinkedField
{
public:
    virtual ~TComboLinkedField() = default;
    virtual QString LinkedText() const = 0;
    // As the first value (no change event), or entered as if typed when it differs.
    virtual void SetLinkedText(const QString &ArgValue, bool ArgAsFirst) = 0;
};
