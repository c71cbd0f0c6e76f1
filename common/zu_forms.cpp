#include "common/zu_forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

void Zu_FormItemClear(QWidget *ArgForm, int)
{
    for (QLineEdit *edit : ArgForm->findChildren<QLineEdit *>()) {
        if (!qobject_cast<QComboBox *>(edit->parent()))
            edit->clear();
    }
    for (QComboBox *combo : ArgForm->findChildren<QComboBox *>()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}
