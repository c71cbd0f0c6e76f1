/*
 * Each item's text is one comma-text row, split into columns by CommaTextSplit. A delegate draws
 * those columns side by side in the drop-down, and the edit part shows the TargetColumn value of
 * the chosen row. An optional linked widget (a line edit, a label or a TComboLinkedField) is kept
 * in step. Choosing a row writes the row's TargetOutput or TargetInput column into it, and
 * ChangeItem reads it back to find the matching row. FTyping, FSettingText, FInChange and
 * FPopupClosing keep these paths from re-entering each other. FSavedRow and FSavedText, taken by
 * SetFirstValue on focus entry, decide when ChangeValue becomes true.
 */
#include "controls/kcombobox.h"

#include "common/commatext.h"
#include "controls/fieldfocus.h"
#include "controls/combolink.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// "'abc'" reads abc, "'x'" reads x; "''" and texts of one character stay as they are.
QString unquote(const QString &text)
{
    // Only matching outer quote marks are stripped, so "'abc\"" keeps both ends; doubled quote
    // marks inside are left as they are.
    if (text.size() > 2 && text.front() == text.back()
        && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// Falls back to the first column when the index is out of range, so a row with fewer fields than
// TargetColumn still gives text; an empty list gives an empty string.
QString columnOrFirst(const QStringList &columns, int column)
{
    if (column >= 0 && column < columns.size())
        return columns[column];
    return columns.isEmpty() ? QString() : columns[0];
}

// Unlike columnOrFirst, a missing column gives an empty string, so short rows draw blank cells.
QString columnOrEmpty(const QStringList &columns, int column)
{
    return column >= 0 && column < columns.size() ? columns[column] : QString();
}

// Draws a row of the list as its columns side by side.
class ColumnsDelegate : public QStyledItemDelegate
{
public:
    // The combo box is the delegate's QObject parent, so the delegate is destroyed with the combo
    // it reads from.
    explicit ColumnsDelegate(TKComboBox *combo)
        : QStyledItemDelegate(combo), FCombo(combo)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The columns come from the item text, not from the model index's data; a row with fewer
        // fields than Columns leaves the extra cells empty.
        const QStringList columns = FCombo->RowColumns(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        int left = option.rect.left();
        for (int i = 0; i < FCombo->Columns.size(); ++i) {
            const TKComboBoxColumn &column = FCombo->Columns[i];
            const QRect cell(left, option.rect.top(), column.Width, option.rect.height());
            left += column.Width;
            // Column colours show only on unselected rows; a selected row keeps the highlight
            // painted across the whole width.
            if (!selected)
                painter->fillRect(cell, column.Color());
            painter->setFont(column.Font());
            painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                     : option.palette.color(QPalette::Text));
            const QRect textRect = cell.adjusted(FCombo->Indent, 0, -FCombo->Indent, 0);
            painter->drawText(textRect, int(column.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                              columnOrEmpty(columns, i));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // A row is as tall as the tallest of the control font and every column font, plus 2
        // pixels. For example, fonts 13 and 16 pixels high give 18. The width is the sum of the
        // column widths.
        int height = QFontMetrics(FCombo->font()).height();
        for (const TKComboBoxColumn &column : FCombo->Columns)
            height = qMax(height, QFontMetrics(column.Font()).height());
        return {FCombo->DropDownWidth(), height + 2};
    }

private:
    TKComboBox *FCombo;
};

} // namespace

TKComboBoxColumn::TKComboBoxColumn(const TKComboBox *ArgOwner)
    : FOwner(ArgOwner)
{
}

QColor TKComboBoxColumn::Color() const
{
    // With ParentColor on, the colour is read from the owner's current Base colour at each paint.
    // ApplyColor on focus therefore recolours these cells as well.
    return FParentColor ? FOwner->palette().color(QPalette::Base) : FColor;
}

void TKComboBoxColumn::SetColor(const QColor &ArgColor)
{
    FColor = ArgColor;
    FParentColor = false;
}

QFont TKComboBoxColumn::Font() const
{
    // With ParentFont on, the owner's font is read at each call, so later font changes reach the
    // column.
    return FParentFont ? FOwner->font() : FFont;
}

void TKComboBoxColumn::SetFont(const QFont &ArgFont)
{
    FFont = ArgFont;
    FParentFont = false;
}

TKComboBox::TKComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Text and SetText still check isEditable, and paintEvent has its own drawing for a box made
    // list-only later.
    setEditable(true);
    // Typed text never adds items or completes itself; ChgTextIndex and SearchIndex are what match
    // the text to rows.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // With a placeholder, adding the first item leaves the box unchosen until the program or the
    // user chooses a row; the blank itself is never seen.
    setPlaceholderText(QStringLiteral(" "));
    setMaxVisibleItems(8);
    setFocusPolicy(Qt::StrongFocus);
    resize(145, sizeHint().height());
    // Both colours start as the palette Base, so turning on ColorChg changes nothing until they
    // are set.
    ColorF = ColorUnF = palette().color(QPalette::Base);
    setItemDelegate(new ColumnsDelegate(this));
    // Every index change, whether made by the program or the user, rewrites the edit part with the
    // target column.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { ShowTargetText(); });
    // A click in the list is chosen while FPopupClosing is set, and CloseUp calls Change for it,
    // so Change does not run twice.
    connect(this, &QComboBox::activated, this, [this] {
        if (!FPopupClosing)
            Change();
    });
    // textEdited is emitted only for user edits, not for SetText.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { UserEdited(); });
}

TKComboBoxColumn &TKComboBox::AddColumn(int ArgWidth)
{
    // The returned reference is valid only until Columns next grows.
    Columns.append(TKComboBoxColumn(this));
    Columns.last().Width = ArgWidth;
    return Columns.last();
}

int TKComboBox::DropDownWidth() const
{
    int width = 0;
    for (const TKComboBoxColumn &column : Columns)
        width += column.Width;
    return width;
}

QStringList TKComboBox::RowColumns(int ArgRow) const
{
    // Rows out of range, including -1, give an empty list.
    if (ArgRow < 0 || ArgRow >= count())
        return {};
    return CommaTextSplit(itemText(ArgRow));
}

QString TKComboBox::Text() const
{
    return isEditable() ? lineEdit()->text() : currentText();
}

void TKComboBox::SetText(const QString &ArgText)
{
    if (!isEditable())
        return;
    FSettingText = true;
    lineEdit()->setText(ArgText);
    FSettingText = false;
}

QString TKComboBox::GetText2ARow(int ArgRow) const
{
    const int row = ArgRow == -1 ? currentIndex() : ArgRow;
    if (row < 0 || row >= count())
        return {};
    return unquote(columnOrFirst(RowColumns(row), TargetInput));
}

QString TKComboBox::GetText2BRow(int ArgRow) const
{
    // Here any negative argument means the current row. With no valid row, the edit text is
    // returned when the list has fewer than two items or the target is column 0, so typed text
    // still reads back; otherwise the result is empty.
    const int row = ArgRow <= -1 ? currentIndex() : ArgRow;
    if (row < 0 || row >= count())
        return count() < 2 || TargetColumn == 0 ? Text() : QString();
    return unquote(columnOrFirst(RowColumns(row), TargetColumn));
}

QString TKComboBox::GetTextX(int ArgCol, int ArgRow) const
{
    // No unquoting is done here, and a row outside the list reads as an empty string through
    // RowColumns.
    const int row = ArgRow == -1 ? currentIndex() : ArgRow;
    if (ArgCol < 0 || ArgRow < -1)
        return {};
    return columnOrEmpty(RowColumns(row), ArgCol);
}

QString TKComboBox::GetColumnText(int ArgIdx, int ArgCol) const
{
    const QStringList columns = RowColumns(ArgIdx);
    // Gives an empty string when the row lacks the TargetColumn field, even when ArgCol exists.
    if (columns.size() <= TargetColumn)
        return {};
    return columnOrEmpty(columns, ArgCol);
}

void TKComboBox::SetItemIndexByValue(const QString &ArgValue)
{
    // Compares each row's unquoted target column with the value.
    const auto find = [&] {
        for (int i = 0; i < count(); ++i) {
            if (GetText2BRow(i) == ArgValue)
                return i;
        }
        return -1;
    };
    int row = find();
    // A value not in the list is appended as a quoted row, then searched again. For example, a"b
    // becomes "a""b".
    if (row < 0) {
        // Quoted so that the value reads back whole, commas and blanks included.
        addItem(QLatin1Char('"') + QString(ArgValue).replace(QLatin1Char('"'), QLatin1String("\"\""))
                + QLatin1Char('"'));
        row = find();
    }
    SetItemIndex(row);
}

bool TKComboBox::SetItemIndexByKeyValue(const QString &ArgValue)
{
    // Matching is on the unquoted TargetInput column; with no match, the selection is cleared and
    // the result is false.
    for (int i = 0; i < count(); ++i) {
        if (GetText2ARow(i) == ArgValue) {
            SetItemIndex(i);
            return true;
        }
    }
    SetItemIndex(-1);
    return false;
}

bool TKComboBox::SearchIndex()
{
    // Without a linked control, nothing is searched or changed.
    if (!FInputName)
        return false;
    // The comparison uses trimmed text: an edit text of " 12 " finds a row whose target column is
    // "12". With no match, the typed text is put back after SetItemIndex(-1) clears it, and the
    // caret goes to the end.
    const QString previous = GetText2B();
    const QString wanted = previous.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (columnOrEmpty(RowColumns(i), TargetColumn).trimmed() == wanted) {
            SetItemIndex(i);
            return true;
        }
    }
    SetItemIndex(-1);
    SetText(previous);
    if (isEditable())
        lineEdit()->end(false);
    return false;
}

