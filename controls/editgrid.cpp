/*
 * Implements an editable string grid on top of QTableWidget, driven by per-column settings
 * (TEGColumn) that control drawing, editing and keyboard movement. GridDelegate sends each cell
 * paint to PaintCell, colours each new editor, and feeds the editor's key presses to EditorKey. A
 * second QTableView, FFrozen, shares the model and the delegate and lies over the top of the
 * viewport, so the fixed rows stay in view; the header resize signals and PlaceFrozenRows keep its
 * sizes in step. Every change of size goes through SizeChanged, which clamps the fixed counts,
 * resets the per-row modification flags and reapplies numbering, spans and fit. keyPressEvent and
 * NavigateKey move the cursor past columns marked SkipFlg and emit OnCellReturn and
 * OnCellMoveAfter.
 */
#include "controls/editgrid.h"

#include "common/zu_forms.h"
#include "common/commatext.h"
#include "controls/numtext.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>


namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Keys that move or confirm rather than edit: they leave the row's modification flag alone.
bool isNavigation(int key)
{
    return isArrow(key) || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp
        || key == Qt::Key_PageDown || key == Qt::Key_Return || key == Qt::Key_Enter
        || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}

// One delegate serves both views. It draws nothing itself and hands each cell, with its selection
// state, to the grid's PaintCell.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(TEditGrid *grid)
        : QStyledItemDelegate(grid), FGrid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FGrid->PaintCell(painter, option.rect, index.column(), index.row(), option.state & QStyle::State_Selected);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every editor is a frameless QLineEdit, whatever the column. EditorCreated then gives it
        // the focus colour and marks the current row modified.
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        FGrid->EditorCreated(editor);
        return editor;
    }

protected:
    // The view installs the delegate as event filter on each editor, so key presses reach
    // EditorKey first; when EditorKey returns true the editor never sees the key.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && FGrid->EditorKey(qobject_cast<QWidget *>(object), static_cast<QKeyEvent *>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TEditGrid *FGrid;
};

QFont gothicFont()
{
    QFont font;
    // The families are tried in order, so a system without the first one falls back to the later
    // ones; the size is fixed at 10 points.
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

} // namespace

TEGColumn::TEGColumn()
    : FxFont(gothicFont())
{
}

// Starts with 5 columns and 5 rows, which matches the five TEGColumn entries added at the end, so
// Columns and the column count agree when SizeChanged runs.
TEditGrid::TEditGrid(QWidget *parent)
    : QTableWidget(5, 5, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // The row height is at least 24 pixels, or the font height plus 8 when that is larger; a
    // 19-pixel font gives 27.
    verticalHeader()->setDefaultSectionSize(qMax(24, fontMetrics().height() + 8));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing stays off until SetEditing turns it on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Tab leaves the grid for the window's next field; Enter and the arrows move inside it.
    setTabKeyNavigation(false);
    // Color2 starts as the base colour, so alternate data rows look alike until Color2 is changed.
    Color2 = palette().color(QPalette::Base);
    auto *delegate = new GridDelegate(this);
    setItemDelegate(delegate);

    // The fixed rows stay in view: a second view over the same cells covers the top of this one.
    FFrozen = new QTableView(this);
    // Because the model is shared, the frozen rows show the same cells and reflect every change to
    // them without copying.
    FFrozen->setModel(model());
    FFrozen->setItemDelegate(delegate);
    FFrozen->horizontalHeader()->hide();
    FFrozen->verticalHeader()->hide();
    FFrozen->verticalHeader()->setMinimumSectionSize(0);
    FFrozen->horizontalHeader()->setMinimumSectionSize(0);
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->setFrameStyle(QFrame::NoFrame);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setSelectionMode(QAbstractItemView::NoSelection);
    FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The main viewport goes under FFrozen, so the frozen copy hides the rows that scroll beneath
    // it.
    viewport()->stackUnder(FFrozen);
    FFrozen->viewport()->installEventFilter(this);
    // The column widths must match in both views, or the frozen rows would not line up with the
    // cells below them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        FFrozen->setColumnWidth(col, size);
        ApplyFit();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        // FFrozen shows only the fixed rows, so only their heights are copied. Any row change can
        // still shift the height of the frozen area, hence PlaceFrozenRows.
        if (row < FFixedRows)
            FFrozen->setRowHeight(row, size);
        PlaceFrozenRows();
        ApplyFit();
    });
    // Horizontal scrolling is mirrored in one direction only: the frozen rows move sideways with
    // the grid while FFrozen's own scroll bar stays hidden.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFrozen->horizontalScrollBar(), &QScrollBar::setValue);

    Columns.reserve(5);
    for (int i = 0; i < 5; ++i)
        Columns.append(TEGColumn());
    SizeChanged();
}

// ---- The string grid's view of the cells ----

void TEditGrid::SetColCount(int ArgCount)
{
    const int count = qMax(ArgCount, 0);
    setColumnCount(count);
    // Columns keeps at least one entry even at zero columns, and entries beyond the count are
    // dropped from the end; shrinking from 5 columns to 3 removes entries 3 and 4.
    while (Columns.size() > qMax(count, 1))
        Columns.removeLast();
    while (Columns.size() < count)
        Columns.append(TEGColumn());
    // The widths of all columns are copied to FFrozen, so both views line up after the count
    // changes.
    for (int c = 0; c < count; ++c)
        FFrozen->setColumnWidth(c, columnWidth(c));
    SizeChanged();
}

