// The workbench's search and replace in its pages.
#include "common/zu_msg.h"
#include "common/zu_strings.h"
#include "controls/finddialog.h"
#include "workbench/fmemo.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void TFormMemo::Find1Click()
{
    // Zero makes the next FindNext start at the top of the page.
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
    // Positions are 1-based and 0 means not found. A new search starts just past the previous
    // match, so a match of "abc" at 5 continues from 8.
    const int start = ArgSelPos == 0 ? 1 : ArgSelPos + static_cast<int>(what.size());
    ArgSelPos = ArgDialog->MatchCase() ? Zu_Pos(text, what, start) : Zu_PosUp(text, what, start);
    // ArgSelPos stays 0 here, so the next F3 starts again from the top.
    if (ArgSelPos == 0) {
        Zu_MsgDlg(this, QStringLiteral("見つかりません(") + what + QStringLiteral(")"), mtError, mbOK, 0);
        return;
    }
    QTextCursor cursor = ArgEditor->textCursor();
    // The cursor counts from 0, so the 1-based position is moved back by one.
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
    // Searching starts at the selection. text takes every replacement too, so its positions keep
    // matching the editor's. Each next search starts past the inserted text, so a replacement that
    // holds the search text is not found again: "a" to "aa" at 1 continues from 3.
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