QString TKComboBox::LinkedValue() const
{
    // Each kind of linked widget is tried in turn; any other widget gives an empty string.
    if (auto *edit = qobject_cast<QLineEdit *>(FInputName))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(FInputName))
        return label->text();
    if (auto *field = dynamic_cast<const TComboLinkedField *>(FInputName.data()))
        return field->LinkedText();
    return {};
}

bool TKComboBox::ChangeItem()
{
    // Change writes the linked control, and a TNumEdit calls ChangeItem back from SetVEnter. That
    // nested call only reports whether a row is chosen.
    if (FInChange)
        return currentIndex() >= 0;
    FInChange = true;
    bool found = false;
    // The row is dropped first, so a linked value with no matching row leaves none chosen.
    if (FInputName)
        setCurrentIndex(-1);
    const QString value = LinkedValue().trimmed();
    // An empty linked value also empties the edit part.
    if (value.isEmpty()) {
        SetText(QString());
    } else {
        for (int i = 0; i < count() && !found; ++i) {
            if (columnOrEmpty(RowColumns(i), TargetInput).trimmed() == value) {
                FTyping = false;
                setCurrentIndex(i);
                Change();
                found = true;
            }
        }
    }
    // The state is compared with the snapshot from SetFirstValue or from the last change. A
    // difference sets ChangeValue and moves the snapshot forward. ChangeValue is never cleared
    // here.
    if (currentIndex() != FSavedRow || Text() != FSavedText) {
        FSavedRow = currentIndex();
        FSavedText = Text();
        ChangeValue = true;
    }
    FTyping = false;
    if (isEditable())
        lineEdit()->deselect();
    FInChange = false;
    return found;
}

