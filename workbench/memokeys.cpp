/*
 * Routes the events of the workbench's controls. Key presses in either editor go to
 * RichEdit1KeyDown, and Enter in side B's table selector builds its SELECT. Enter in a font size
 * field calls NumEditFontSizeExit for its editor and focuses that editor. Releasing Insert in the
 * statement editor toggles CheckBoxOver, and a double-click on a column selector calls
 * InsertColumnName with it. Returning true keeps the event from its target.
 */
#include "common/zu_window.h"
#include "controls/kcombobox.h"
#include "controls/numedit.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

bool TFormMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The handler's answer is returned as it is, so keys it does not take still reach the
        // editor.
        if (watched == RichEdit1 || watched == Memo1B)
            return RichEdit1KeyDown(static_cast<QPlainTextEdit *>(watched), key);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == KComboBoxTblNames2->lineEdit()) {
            BitBtnMkSelClick(BitBtnMakeSql2);
            return true;
        }
        if ((watched == NumEditFontSize || watched == NumEditFontSize2) && enter) {
            const bool first = watched == NumEditFontSize;
            QPlainTextEdit *editor = first ? RichEdit1 : Memo1B;
            NumEditFontSizeExit(first ? NumEditFontSize : NumEditFontSize2, editor);
            editor->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == RichEdit1
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        // The release is not consumed, so the editor still receives it.
        CheckBoxOver->toggle();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ComboBoxItem1->lineEdit() || watched == ComboBoxItem2->lineEdit()) {
            InsertColumnName(watched == ComboBoxItem1->lineEdit() ? ComboBoxItem1 : ComboBoxItem2);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormMemo::RichEdit1KeyDown(QPlainTextEdit *ArgEditor, const QKeyEvent *ArgKey)
{
    const bool statementPage = ArgEditor == RichEdit1;
    // With the keypad flag masked, a key with that flag matches the same as one without it.
    const Qt::KeyboardModifiers mods = ArgKey->modifiers() & ~Qt::KeypadModifier;
    const int key = ArgKey->key();
    if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        if (statementPage)
            FindNext(FindDialog1, RichEdit1, FSelPos);
        else
            FindNext(FindDialog2, Memo1B, FSelPosB);
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_F) {
        if (statementPage)
            Find1Click();
        else
            Find2Click();
        return true;
    }
    // The side B page takes only F3 and Ctrl+F.
    if (!statementPage)
        return false;
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F4: BitBtnSelectClick(); return true;
        case Qt::Key_F5: BitBtnExecClick(); return true;
        case Qt::Key_F6: SpeedButtonClearClick(); return true;
        default: return false;
        }
    }
    // Other combinations, such as Ctrl with Shift, go on to the editor.
    if (mods != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_S: SaveKeyDown(); return true;
    case Qt::Key_A: RichEdit1->selectAll(); return true;
    case Qt::Key_R: Replace1Click(); return true;
    case Qt::Key_V: PasteClick(); return true;
    case Qt::Key_Z: Z1Click(); return true;
    default: return false;
    }
}