void TEditGrid::SetRowCount(int ArgCount)
{
    setRowCount(qMax(ArgCount, 0));
    SizeChanged();
}

void TEditGrid::SetFixedCols(int ArgCount)
{
    // The value is bounded by the column count. Unlike SetFixedRows, this does not go through
    // SizeChanged; only a repaint follows.
    FFixedCols = qBound(0, ArgCount, columnCount());
    viewport()->update();
}

void TEditGrid::SetFixedRows(int ArgCount)
{
    // The value is clamped to 0 through rowCount(), so 3 on a 2-row grid gives 2. SizeChanged then
    // also resets every row's modification flag.
    FFixedRows = qBound(0, ArgCount, rowCount());
    SizeChanged();
}

// Appends a column setting. The grid gains a column only when the settings outnumber its columns,
// so a grid already wider than Columns only gets settings for a column it already has.
TEGColumn &TEditGrid::AddColumn()
{
    Columns.append(TEGColumn());
    if (columnCount() < Columns.size()) {
        setColumnCount(int(Columns.size()));
        SizeChanged();
    }
    return Columns.last();
}

QString TEditGrid::Cells(int ArgCol, int ArgRow) const
{
    // Arguments are column first, while QTableWidget::item takes the row first. A cell that was
    // never written has no item and reads as empty.
    const QTableWidgetItem *cell = item(ArgRow, ArgCol);
    return cell ? cell->text() : QString();
}

void TEditGrid::SetCells(int ArgCol, int ArgRow, const QString &ArgText)
{
    if (ArgCol < 0 || ArgRow < 0 || ArgCol >= columnCount() || ArgRow >= rowCount())
        return;
    // An item is created only for non-empty text, so clearing an empty cell allocates nothing.
    if (QTableWidgetItem *cell = item(ArgRow, ArgCol))
        cell->setText(ArgText);
    else if (!ArgText.isEmpty())
        setItem(ArgRow, ArgCol, new QTableWidgetItem(ArgText));
}

void TEditGrid::SetCurrent(int ArgCol, int ArgRow)
{
    // Out-of-range positions are ignored, so the -1 that FirstColumn returns when every column is
    // skipped leaves the current cell where it was.
    if (ArgCol < 0 || ArgRow < 0 || ArgCol >= columnCount() || ArgRow >= rowCount())
        return;
    setCurrentCell(ArgRow, ArgCol);
}

int TEditGrid::TopRow() const
{
    // When fixed rows are showing, this takes the first row visible below FFrozen's bottom edge.
    // rowAt gives -1 past the last row, and the result never falls above FFixedRows; with 2 fixed
    // rows and nothing scrolled it is 2.
    int row = rowAt(FFixedRows > 0 ? FFrozen->height() : 0);
    return row < 0 ? FFixedRows : qMax(row, FFixedRows);
}

int TEditGrid::ColWidths(int ArgCol) const
{
    return ArgCol >= 0 && ArgCol < columnCount() ? columnWidth(ArgCol) : 100;
}

void TEditGrid::SetColWidths(int ArgCol, int ArgWidth)
{
    if (ArgCol >= 0 && ArgCol < columnCount())
        setColumnWidth(ArgCol, qMax(ArgWidth, 0));
}

int TEditGrid::RowHeights(int ArgRow) const
{
    return ArgRow >= 0 && ArgRow < rowCount() ? rowHeight(ArgRow) : verticalHeader()->defaultSectionSize();
}

void TEditGrid::SetRowHeights(int ArgRow, int ArgHeight)
{
    if (ArgRow >= 0 && ArgRow < rowCount())
        setRowHeight(ArgRow, qMax(ArgHeight, 0));
}

// Sets the height of every data row and also makes it the default height, which later rows and
// NavigateKey's page size use; a zero height still leaves a default of 1.
void TEditGrid::SetDataRowHeights(int ArgHeight)
{
    for (int r = FFixedRows; r < rowCount(); ++r)
        setRowHeight(r, qMax(ArgHeight, 0));
    verticalHeader()->setDefaultSectionSize(qMax(ArgHeight, 1));
}

void TEditGrid::SetEditing(bool ArgOn)
{
    FEditing = ArgOn;
    // AllEditTriggers lets any click or key open an editor; edit() still refuses fixed, check-box
    // and skipped cells.
    setEditTriggers(ArgOn ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    viewport()->update();
}

// Gives the heights of the fixed rows as numbers separated by blanks, such as "24 30" for two
// fixed rows; SetFixedeHeights reads the same form back.
QString TEditGrid::FixedeHeights() const
{
    QStringList heights;
    for (int r = 0; r < FFixedRows; ++r)
        heights << QString::number(rowHeight(r));
    return heights.join(QLatin1Char(' '));
}

void TEditGrid::SetFixedeHeights(const QString &ArgHeights)
{
    const QStringList tokens = ArgHeights.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int standard = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < FFixedRows; ++r) {
        bool ok = false;
        // A missing, non-numeric or negative entry falls back to the default height; "30 x" on two
        // fixed rows gives 30 and the default.
        const int height = r < tokens.size() ? tokens[r].toInt(&ok) : standard;
        setRowHeight(r, ok && height >= 0 ? height : standard);
    }
}

