#include "workbench/memofind.h"
#include "common/zu_msg.h"
#include "common/zu_strings.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    FFindText->setFocus(Qt::ActiveWindowFocusReason);
    FFindText->selectAll();
}

void TFormMemo::Find1Click()
{
    FSelPos = 0;
    FindDialog1->Open();
}

void TFormMemo::Find2Click()
{
    FSelPosB = 0;
    FindDialog2->Open();
}

void TFormMemo::Replace1Click()
{
    ReplaceDialog1->Open();
}

void TFormMemo::FindNext(TFindDialog *ArgDialog, QPlainTextEdit *ArgEditor, int &ArgSelPos)
{
    const QString what = ArgDialog->FindText();
    // The editor's own text has one character per line break, so text and editor positions agree.
    const QString text = ArgEditor->toPlainText();
    const int start = ArgSelPos == 0 ? 1 : ArgSelPos + static_cast<int>(what.size());
    ArgSelPos = ArgDialog->MatchCase() ? Zu_Pos(text, what, start) : Zu_PosUp(text, what, start);
    if (ArgSelPos == 0) {
        Zu_MsgDlg(this, QStringLiteral("見つかりません(") + what + QStringLiteral(")"), mtError, mbOK, 0);
        return;
    }
    QTextCursor cursor = ArgEditor->textCursor();
    cursor.setPosition(ArgSelPos - 1);
    cursor.setPosition(ArgSelPos - 1 + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
    ArgEditor->setTextCursor(cursor);
    ArgEditor->setFocus();
}

void TFormMemo::ReplaceDialog1Replace(bool ArgAll)
{
    const QString what = ReplaceDialog1->FindText();
    const QString with = ReplaceDialog1->ReplaceText();
    QString text = RichEdit1->toPlainText();
    QTextCursor cursor = RichEdit1->textCursor();
    int from = cursor.selectionStart() + 1;
    int caret = -1;
    // One edit block, so a single undo takes back the whole replacement.
    cursor.beginEditBlock();
    for (int found; (found = Zu_PosUp(text, what, from)) > 0;) {
        cursor.setPosition(found - 1);
        cursor.setPosition(found - 1 + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
        cursor.insertText(with);
        text.replace(found - 1, what.size(), with);
        caret = found - 1 + static_cast<int>(with.size());
        from = caret + 1;
        if (!ArgAll)
            break;
    }
    cursor.endEditBlock();
    if (caret >= 0) {
        cursor.setPosition(caret);
        RichEdit1->setTextCursor(cursor);
    }
}
