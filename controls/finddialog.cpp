/*
 * Builds one dialog class in two forms: a search text edit, then in find mode a case check box and
 * a find button, or in replace mode a replacement text edit and two replace buttons, with a cancel
 * button in both. The buttons only emit signals. The window reads the texts and the option
 * afterwards through the getters.
 */
#include "controls/finddialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFindDialog::TFindDialog(QWidget *parent, TMode ArgMode) : QDialog(parent)
{
    setWindowTitle(ArgMode == Find ? QStringLiteral("検索") : QStringLiteral("置換"));
    auto *form = new QFormLayout(this);
    FFindText = new QLineEdit(this);
    FFindText->setObjectName(QStringLiteral("FindText"));
    form->addRow(QStringLiteral("検索する文字列(&N):"), FFindText);
    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    // Only the chosen mode's widgets are created. The other mode's pointers stay null, which
    // ReplaceText and MatchCase test for.
    if (ArgMode == Find) {
        FMatchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
        FMatchCase->setObjectName(QStringLiteral("MatchCase"));
        form->addRow(FMatchCase);
        QPushButton *next = addButton(QStringLiteral("ButtonFind"), QStringLiteral("次を検索(&F)"));
        next->setDefault(true);
        connect(next, &QPushButton::clicked, this, &TFindDialog::FindRequested);
    } else {
        FReplaceText = new QLineEdit(this);
        FReplaceText->setObjectName(QStringLiteral("ReplaceText"));
        form->addRow(QStringLiteral("置換後の文字列(&P):"), FReplaceText);
        QPushButton *one = addButton(QStringLiteral("ButtonReplace"), QStringLiteral("置換(&R)"));
        one->setDefault(true);
        // Replace and replace-all share one signal, told apart by its flag.
        connect(one, &QPushButton::clicked, this, [this] { emit ReplaceRequested(false); });
        connect(addButton(QStringLiteral("ButtonReplaceAll"), QStringLiteral("すべて置換(&A)")), &QPushButton::clicked,
                this, [this] { emit ReplaceRequested(true); });
    }
    connect(addButton(QStringLiteral("ButtonCancel"), QStringLiteral("キャンセル")), &QPushButton::clicked, this,
            &QDialog::reject);
    form->addRow(buttons);
}

QString TFindDialog::FindText() const
{
    return FFindText->text();
}

QString TFindDialog::ReplaceText() const
{
    // In find mode no replacement edit exists, so an empty string is returned.
    return FReplaceText ? FReplaceText->text() : QString();
}

bool TFindDialog::MatchCase() const
{
    return FMatchCase && FMatchCase->isChecked();
}

void TFindDialog::Open()
{
    show();
    raise();
    activateWindow();
    // This focus reason is one that IsFieldFocusChange does not count as a move between fields.
    FFindText->setFocus(Qt::ActiveWindowFocusReason);
    // Selecting the old search text lets what is typed next replace it.
    FFindText->selectAll();
}