// The lines are kept in the column and also written into the data rows below the fixed rows, as
// far as rows exist. DisplayText shows them for fixed columns, and PaintCell uses them as image
// indexes in display mode 1.
void TEditGrid::SetColumnLines(int ArgCol, const QStringList &ArgLines)
{
    if (ArgCol < 0 || ArgCol >= Columns.size())
        return;
    Columns[ArgCol].Lines = ArgLines;
    for (int i = 0; i < ArgLines.size() && FFixedRows + i < rowCount(); ++i)
        SetCells(ArgCol, FFixedRows + i, ArgLines[i]);
}

// Call this after changing column settings: numbering, spans and the fitted size depend on them,
// and both views must repaint.
void TEditGrid::ApplyColumns()
{
    RenumberRows();
    ApplySpans();
    ApplyFit();
    viewport()->update();
    FFrozen->viewport()->update();
}

// ---- Sizes ----

void TEditGrid::SizeChanged()
{
    // The fixed counts shrink with the grid but never grow back on their own.
    FFixedRows = qMin(FFixedRows, rowCount());
    FFixedCols = qMin(FFixedCols, columnCount());
    // Every size change clears all modification flags, so flags set before a resize are lost.
    FModified = QList<bool>(rowCount(), false);
    RenumberRows();
    ApplySpans();
    PlaceFrozenRows();
    ApplyFit();
}

// Columns with LineNo get 1-based numbers in their cells; with 1 fixed row, row 1 holds "1" and
// row 4 holds "4".
void TEditGrid::RenumberRows()
{
    for (int c = 0; c < qMin(int(Columns.size()), columnCount()); ++c) {
        if (!Columns[c].LineNo)
            continue;
        for (int r = FFixedRows; r < rowCount(); ++r)
            SetCells(c, r, QString::number(r - FFixedRows + 1));
    }
}

void TEditGrid::ApplySpans()
{
    clearSpans();
    for (int c = 0; c < qMin(int(Columns.size()), columnCount()); ++c) {
        // A RowG of 2 or more merges the column's fixed rows into one cell and its data rows into
        // blocks of RowG rows, with the last block shortened. For example, 7 data rows with RowG 3
        // give two spans of 3 and a single row left unmerged.
        const int group = Columns[c].RowG;
        if (group < 2)
            continue;
        if (FFixedRows > 1)
            setSpan(0, c, FFixedRows, 1);
        for (int r = FFixedRows; r < rowCount(); r += group) {
            const int rows = qMin(group, rowCount() - r);
            if (rows > 1)
                setSpan(r, c, rows, 1);
        }
    }
}

void TEditGrid::ApplyFit()
{
    // The frame is counted on both sides. FitHeight and FitWidth size the widget to the summed
    // section sizes plus the frame.
    const int frame = 2 * frameWidth();
    if (FitHeight)
        setFixedHeight(verticalHeader()->length() + frame);
    if (FitWidth)
        setFixedWidth(horizontalHeader()->length() + frame);
}

void TEditGrid::PlaceFrozenRows()
{
    int height = 0;
    for (int r = 0; r < FFixedRows; ++r) {
        height += rowHeight(r);
        FFrozen->setRowHeight(r, rowHeight(r));
    }
    // FFrozen covers the top of the viewport to the total height of the fixed rows, never taller
    // than the viewport, and hides when there are no fixed rows.
    const QRect area = viewport()->geometry();
    FFrozen->setGeometry(area.x(), area.y(), area.width(), qMin(height, area.height()));
    FFrozen->setVisible(height > 0);
    FFrozen->setShowGrid(showGrid());
}

void TEditGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // The viewport geometry changes with the widget, so FFrozen must be placed again.
    PlaceFrozenRows();
}

void TEditGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    // A data row under the fixed rows is not in view: bring it below them.
    if (!index.isValid() || index.row() < FFixedRows || !FFrozen->isVisible())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Scrolls up one step at a time until the row's top clears FFrozen or the bar reaches its
    // minimum; the base scrolling alone can leave the row hidden under the frozen rows.
    while (visualRect(index).top() < FFrozen->height() && bar->value() > bar->minimum())
        bar->setValue(bar->value() - 1);
}

// The fixed rows do not scroll: the wheel over them scrolls the grid below.
bool TEditGrid::eventFilter(QObject *object, QEvent *event)
{
    if (object == FFrozen->viewport() && event->type() == QEvent::Wheel) {
        QApplication::sendEvent(viewport(), event);
        return true;
    }
    return QTableWidget::eventFilter(object, event);
}

// ---- Drawing ----

const TEGColumn *TEditGrid::Column(int ArgCol) const
{
    return ArgCol >= 0 && ArgCol < Columns.size() ? &Columns[ArgCol] : nullptr;
}