void TKComboBox::ChgTextIndex()
{
    const QString text = Text();
    // Acts only when no row is chosen and text was typed. The match is exact and untrimmed, on the
    // key column, or on the first column when the key column is missing.
    if (currentIndex() >= 0 || text.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        if (columnOrFirst(RowColumns(i), TargetInput) == text) {
            // While the user types, the typed text stays until the focus leaves.
            const bool typing = FTyping;
            // SetItemIndex rewrites the edit part and clears FTyping, so the typed text, the caret
            // and the flag are restored afterwards.
            const int cursor = isEditable() ? lineEdit()->cursorPosition() : 0;
            SetItemIndex(i);
            if (typing) {
                SetText(text);
                lineEdit()->setCursorPosition(cursor);
                FTyping = true;
            }
            return;
        }
    }
}

void TKComboBox::SetFirstValue()
{
    // This snapshot is what NoteChange and ChangeItem compare against.
    FSavedRow = currentIndex();
    FSavedText = Text();
    ChangeValue = false;
}

void TKComboBox::SetItemIndex(int ArgIndex)
{
    // Cleared first, so ShowTargetText rewrites the edit part even while the user is typing.
    FTyping = false;
    setCurrentIndex(ArgIndex);
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    ShowTargetText();
    FSavedRow = currentIndex();
    if (!FInputName || currentIndex() < 0)
        return;
    const QStringList columns = RowColumns(currentIndex());
    QString value;
    // A TargetOutput of 0 means the TargetInput column is used, and so does a TargetOutput beyond
    // the row's fields. For example, with row A,B,C and TargetOutput 2 the value is C; with
    // TargetOutput 5 it is the TargetInput column.
    if (TargetOutput != 0 && TargetOutput < columns.size())
        value = columns[TargetOutput];
    else
        value = columnOrEmpty(columns, TargetInput);
    // Written as a first value, so a TNumEdit takes it through SetVFirst with ChangeValue reset
    // and without calling ChangeItem back.
    WriteLinked(value, true);
}

