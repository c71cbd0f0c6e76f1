/*
 * Finds top-level windows and their controls by object name, ignoring case, and works on them the
 * way the screen code expects. Zu_FormNextDtl walks a table of Scr_Details_Inf entries to move the
 * focus to the next or previous control that can take it, switching tab pages along the way. Other
 * functions read a control's value, clear a form, and fill or search combo boxes. The classes
 * TNumEdit, TKComboBox and TEditGrid are recognised by class name and used only through their
 * properties and invokable methods.
 */
#include "common/zu_forms.h"

#include "common/zu_msg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>

namespace {

// The first top-level window whose object name matches, case-insensitively, wins.
QWidget *findForm(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

// Searches every descendant object, not just the direct children, and returns the first match.
QObject *findOwned(QWidget *form, const QString &name)
{
    if (!form || name.isEmpty())
        return nullptr;
    for (QObject *object : form->findChildren<QObject *>()) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    }
    return nullptr;
}

// A control that can hold the focus; labels and other display-only widgets cannot.
bool isWindowed(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->focusPolicy() != Qt::NoFocus;
}

// The page of a tab widget that holds this widget directly, or none.
QTabWidget *tabOfPage(QWidget *page)
{
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// Shown unless hidden by its own or a parent's choice; a tab page that is merely not the current
// page does not hide its controls.
bool isShown(const QWidget *widget)
{
    // QTabWidget hides the pages that are not current, so a hidden tab page is skipped instead of
    // counting as hidden. The walk stops at the window.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isHidden() && !tabOfPage(const_cast<QWidget *>(w)))
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

bool isReadOnlyEdit(QObject *object)
{
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->isReadOnly();
    if (auto *edit = qobject_cast<QTextEdit *>(object))
        return edit->isReadOnly();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object))
        return edit->isReadOnly();
    return object && object->inherits("TNumEdit") && object->property("ReadOnly").toBool();
}

// The named control that holds the focus widget: an editor or viewport inside a combo box, spin
// box or grid stands for its owner.
QWidget *namedControl(QWidget *widget)
{
    // Climbs past unnamed widgets and Qt's own "qt_"-named children until a named one is found;
    // reaching the window gives nullptr.
    while (widget && !widget->isWindow()
           && (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))))
        widget = widget->parentWidget();
    return widget && !widget->isWindow() ? widget : nullptr;
}

// The edit part of a combo or spin box, or a grid's cell editor, belongs to its owner.
bool isInnerPart(const QWidget *widget, const QWidget *form)
{
    for (const QWidget *w = widget->parentWidget(); w && w != form; w = w->parentWidget()) {
        if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w))
            return true;
    }
    return false;
}

QStringList rowColumns(QComboBox *combo, int row)
{
    QStringList columns;
    if (combo->inherits("TKComboBox"))
        QMetaObject::invokeMethod(combo, "RowColumns", Q_RETURN_ARG(QStringList, columns), Q_ARG(int, row));
    else
        columns = combo->itemText(row).split(QLatin1Char(','));
    return columns;
}

// Chooses a row as a program does: a multi-column combo box also writes the row's code into its
// linked input control.
void chooseRow(QComboBox *combo, int row)
{
    if (combo->inherits("TKComboBox"))
        QMetaObject::invokeMethod(combo, "SetItemIndex", Q_ARG(int, row));
    else
        combo->setCurrentIndex(row);
}

QString editText(QObject *object)
{
    if (!object)
        return {};
    if (object->inherits("TNumEdit"))
        return object->property("Text").toString();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    if (auto *edit = qobject_cast<QTextEdit *>(object))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object))
        return edit->toPlainText();
    return {};
}

void showTabPage(QTabWidget *tabs, int page)
{
    if (page >= 0 && page < tabs->count() && tabs->isTabVisible(page))
        tabs->setCurrentIndex(page);
}

} // namespace

QWidget *Zu_FormActiveControlRetComponent(const QString &ArgFormName)
{
    QWidget *form = findForm(ArgFormName);
    return form ? namedControl(form->focusWidget()) : nullptr;
}

QObject *Zu_GetComponent(const QString &ArgFormName, const QString &ArgCompoName)
{
    if (ArgCompoName.isEmpty())
        return nullptr;
    return findOwned(findForm(ArgFormName), ArgCompoName);
}