// Gives the text as it is drawn. FxText replaces fixed-row text, split per row when there is more
// than one fixed row, and Lines replace the text of fixed columns. LineNo columns show the row
// number. Other columns with an EditType are formatted only when the text is already a clean
// number, and are then trimmed according to TrimFlg.
QString TEditGrid::DisplayText(int ArgCol, int ArgRow) const
{
    const TEGColumn *column = Column(ArgCol);
    QString text = Cells(ArgCol, ArgRow);
    if (!column)
        return text;
    if (ArgRow < FFixedRows) {
        if (!column->FxText.isEmpty())
            text = FFixedRows > 1 ? CommaTextSplit(column->FxText).value(ArgRow) : column->FxText;
        return text;
    }
    if (ArgCol < FFixedCols) {
        if (ArgRow - FFixedRows < column->Lines.size())
            text = column->Lines[ArgRow - FFixedRows];
        return text;
    }
    if (column->LineNo)
        return QString::number(ArgRow - FFixedRows + 1);
    if (!column->EditType.isEmpty() && !text.isEmpty()) {
        // Comparing with the cleaned text skips formatting for any text that CleanNumberText would
        // change.
        if (CleanNumberText(text, false) == text)
            text = EditNumPicture(text, column->EditType);
        switch (column->TrimFlg) {
        case tfTrimLeft:
            while (text.startsWith(QLatin1Char(' ')))
                text.remove(0, 1);
            break;
        case tfTrimRight:
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            break;
        case tfTrim: text = text.trimmed(); break;
        case tfNone: break;
        }
    }
    return text;
}

// Precedence runs from the base colour when the column has no setting, to the fixed colour or
// FxColor for fixed cells, to alternating Base and Color2 or the column's Color for data cells.
// Last comes a per-cell entry from CellsColors, unless it is empty, invalid or black.
QColor TEditGrid::CellColor(int ArgCol, int ArgRow) const
{
    const TEGColumn *column = Column(ArgCol);
    const QColor fixedColor = palette().color(QPalette::Button);
    QColor color;
    if (!column)
        color = palette().color(QPalette::Base);
    else if (ArgRow < FFixedRows || ArgCol < FFixedCols)
        color = column->ParentFxColor || !column->FxColor.isValid() ? fixedColor : column->FxColor;
    else if (column->ParentColor || !column->Color.isValid())
        color = (ArgRow - FFixedRows) % 2 == 0 ? palette().color(QPalette::Base) : Color2;
    else
        color = column->Color;
    const int index = CellIndex(ArgCol, ArgRow);
    if (index >= 0 && index < CellsColors.size() && !CellsColors[index].isEmpty()) {
        const QColor custom = QColor::fromString(CellsColors[index]);
        // A black entry leaves the computed colour, which matches GetCellColor reporting black for
        // a cell with no entry.
        if (custom.isValid() && custom != QColor(Qt::black))
            color = custom;
    }
    return color;
}

// Fills the background, then draws one of three things: a centred check box in display mode 3, an
// image from Images in display mode 1, or the display text with the column's font, alignment,
// indent and NL offset.
void TEditGrid::PaintCell(QPainter *ArgPainter, const QRect &ArgRect, int ArgCol, int ArgRow, bool ArgSelected) const
{
    const TEGColumn *column = Column(ArgCol);
    const bool fixed = ArgRow < FFixedRows || ArgCol < FFixedCols;
    const bool isCurrent = ArgRow == currentRow() && ArgCol == currentColumn();
    QColor color = CellColor(ArgCol, ArgRow);
    QColor textColor = palette().color(QPalette::Text);
    // While editing, the current data cell takes FocusColor; outside editing, a selected data cell
    // takes the highlight colours. Fixed cells never change colour.
    if (!fixed && isCurrent && FEditing) {
        color = FocusColor;
    } else if (!fixed && ArgSelected && !FEditing) {
        color = palette().color(QPalette::Highlight);
        textColor = palette().color(QPalette::HighlightedText);
    }
    ArgPainter->save();
    ArgPainter->fillRect(ArgRect, color);
    if (column && column->DispMode == 3 && !fixed) {
        const QString text = Cells(ArgCol, ArgRow);
        QStyleOptionButton box;
        box.initFrom(this);
        const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, this);
        box.rect = QRect(ArgRect.center().x() - size / 2, ArgRect.center().y() - size / 2, size, size);
        // Any non-empty text other than "0" counts as checked, such as "1" or "x"; mousePressEvent
        // toggles a cell between "1" and empty.
        box.state = QStyle::State_Enabled
            | (!text.isEmpty() && text != QLatin1String("0") ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, ArgPainter, this);
        ArgPainter->restore();
        return;
    }
    const bool header = ArgRow < FFixedRows;
    QFont font = this->font();
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int lower = 0;
    int indent = 2;
    if (column) {
        font = fixed ? (column->ParentFxFont ? this->font() : column->FxFont)
                     : (column->ParentFont ? this->font() : column->Font);
        align = header ? column->FxAlignment | column->FxLayout : column->Alignment | column->Layout;
        lower = header ? column->FxNL : column->NL;
        indent = column->Indent;
    }
    if (column && column->DispMode == 1) {
        bool ok = false;
        // The image index comes from the column's Lines by the absolute row number, not the data
        // row, so fixed rows count too. A non-numeric or out-of-range entry draws nothing.
        const int image = column->Lines.value(ArgRow).toInt(&ok);
        if (ok && image >= 0 && image < Images.size()) {
            const QPixmap &pixmap = Images[image];
            const QSize shown = pixmap.deviceIndependentSize().toSize();
            ArgPainter->drawPixmap(ArgRect.left(), ArgRect.top() + (ArgRect.height() - shown.height()) / 2, pixmap);
        }
        ArgPainter->restore();
        return;
    }
    QString text = DisplayText(ArgCol, ArgRow);
    if (text.isEmpty()) {
        ArgPainter->restore();
        return;
    }
    QRect textRect = ArgRect;
    // The indent pads only the aligned side; centred text is not indented.
    if (align & Qt::AlignLeft)
        textRect.setLeft(textRect.left() + indent);
    else if (align & Qt::AlignRight)
        textRect.setRight(textRect.right() - indent);
    int flags = int(align);
    // A non-zero offset allows several lines: the word vbNewLine, in any case, becomes a line
    // break and the text moves down by that many pixels. Otherwise the text is kept to a single
    // line.
    if (lower != 0) {
        static const QRegularExpression newLine(QStringLiteral("vbNewLine"),
                                                QRegularExpression::CaseInsensitiveOption);
        text.replace(newLine, QStringLiteral("\n"));
        textRect.setTop(textRect.top() + lower);
    } else {
        flags |= Qt::TextSingleLine;
    }
    if (column && column->LineNo && !fixed)
        text += QLatin1Char(' ');
    ArgPainter->setFont(font);
    ArgPainter->setPen(textColor);
    ArgPainter->drawText(textRect, flags, text);
    ArgPainter->restore();
}