void TKComboBox::WriteLinked(const QString &ArgValue, bool ArgAsFirst)
{
    if (auto *edit = qobject_cast<QLineEdit *>(FInputName)) {
        // ArgAsFirst forces the write; otherwise equal text is not written again.
        if (ArgAsFirst || edit->text() != ArgValue)
            edit->setText(ArgValue);
    } else if (auto *label = qobject_cast<QLabel *>(FInputName)) {
        if (ArgAsFirst || label->text() != ArgValue)
            label->setText(ArgValue);
    } else if (auto *field = dynamic_cast<TComboLinkedField *>(FInputName.data())) {
        field->SetLinkedText(ArgValue, ArgAsFirst);
    }
    if (FInputName)
        FInputName->update();
}

void TKComboBox::Change()
{
    if (FInputName) {
        // FInChange is held while writing, so a ChangeItem called back by the linked control
        // returns at once. The earlier value is restored because Change may itself run inside
        // ChangeItem.
        const bool wasInChange = FInChange;
        FInChange = true;
        const QStringList columns = RowColumns(currentIndex());
        // With no row chosen, RowColumns is empty and an empty string is written, which clears the
        // linked control.
        WriteLinked(columnOrEmpty(columns, TargetOutput != 0 ? TargetOutput : TargetInput), false);
        FInChange = wasInChange;
    }
    emit OnChange();
}

// The edit part shows the target column of the chosen row, unless the user is typing.
void TKComboBox::ShowTargetText()
{
    // Skipped while typing, so a choice made meanwhile does not overwrite what the user is
    // entering.
    if (!FTyping && isEditable() && currentIndex() >= 0)
        SetText(GetText2B());
    update();
}

// Typing in the edit part lets go of the chosen row, as the platform's combo box does.
void TKComboBox::UserEdited()
{
    // Guards against text that the program sets.
    if (FSettingText)
        return;
    FTyping = true;
    // Dropping the row would disturb the edit text, so the typed text and caret are saved and put
    // back.
    if (currentIndex() >= 0) {
        const QString text = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(-1);
        SetText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    // No row is chosen at this point, so Change writes an empty value to the linked control.
    Change();
}

void TKComboBox::NoteChange()
{
    if (currentIndex() != FSavedRow || Text() != FSavedText)
        ChangeValue = true;
}

void TKComboBox::ApplyColor(const QColor &ArgColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ArgColor);
    setPalette(pal);
}

void TKComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Focus changes that IsFieldFocusChange rejects take no snapshot and leave the colour as it
    // is.
    if (!IsFieldFocusChange(event))
        return;
    SetFirstValue();
    if (ColorChg)
        ApplyColor(ColorF);
}

void TKComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (!IsFieldFocusChange(event))
        return;
    FTyping = false;
    // On leaving, a chosen row shows its target text again, replacing anything typed. With no row
    // chosen, ChgTextIndex tries to match the typed text; FTyping is already false, so the text is
    // not kept.
    if (currentIndex() >= 0)
        SetText(GetText2B());
    ChgTextIndex();
    if (isEditable())
        lineEdit()->deselect();
    NoteChange();
    if (ColorChg)
        ApplyColor(ColorUnF);
}

void TKComboBox::keyPressEvent(QKeyEvent *event)
{
    QComboBox::keyPressEvent(event);
    // After each key, typed text equal to a row's key column chooses that row.
    ChgTextIndex();
}

void TKComboBox::showPopup()
{
    // The list is at least as wide as all the columns together.
    view()->setMinimumWidth(DropDownWidth());
    QComboBox::showPopup();
}

void TKComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The platform chooses the clicked row only after the list has closed.
    FPopupClosing = true;
    // Queued, so CloseUp runs after the click has chosen its row.
    QMetaObject::invokeMethod(this, &TKComboBox::CloseUp, Qt::QueuedConnection);
}

void TKComboBox::CloseUp()
{
    FPopupClosing = false;
    NoteChange();
    // The clicked row is captured before Change and before the focus moves. Moving the focus runs
    // this box's focusOutEvent, which can rewrite the text or row.
    const int chosen = currentIndex();
    Change();
    // Labels and controls that cannot take focus are skipped; the focus moves only when GoInput is
    // set.
    if (FInputName && !qobject_cast<QLabel *>(FInputName) && FInputName->isEnabled()
        && FInputName->isVisible() && FInputName->focusPolicy() != Qt::NoFocus) {
        FTyping = false;
        if (GoInput)
            FInputName->setFocus(Qt::OtherFocusReason);
    }
    // Applies the captured row again and shows its target text, whatever the focus move changed.
    SetItemIndex(chosen);
    SetText(GetText2B());
    emit OnCloseUp();
}

void TKComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable())
        return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // A list-only box shows the target column instead of the raw comma text, and no icon.
    option.currentText = currentIndex() >= 0 ? columnOrFirst(RowColumns(currentIndex()), TargetColumn) : QString();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