// The second argument is not used. At most min(ArgKensu, table size, 127) entries are compared,
// and the first entry whose FNm or non-empty CCN matches the control's name gives the index;
// otherwise -1.
int Zu_FormActiveControl(int ArgKensu, int, const QString &ArgFormName,
                         const QList<Scr_Details_Inf> &ArgScrDtlTbl, const QString &ArgCompoName)
{
    QWidget *form = findForm(ArgFormName);
    if (!form)
        return -1;
    QObject *control = ArgCompoName.isEmpty() ? Zu_FormActiveControlRetComponent(ArgFormName)
                                              : findOwned(form, ArgCompoName);
    if (!qobject_cast<QWidget *>(control))
        return -1;
    const QString name = control->objectName();
    const int count = std::min({ArgKensu, int(ArgScrDtlTbl.size()), 127});
    for (int i = 0; i < count; ++i) {
        if (ArgScrDtlTbl[i].FNm.compare(name, Qt::CaseInsensitive) == 0
            || (!ArgScrDtlTbl[i].CCN.isEmpty() && ArgScrDtlTbl[i].CCN.compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

// ArgSwt 1 moves forward and any other value moves back. Forward wraps from the last entry to
// ArgKeyKensu (clamped into the table), so with 5 entries and ArgKeyKensu 2, position 4 moves to
// 2. If the current control is not in the table, a backward move does nothing and a forward move
// starts from entry 0.
void Zu_FormNextDtl(int ArgKensu, int ArgKeyKensu, const QString &ArgFormName,
                    const QList<Scr_Details_Inf> &ArgScrDtlTbl, int ArgSwt)
{
    QWidget *active = Zu_FormActiveControlRetComponent(ArgFormName);
    if (!active) {
        Zu_MsgDlg(nullptr, QStringLiteral("*E:現在のフォーカス位置を取り出せません。画面を切り替えてみて下さい(Zu_FormNextDtl)"),
                  mtError, mbOK, 0);
        return;
    }
    const int count = qMin(ArgKensu, int(ArgScrDtlTbl.size()));
    if (count <= 0)
        return;
    const bool forward = ArgSwt == 1;
    const int found = Zu_FormActiveControl(count, ArgKeyKensu, ArgFormName, ArgScrDtlTbl, active->objectName());
    if (found < 0 && !forward)
        return;
    const int start = qMax(found, 0);
    const Scr_Details_Inf &startEntry = ArgScrDtlTbl[start];
    if (!startEntry.CCN.isEmpty())
        Zu_ComboItemDisp(ArgFormName, startEntry.FNm, startEntry.CCN);

    // The 999-step cap ends a forward search that wraps around a table with no focusable control.
    const int keyStart = qBound(0, ArgKeyKensu, count - 1);
    int pos = start;
    QWidget *target = nullptr;
    QString firstMissing;
    for (int step = 0; step < 999 && !target; ++step) {
        if (forward) {
            pos = pos + 1 > count - 1 ? keyStart : pos + 1;
        } else {
            // Moving back stops at the first entry instead of trying it again and again.
            if (pos <= keyStart)
                return;
            --pos;
        }
        // When the FNm control cannot take the focus, its CCN control is tried instead; the first
        // such FNm names the entry in the error message.
        QObject *candidate = Zu_GetComponent(ArgFormName, ArgScrDtlTbl[pos].FNm);
        if (!isWindowed(candidate)) {
            if (firstMissing.isEmpty())
                firstMissing = ArgScrDtlTbl[pos].FNm;
            candidate = Zu_GetComponent(ArgFormName, ArgScrDtlTbl[pos].CCN);
        }
        auto *widget = qobject_cast<QWidget *>(candidate);
        if (isWindowed(widget) && isShown(widget) && widget->isEnabled() && !isReadOnlyEdit(widget))
            target = widget;
    }
    if (!target) {
        Zu_MsgDlg(nullptr, QStringLiteral("*E:Bug(Zu_FormNextDtl) [") + firstMissing + QStringLiteral("] WrkIRet: ")
                      + QString::number(found), mtError, mbOK, 0);
        return;
    }

    // ActP -99 never switches pages. Below 1, the first page is shown when the active control's
    // parent is a tab widget. Otherwise the page numbered ActP is shown in the tab widget that
    // owns the parent, or in the parent itself. The parent of the active control is used, not that
    // of the target.
    const int page = ArgScrDtlTbl[pos].ActP;
    QWidget *parent = active->parentWidget();
    if (page != startEntry.ActP && page != -99 && parent) {
        if (page < 1) {
            if (auto *tabs = qobject_cast<QTabWidget *>(parent))
                showTabPage(tabs, 0);
        } else {
            QTabWidget *tabs = tabOfPage(parent);
            if (!tabs)
                tabs = qobject_cast<QTabWidget *>(parent);
            if (tabs)
                showTabPage(tabs, page);
        }
    }
    // No focus is set when neither control of the starting entry exists any more.
    if (!Zu_GetComponent(ArgFormName, startEntry.FNm) && !Zu_GetComponent(ArgFormName, startEntry.CCN))
        return;
    Zu_SetFocus(target);
}

QString Zu_GetCompoValue(QObject *ArgSender)
{
    if (!ArgSender)
        return {};
    // Check boxes and radio buttons are tested before the generic checkable button, though all
    // three give "1" or "0". A button that cannot be checked falls through to editText and gives
    // an empty string.
    if (auto *combo = qobject_cast<QComboBox *>(ArgSender))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(ArgSender))
        return label->text();
    if (auto *box = qobject_cast<QCheckBox *>(ArgSender))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *radio = qobject_cast<QRadioButton *>(ArgSender))
        return radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *button = qobject_cast<QAbstractButton *>(ArgSender); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *grid = qobject_cast<QTableWidget *>(ArgSender)) {
        const QTableWidgetItem *cell = grid->currentItem();
        return cell ? cell->text() : QString();
    }
    return editText(ArgSender);
}

bool Zu_CanFocus(QObject *ArgSender)
{
    auto *widget = qobject_cast<QWidget *>(ArgSender);
    if (!isWindowed(widget) || !isShown(widget) || !widget->isEnabled() || isReadOnlyEdit(widget))
        return false;
    // Besides the control's own checks, its window must be visible and enabled.
    return !widget->window()->isHidden() && widget->window()->isEnabled();
}

void Zu_SetFocus(QObject *ArgSender)
{
    if (!Zu_CanFocus(ArgSender))
        return;
    auto *widget = static_cast<QWidget *>(ArgSender);
    // Each enclosing tab widget is switched to the page that holds the widget, innermost first,
    // and events are processed so that the page is shown before the focus is set.
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (QTabWidget *tabs = tabOfPage(w); tabs && tabs->currentWidget() != w) {
            tabs->setCurrentWidget(w);
            QApplication::processEvents();
        }
    }
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

// A label is cleared only when ArgOption is 0 and its Tag property is -1. A text editor is cleared
// only when its name starts with MEMOZU, and a line edit only when it is not the inner part of a
// combo box, spin box or item view. A combo box loses its selection, and a TKComboBox also clears
// its linked input control.
void Zu_FormItemClear(QWidget *ArgForm, int ArgOption)
{
    if (!ArgForm)
        return;
    // Clearing may delete inner objects of a control: hold the controls by guarded pointers.
    QList<QPointer<QWidget>> controls;
    for (QWidget *widget : ArgForm->findChildren<QWidget *>())
        controls << widget;
    // Each pointer is checked because clearing an earlier control may have deleted this one.
    for (const QPointer<QWidget> &object : controls) {
        if (!object)
            continue;
        if (auto *label = qobject_cast<QLabel *>(object)) {
            if (ArgOption == 0 && label->property("Tag").toInt() == -1)
                label->clear();
        } else if (object->inherits("TNumEdit")) {
            QMetaObject::invokeMethod(object, "Clear");
        } else if (qobject_cast<QTextEdit *>(object) || qobject_cast<QPlainTextEdit *>(object)) {
            if (object->objectName().left(6).compare(QLatin1String("MEMOZU"), Qt::CaseInsensitive) != 0)
                continue;
            if (auto *edit = qobject_cast<QTextEdit *>(object))
                edit->clear();
            else
                static_cast<QPlainTextEdit *>(object.data())->clear();
        } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
            if (!isInnerPart(edit, ArgForm))
                edit->clear();
        } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(QString());
            if (combo->inherits("TKComboBox")) {
                QObject *input = combo->property("InputName").value<QWidget *>();
                if (auto *inputEdit = qobject_cast<QLineEdit *>(input))
                    inputEdit->clear();
                else if (auto *inputLabel = qobject_cast<QLabel *>(input))
                    inputLabel->clear();
            }
        }
    }
}