// ---- Keyboard and editing ----

bool TEditGrid::IsSkip(int ArgCol) const
{
    const TEGColumn *column = Column(ArgCol);
    return column && column->SkipFlg;
}

int TEditGrid::FirstColumn() const
{
    // Returns the first non-skipped data column, or -1 when every one is skipped.
    for (int c = FFixedCols; c < columnCount(); ++c) {
        if (!IsSkip(c))
            return c;
    }
    return -1;
}

int TEditGrid::LastColumn(int ArgFrom) const
{
    // Searches from the last column down, never into the fixed columns; returns -1 when none
    // qualifies.
    for (int c = columnCount() - 1; c >= qMax(ArgFrom, FFixedCols); --c) {
        if (!IsSkip(c))
            return c;
    }
    return -1;
}

// False when the cursor could not move.
bool TEditGrid::MoveLeft()
{
    // Moves to the nearest non-skipped column on the left. With NextRow set, the first column
    // wraps to the last column of the previous row, but never into the fixed rows.
    for (int c = currentColumn() - 1; c >= FFixedCols; --c) {
        if (!IsSkip(c)) {
            SetCurrent(c, currentRow());
            return true;
        }
    }
    if (NextRow && currentRow() > FFixedRows) {
        const int c = LastColumn(FFixedCols);
        if (c >= 0) {
            SetCurrent(c, currentRow() - 1);
            return true;
        }
    }
    return false;
}

void TEditGrid::MoveRight()
{
    // Moves to the next non-skipped column. With NextRow set, the end of a row wraps to the first
    // column of the next row, and the end of the last row passes focus to NextName.
    for (int c = currentColumn() + 1; c < columnCount(); ++c) {
        if (!IsSkip(c)) {
            SetCurrent(c, currentRow());
            return;
        }
    }
    if (!NextRow)
        return;
    if (currentRow() < rowCount() - 1) {
        const int c = FirstColumn();
        if (c >= 0)
            SetCurrent(c, currentRow() + 1);
    } else {
        NextSetFocus();
    }
}

bool TEditGrid::NavigateKey(int ArgKey)
{
    const int row = currentRow();
    // PriorKeyCode, when set, is an extra key that moves left like the Left arrow.
    if (ArgKey == Qt::Key_Left || (PriorKeyCode != 0 && ArgKey == PriorKeyCode)) {
        MoveLeft();
        return true;
    }
    switch (ArgKey) {
    case Qt::Key_Right: MoveRight(); return true;
    case Qt::Key_Home: SetCurrent(FirstColumn(), row); return true;
    case Qt::Key_End: SetCurrent(LastColumn(FFixedCols), row); return true;
    case Qt::Key_Up:
        if (row > FFixedRows)
            SetCurrent(currentColumn(), row - 1);
        return true;
    case Qt::Key_Down:
        if (row < rowCount() - 1)
            SetCurrent(currentColumn(), row + 1);
        else
            NextSetFocus();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is the number of default-height rows that fit in the viewport, minus the fixed
        // rows, and at least 1. A 300-pixel viewport with 24-pixel rows and 1 fixed row gives 11.
        // The target is then kept inside the data rows.
        const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) - FFixedRows);
        const int target = ArgKey == Qt::Key_PageUp ? row - page : row + page;
        SetCurrent(currentColumn(), qBound(FFixedRows, target, rowCount() - 1));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Without NextEnter, the key is left to the base view.
        if (!NextEnter)
            return false;
        int key = 13;
        emit OnCellReturn(this, currentColumn(), row, key);
        // A handler can set key to 0, and then the cursor stays where it is.
        if (key != 0)
            MoveRight();
        return true;
    }
    default: return false;
    }
}

void TEditGrid::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Only Shift, Control and Alt count as modifiers. Any of them, or having no current row, hands
    // the key to the base view unchanged.
    if (mods != Qt::NoModifier || currentRow() < 0) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    int key = event->key();
    EnsureFlags();
    // Every key other than a navigation key marks the current row modified, before it is known
    // whether the key changes anything.
    if (!isNavigation(key))
        MarkRow(currentRow());
    // An arrow pressed while the current row is scrolled out of view above first brings the cursor
    // back to the top visible row.
    if (isArrow(key) && currentRow() < TopRow())
        SetCurrent(currentColumn(), TopRow());
    if (isArrow(key) || (PriorKeyCode != 0 && key == PriorKeyCode))
        emit OnCellReturn(this, currentColumn(), currentRow(), key);
    // The key is read after the signal, so a handler that sets it to 0 sends the original event to
    // the base view instead of NavigateKey.
    if (key == 0 || !NavigateKey(key))
        QTableWidget::keyPressEvent(event);
    // This is sent after every unmodified key, whether or not the cell moved.
    emit OnCellMoveAfter(this, currentColumn(), currentRow());
}