// Empty text is ignored. An exact, case-sensitive match is selected without adding a duplicate;
// otherwise the text is appended and selected.
void Zu_AddCombo(QComboBox *ArgComboBox, const QString &ArgAddText)
{
    if (!ArgComboBox || ArgAddText.isEmpty())
        return;
    if (ArgComboBox->count() == 0) {
        // The first entry is only offered, not chosen: the box keeps what it shows.
        const QString shown = ArgComboBox->currentText();
        ArgComboBox->addItem(ArgAddText);
        ArgComboBox->setCurrentIndex(-1);
        if (ArgComboBox->isEditable())
            ArgComboBox->setEditText(shown);
        return;
    }
    const int found = ArgComboBox->findText(ArgAddText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        ArgComboBox->setCurrentIndex(found);
        return;
    }
    ArgComboBox->addItem(ArgAddText);
    ArgComboBox->setCurrentIndex(ArgComboBox->count() - 1);
}

// The key value is the text of the ArgKeyItemName control. A TKComboBox searches and returns the
// columns named by its TargetInput and TargetColumn properties, and any other combo box uses
// column 0 for both.
void Zu_ComboItemDisp(const QString &ArgFormName, const QString &ArgKeyItemName, const QString &ArgComboName)
{
    if (ArgKeyItemName.isEmpty() || ArgComboName.isEmpty())
        return;
    const QString value = editText(Zu_GetComponent(ArgFormName, ArgKeyItemName));
    QObject *combo = Zu_GetComponent(ArgFormName, ArgComboName);
    const bool multi = combo && combo->inherits("TKComboBox");
    Zu_ComboKeyVal(combo, multi ? combo->property("TargetInput").toInt() : 0,
                   multi ? combo->property("TargetColumn").toInt() : 0, value);
}