// Decides which keys leave the open editor for the grid. Enter, Up, Down and the page keys always
// leave; Left only at the start of the text, Right only at its end, either arrow when all the text
// is selected, and PriorKeyCode. Such a key commits, closes the editor and replays the key on the
// grid, which then reopens an editor at the new cell.
bool TEditGrid::EditorKey(QWidget *ArgEditor, QKeyEvent *ArgEvent)
{
    const int key = ArgEvent->key();
    const Qt::KeyboardModifiers mods = ArgEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto *edit = qobject_cast<QLineEdit *>(ArgEditor);
    bool forward = false;
    if (mods == Qt::NoModifier) {
        const bool all = edit && edit->hasSelectedText() && edit->selectedText() == edit->text();
        switch (key) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_PageUp: case Qt::Key_PageDown:
            forward = true;
            break;
        case Qt::Key_Left:
            forward = !edit || all || (edit->cursorPosition() == 0 && !edit->hasSelectedText());
            break;
        case Qt::Key_Right:
            forward = !edit || all || edit->cursorPosition() == edit->text().size();
            break;
        default:
            forward = PriorKeyCode != 0 && key == PriorKeyCode;
        }
    }
    // Tab and Backtab commit and leave the grid for the next or previous widget. FTabbing stops
    // focusInEvent from moving the cursor or opening an editor while focus changes.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        FTabbing = true;
        commitData(ArgEditor);
        closeEditor(ArgEditor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        FTabbing = false;
        return true;
    }
    if (!forward) {
        // Keys the editor keeps that can change text mark the row; Escape is excluded as well.
        if (!isNavigation(key) && key != Qt::Key_Escape) {
            EnsureFlags();
            MarkRow(currentRow());
        }
        return false;
    }
    commitData(ArgEditor);
    closeEditor(ArgEditor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
    keyPressEvent(ArgEvent);
    // The editor reopens only while the grid still has focus; a move that passed focus to NextName
    // leaves it closed.
    if (hasFocus())
        OpenEditor();
    return true;
}

void TEditGrid::EditorCreated(QWidget *ArgEditor)
{
    QPalette pal = ArgEditor->palette();
    pal.setColor(QPalette::Base, FocusColor);
    ArgEditor->setPalette(pal);
    ArgEditor->setAutoFillBackground(true);
    ArgEditor->setFont(font());
    EnsureFlags();
    // Opening an editor marks the current row modified even if nothing is typed.
    MarkRow(currentRow());
}

bool TEditGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Refused while editing is off and on fixed cells; check-box columns are toggled by mouse
    // instead.
    if (!FEditing || !index.isValid() || index.row() < FFixedRows || index.column() < FFixedCols)
        return false;
    const TEGColumn *column = Column(index.column());
    if (column && column->DispMode == 3)
        return false;
    // A skipped column sends the cursor to the next column on the right that is not skipped,
    // without an editor. currentChanged then opens one there when the grid has focus.
    if (IsSkip(index.column())) {
        for (int c = index.column() + 1; c < columnCount(); ++c) {
            if (!IsSkip(c)) {
                SetCurrent(c, index.row());
                break;
            }
        }
        return false;
    }
    return QTableWidget::edit(index, trigger, event);
}

void TEditGrid::OpenEditor()
{
    // The state check stops a call made while an editor is open from starting a second edit.
    if (FEditing && state() != QAbstractItemView::EditingState && currentIndex().isValid())
        edit(currentIndex());
}

void TEditGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (hasFocus())
        OpenEditor();
    // FFrozen repaints so that the current-cell colour in its copy follows the cursor.
    FFrozen->viewport()->update();
}

void TEditGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (!FEditing || FTabbing)
        return;
    // Entering the grid with no current data cell starts at the first non-skipped column of the
    // first data row.
    if (!currentIndex().isValid() || currentRow() < FFixedRows || currentColumn() < FFixedCols) {
        const int c = FirstColumn();
        if (c >= 0 && FFixedRows < rowCount())
            SetCurrent(c, FFixedRows);
    }
    OpenEditor();
}

void TEditGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const TEGColumn *column = index.isValid() ? Column(index.column()) : nullptr;
    if (column && column->DispMode == 3 && index.row() >= FFixedRows && index.column() >= FFixedCols
        && event->button() == Qt::LeftButton) {
        const QString text = Cells(index.column(), index.row());
        // A left click toggles a check-box cell: a cell whose trimmed text is a non-zero number
        // becomes empty, and anything else becomes "1".
        SetCells(index.column(), index.row(), text.trimmed().toInt() != 0 ? QString() : QStringLiteral("1"));
        viewport()->update();
    }
    QTableWidget::mousePressEvent(event);
}

void TEditGrid::NextSetFocus()
{
    if (NextName)
        Zu_SetFocus(NextName);
}