// With ArgOutRetu below 0, column ArgCkRetu of the current row is returned and the selection is
// left alone. Otherwise the selection is cleared, and the first row whose column ArgCkRetu equals
// ArgKey is chosen and its column ArgOutRetu returned. For rows "A1,Red" and "B2,Blue", key "B2"
// with columns 0 and 1 chooses row 1 and returns "Blue". With no match, the combo is left with no
// row chosen and the result is empty.
QString Zu_ComboKeyVal(QObject *ArgObj, int ArgCkRetu, int ArgOutRetu, const QString &ArgKey)
{
    auto *combo = qobject_cast<QComboBox *>(ArgObj);
    if (!combo || ArgCkRetu < 0)
        return {};
    if (ArgOutRetu < 0) {
        const QStringList columns = rowColumns(combo, combo->currentIndex());
        return combo->currentIndex() >= 0 && ArgCkRetu < columns.size() ? columns[ArgCkRetu] : QString();
    }
    chooseRow(combo, -1);
    for (int row = 0; row < combo->count(); ++row) {
        const QStringList columns = rowColumns(combo, row);
        if (ArgCkRetu < columns.size() && ArgOutRetu < columns.size() && columns[ArgCkRetu] == ArgKey) {
            chooseRow(combo, row);
            return columns[ArgOutRetu];
        }
    }
    return {};
}

// A TEditGrid clears its colours and contents itself and reports its fixed rows and columns; any
// other grid keeps its size and headers and loses only its cell contents. The current cell then
// moves to the first non-fixed cell, when the grid has one, and the view scrolls to the top.
void Zu_GridClear(QTableWidget *ArgGrid)
{
    if (!ArgGrid)
        return;
    int fixedRows = 0;
    int fixedCols = 0;
    if (ArgGrid->inherits("TEditGrid")) {
        QMetaObject::invokeMethod(ArgGrid, "ClearColor");
        ArgGrid->setProperty("ClearMode", 2);
        QMetaObject::invokeMethod(ArgGrid, "Clear");
        fixedRows = ArgGrid->property("FixedRows").toInt();
        fixedCols = ArgGrid->property("FixedCols").toInt();
    } else {
        ArgGrid->clearContents();
    }
    if (fixedRows < ArgGrid->rowCount() && fixedCols < ArgGrid->columnCount()) {
        ArgGrid->setCurrentCell(fixedRows, fixedCols);
        ArgGrid->scrollToTop();
    }
}