void TEditGrid::FirstSetFocus(bool GFlg)
{
    if (GFlg && FFixedRows < rowCount())
        SetCurrent(FirstColumn(), FFixedRows);
}

void TEditGrid::LastSetFocus(bool GFlg)
{
    if (GFlg && rowCount() > FFixedRows)
        SetCurrent(LastColumn(FFixedCols), rowCount() - 1);
}

// ---- Modification flags ----

void TEditGrid::EnsureFlags()
{
    // Pads the flags with false up to the row count; flags are never shortened here.
    while (FModified.size() < rowCount())
        FModified.append(false);
}

void TEditGrid::MarkRow(int ArgRow)
{
    if (ArgRow >= 0 && ArgRow < FModified.size())
        FModified[ArgRow] = true;
}

void TEditGrid::Zu_ClearModify(int ArgRow)
{
    // A negative row clears every flag.
    if (ArgRow < 0)
        FModified = QList<bool>(rowCount(), false);
    else if (ArgRow < FModified.size())
        FModified[ArgRow] = false;
}

bool TEditGrid::Zu_CheckModify(int ArgRow) const
{
    return ArgRow >= 0 && ArgRow < FModified.size() && FModified[ArgRow];
}

// ---- Service routines ----

void TEditGrid::Add(int ArgGyo)
{
    // Grows the grid to ArgGyo rows and never shrinks it. The new rows are blanked and renumbered,
    // and SetRowCount resets every modification flag.
    if (ArgGyo < rowCount())
        return;
    const int from = rowCount();
    SetRowCount(ArgGyo);
    for (int r = from; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            SetCells(c, r, QString());
    }
    RenumberRows();
}

void TEditGrid::BeginUpdate()
{
    // Drawing stays off until EndUpdate.
    setUpdatesEnabled(false);
}

void TEditGrid::EndUpdate()
{
    setUpdatesEnabled(true);
    viewport()->update();
}

void TEditGrid::Clear()
{
    // ClearMode 1 also clears the fixed rows, ClearMode 2 keeps the fixed columns, and any other
    // value clears the data rows in every column.
    const int firstRow = ClearMode == 1 ? 0 : FFixedRows;
    const int firstCol = ClearMode == 2 ? FFixedCols : 0;
    for (int r = firstRow; r < rowCount(); ++r) {
        for (int c = firstCol; c < columnCount(); ++c)
            SetCells(c, r, QString());
    }
    RenumberRows();
    // Per-cell colours and all modification flags are dropped as well.
    CellsColors.clear();
    FModified = QList<bool>(rowCount(), false);
    viewport()->update();
}

void TEditGrid::ClearColor()
{
    CellsColors.clear();
    viewport()->update();
}

// Writes the FxText shown in the fixed rows into the cells themselves, so Cells and the clipboard
// see what is drawn.
void TEditGrid::ForceFxText()
{
    for (int c = 0; c < qMin(int(Columns.size()), columnCount()); ++c) {
        if (Columns[c].FxText.isEmpty())
            continue;
        for (int r = 0; r < FFixedRows; ++r)
            SetCells(c, r, DisplayText(c, r));
    }
}

void TEditGrid::ClipCopy(int ArgStCol, int ArgStRow, int ArgEndCol, int ArgEndRow)
{
    const int startCol = qBound(0, ArgStCol, qMax(0, columnCount() - 1));
    const int startRow = qBound(0, ArgStRow, qMax(0, rowCount() - 1));
    // The range is clamped to the grid, and an end before the start becomes the start; columns 4
    // to 2 copy column 4 only.
    const int endCol = qMax(startCol, qBound(0, ArgEndCol, qMax(0, columnCount() - 1)));
    const int endRow = qMax(startRow, qBound(0, ArgEndRow, qMax(0, rowCount() - 1)));
    ForceFxText();
    QString text;
    for (int r = startRow; r < rowCount() && r <= endRow; ++r) {
        QStringList cells;
        for (int c = startCol; c < columnCount() && c <= endCol; ++c)
            cells << QLatin1Char('"') + Cells(c, r) + QLatin1Char('"');
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

// Compares this grid with ArgGrid through the key column ArgColSource and writes codes to
// ArgColResult in both grids. The codes are: 1 for a row here with no key but other data, 2 for a
// key in both grids whose compared cells differ, 3 for a key found only in ArgGrid, and 0
// otherwise. The key column, the result column and the columns in the comma list ArgSkipCol are
// not compared.
void TEditGrid::Check(TEditGrid *ArgGrid, int ArgColSource, int ArgColResult, const QString &ArgSkipCol)
{
    QList<int> skipped;
    for (const QString &number : ArgSkipCol.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int col = number.trimmed().toInt(&ok);
        if (ok)
            skipped << col;
    }
    const auto compared = [&](int col) {
        return col != ArgColSource && col != ArgColResult && !skipped.contains(col);
    };
    // The other grid's rows by key, read down to the first empty key.
    QHash<QString, int> otherRows;
    int otherEnd = ArgGrid->FixedRows();
    for (; otherEnd < ArgGrid->RowCount(); ++otherEnd) {
        const QString key = ArgGrid->Cells(ArgColSource, otherEnd);
        if (key.isEmpty())
            break;
        // Only the first row holding a key is kept, so a duplicate key in ArgGrid is compared
        // against its first row. Rows after the first empty key are neither marked nor compared.
        if (!otherRows.contains(key))
            otherRows.insert(key, otherEnd);
    }
    QSet<QString> ownKeys;
    for (int r = FFixedRows; r < rowCount(); ++r) {
        // Every data row here starts at 0, including rows that have no counterpart.
        SetCells(ArgColResult, r, QStringLiteral("0"));
        ownKeys.insert(Cells(ArgColSource, r));
    }
    for (int r = ArgGrid->FixedRows(); r < otherEnd; ++r)
        ArgGrid->SetCells(ArgColResult, r,
                          ownKeys.contains(ArgGrid->Cells(ArgColSource, r)) ? QStringLiteral("0") : QStringLiteral("3"));
    for (int r = FFixedRows; r < rowCount(); ++r) {
        const QString key = Cells(ArgColSource, r);
        if (key.isEmpty()) {
            for (int c = 0; c < columnCount(); ++c) {
                if (compared(c) && !Cells(c, r).isEmpty()) {
                    SetCells(ArgColResult, r, QStringLiteral("1"));
                    break;
                }
            }
            continue;
        }
        const auto found = otherRows.constFind(key);
        // A key not found in ArgGrid keeps 0.
        if (found == otherRows.constEnd())
            continue;
        for (int c = 0; c < columnCount(); ++c) {
            // The first differing cell marks both rows 2 and ends the comparison for that row.
            // Columns past ArgGrid's count read as empty there.
            if (compared(c) && Cells(c, r) != ArgGrid->Cells(c, *found)) {
                SetCells(ArgColResult, r, QStringLiteral("2"));
                ArgGrid->SetCells(ArgColResult, *found, QStringLiteral("2"));
                break;
            }
        }
    }
}

// Only the text is copied; column settings, fixed counts and colours stay as they are.
void TEditGrid::Copy(const TEditGrid *ArgGrid)
{
    SetColCount(ArgGrid->ColCount());
    SetRowCount(ArgGrid->RowCount());
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            SetCells(c, r, ArgGrid->Cells(c, r));
    }
}

int TEditGrid::CompSeq(int ArgCol, int ArgRow) const
{
    // Positions past column 500 or row 10000 give 0. Otherwise this is the same row-major index as
    // CellIndex, with a negative column taken as 0; column 2 of row 3 in a 5-column grid gives 17.
    if (ArgCol > 500 || ArgRow > 10000)
        return 0;
    return ArgRow * columnCount() + qMax(ArgCol, 0);
}

int TEditGrid::CellIndex(int ArgCol, int ArgRow) const
{
    if (ArgCol < 0 || ArgRow < 0 || ArgCol >= columnCount() || ArgRow >= rowCount())
        return -1;
    return ArgRow * columnCount() + ArgCol;
}

void TEditGrid::SetCellColor(int ArgCol, int ArgRow, const QColor &ArgColor)
{
    // Entries are indexed by CellIndex: the row times the column count, plus the column.
    const int index = CellIndex(ArgCol, ArgRow);
    if (index < 0)
        return;
    // Cells without an entry of their own keep their column's colours.
    while (CellsColors.size() <= index)
        CellsColors.append(QString());
    // The colour is stored as its #RRGGBB name, so any alpha is dropped.
    CellsColors[index] = ArgColor.name();
    viewport()->update();
}

QColor TEditGrid::GetCellColor(int ArgCol, int ArgRow) const
{
    const int index = CellIndex(ArgCol, ArgRow);
    // Black stands for no entry, and CellColor treats a black entry the same way.
    if (index < 0 || index >= CellsColors.size() || CellsColors[index].isEmpty())
        return Qt::black;
    return QColor::fromString(CellsColors[index]);
}

qint64 TEditGrid::GetCellValueI(int ArgCol, int ArgRow) const
{
    return NumberTextInteger(CleanNumberText(Cells(ArgCol, ArgRow), false));
}

double TEditGrid::GetCellValueC(int ArgCol, int ArgRow) const
{
    return NumberTextCurrency(CleanNumberText(Cells(ArgCol, ArgRow), false));
}

QString TEditGrid::GetCellValueBCD(int ArgCol, int ArgRow) const
{
    return CleanNumberText(Cells(ArgCol, ArgRow), false);
}

// Inserts a blank row at the current data row and removes the last row, so the row count stays the
// same and the last row's content is lost.
void TEditGrid::ItemIns()
{
    const int row = currentRow();
    if (row < FFixedRows || row >= rowCount())
        return;
    const int col = currentColumn();
    insertRow(row);
    removeRow(rowCount() - 1);
    EnsureFlags();
    RenumberRows();
    ApplySpans();
    SetCurrent(col, row);
}

// Removes the current data row and appends a blank row at the end, keeping the row count. The
// cursor stays at the same position, now on the row that followed.
void TEditGrid::ItemDel()
{
    const int row = currentRow();
    if (row < FFixedRows || row >= rowCount())
        return;
    const int col = currentColumn();
    removeRow(row);
    insertRow(rowCount());
    EnsureFlags();
    RenumberRows();
    ApplySpans();
    SetCurrent(col, row);
}

QString TEditGrid::Zu_DelDustNumZ(const QString &ArgText)
{
    return CleanNumberText(ArgText, false);
}

QString TEditGrid::Zu_EditNum(const QString &ArgSource, const QString &ArgPicture)
{
    return EditNumPicture(ArgSource, ArgPicture);
}
