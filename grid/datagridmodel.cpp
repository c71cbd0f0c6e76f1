/*
 * Presents a DbDataset as a Qt table model and keeps a bound QTableView, the dataset's current row
 * and its edit state in step. Dataset signals reset or patch the model's rows. User moves in the
 * view go through goToRow, which first posts or drops any pending row via settle. While inserting,
 * the model shows one extra row at m_insertAt, and storeRow maps model rows back to dataset rows.
 * Dataset calls run inside guarded, and m_syncing stops the model's own view updates from echoing
 * back as user moves.
 */
#include "grid/datagridmodel.h"
#include "common/zu_init.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QCoreApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

// Pixels beside a cell's text, so that a column of n characters shows n characters.
constexpr int kCellMargin = 8;

// An empty text typed into these is an empty text; into any other field it is a null.
bool isTextType(TFieldType type)
{
    switch (type) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar:
    case ftMemo: case ftFmtMemo: case ftWideMemo: case ftOraClob:
        return true;
    default:
        return false;
    }
}

// Fields of these types are right-aligned by data.
bool isNumberType(TFieldType type)
{
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
    case ftAutoInc: case ftLargeint: case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

// Only these types get formatDecimal's display, and only after applyDisplayFormats.
bool isDecimalType(TFieldType type)
{
    return type == ftFloat || type == ftCurrency || type == ftBCD || type == ftFMTBcd;
}

// A stored decimal number in the display formats: rounded (half away from zero) to the currency
// decimals, the integer part grouped by the thousands separator. Any other text is left as it is.
QString formatDecimal(const QString &stored)
{
    static const QRegularExpression plain(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = plain.match(stored.trimmed());
    // Only a sign, digits and one decimal point pass. A text with no digits at all, such as "-" or
    // ".", stays as it is.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return stored;
    const int decimals = std::clamp(FormatSettings.CurrencyDecimals, 0, 30);
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    QString fraction = m.captured(3);
    // Rounding looks only at the first dropped digit. Example with 2 decimals and the separators
    // "," and ".": 1234.565 drops a 5, so the digits 123456 become 123457 and the text is
    // 1,234.57.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString digits = whole + fraction;
    // The carry runs left through nines. For 9.995 the digits 999 all turn to 0 and a 1 is
    // prepended, giving 1000, which shows as 10.00.
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    QString integer = digits.left(digits.size() - decimals);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    // Separators go in from the right every three digits: 1234567 becomes 1234,567 and then
    // 1,234,567.
    for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
        integer.insert(at, FormatSettings.ThousandSeparator);
    QString text = integer;
    if (decimals > 0)
        text += FormatSettings.DecimalSeparator + digits.right(decimals);
    // A value that rounds to all zeros loses its minus, so -0.001 with 2 decimals shows 0.00.
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    return m.captured(1) == QLatin1String("-") && !zero ? QLatin1Char('-') + text : text;
}

} // namespace

TDataGridModel::TDataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

template <typename F> bool TDataGridModel::guarded(F &&work)
{
    // Only DbError is caught, and its message reaches the window through postFailed. Any other
    // exception passes on to the caller.
    try {
        work();
        return true;
    } catch (const DbError &error) {
        emit postFailed(error.message());
        return false;
    }
}

void TDataGridModel::setDataset(DbDataset *dataset)
{
    if (dataset == m_dataset)
        return;
    // The old dataset's signals are cut first, so it can no longer reset this model. The model is
    // reset even when the new dataset is null.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &DbDataset::rowsAppended, this, &TDataGridModel::onRowsAppended);
        connect(m_dataset, &DbDataset::opened, this, &TDataGridModel::resetFromDataset);
        connect(m_dataset, &DbDataset::closed, this, &TDataGridModel::resetFromDataset);
        connect(m_dataset, &DbDataset::rowInserted, this, &TDataGridModel::onRowInserted);
        connect(m_dataset, &DbDataset::rowChanged, this, &TDataGridModel::onRowChanged);
        connect(m_dataset, &DbDataset::rowRemoved, this, &TDataGridModel::onRowRemoved);
        connect(m_dataset, &QObject::destroyed, this, &TDataGridModel::resetFromDataset);
    }
    resetFromDataset();
}

void TDataGridModel::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // readOnlyChanged is emitted only on a real change.
    emit readOnlyChanged(readOnly);
}

bool TDataGridModel::isOpen() const
{
    return m_dataset && m_dataset->active();
}

// Whether a query's result can be posted is the data layer's to say: it refuses with its message.
bool TDataGridModel::canModify() const
{
    return isOpen() && !m_readOnly;
}

DbDataset::State TDataGridModel::state() const
{
    return m_dataset ? m_dataset->state() : DbDataset::dsInactive;
}

void TDataGridModel::bindView(QTableView *view)
{
    // The previous view's header and selection signals are dropped, so a view no longer bound
    // cannot move this model.
    if (m_view) {
        disconnect(m_view->horizontalHeader(), nullptr, this, nullptr);
        disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    }
    m_view = view;
    view->setModel(this);
    // This is connected after setModel, because setModel gives the view a new selection model.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TDataGridModel::onViewRowChanged);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { onSectionResized(column, newSize); });
    applyDisplayWidths(view);
    syncView();
}

int TDataGridModel::charWidth(const QTableView *view) const
{
    // The result is at least 1, because onSectionResized divides by it.
    return std::max(1, view->fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void TDataGridModel::applyDisplayWidths(QTableView *view)
{
    if (!isOpen())
        return;
    const int width = charWidth(view);
    // m_syncing stays set while widths are applied, so onSectionResized does not store them as
    // user changes.
    const QScopedValueRollback guard(m_syncing, true);
    for (int c = 0; c < m_columns; ++c)
        view->setColumnWidth(c, m_dataset->field(c).displayWidth() * width + kCellMargin);
}

// The user's column widths become the fields' display widths, which the window remembers.
void TDataGridModel::onSectionResized(int column, int newSize)
{
    if (m_syncing || !isOpen() || column >= m_columns)
        return;
    const int width = charWidth(m_view);
    // The width is rounded to the nearest character. With a digit 7 pixels wide, a 78-pixel column
    // gives (78 - 8 + 3) / 7 = 10 characters; the result is never below 1.
    m_dataset->field(column).setDisplayWidth(std::max(1, (newSize - kCellMargin + width / 2) / width));
}

void TDataGridModel::reload()
{
    resetFromDataset();
}

void TDataGridModel::resetFromDataset()
{
    beginResetModel();
    const bool open = isOpen();
    m_columns = open ? m_dataset->fieldCount() : 0;
    m_fetched = open ? m_dataset->rowsFetched() : 0;
    m_insertAt = -1;
    if (open && m_dataset->state() == DbDataset::dsInsert) {
        // Put in insert state behind the model's back: keep the row, as typed into.
        m_insertAt = m_fetched == 0 ? 0 : static_cast<int>(m_dataset->currentRow());
        // The row is marked as touched, so settle posts it instead of dropping it.
        m_insertTouched = true;
    }
    // With -1, afterChange redraws only the new indicator row.
    m_indicatorRow = -1;
    endResetModel();
    if (m_view)
        applyDisplayWidths(m_view);
    afterChange();
}

void TDataGridModel::checkShape()
{
    const int columns = isOpen() ? m_dataset->fieldCount() : 0;
    const qint64 fetched = isOpen() ? m_dataset->rowsFetched() : 0;
    // Only a change in columns or fetched rows resets, so an unchanged result keeps the view's
    // state.
    if (columns != m_columns || fetched != m_fetched)
        resetFromDataset();
}

// A posted new row: the model's row of the insert state becomes a fetched row in the same place.
void TDataGridModel::onRowInserted(qint64 row)
{
    // A posted row that lands elsewhere than the model's insert row means the rows shifted, so the
    // model is rebuilt.
    if (m_insertAt >= 0 && m_insertAt != row) {
        resetFromDataset();
        return;
    }
    if (m_insertAt >= 0) {
        // The insert row becomes a fetched row in place: m_fetched rises by one as the extra row
        // goes, so rowCount stays the same.
        m_insertAt = -1;
        ++m_fetched;
    } else {
        // m_syncing is set so the view's current-row change during the insertion is not taken as a
        // user move.
        const QScopedValueRollback guard(m_syncing, true);
        beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        ++m_fetched;
        endInsertRows();
    }
    // Either way, the row is redrawn with its posted values.
    onRowChanged(row);
}

void TDataGridModel::onRowChanged(qint64 row)
{
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), m_columns - 1));
    emit dataChangedAt();
}

void TDataGridModel::onRowRemoved(qint64 row)
{
    {
        const QScopedValueRollback guard(m_syncing, true);
        beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        --m_fetched;
        endRemoveRows();
    }
    emit dataChangedAt();
}

void TDataGridModel::onRowsAppended(qint64 first, qint64 last)
{
    // An append must start at the first unfetched row. Example: with 50 rows fetched, rows 50 to
    // 99 arrive and m_fetched becomes 100.
    if (m_dataset->fieldCount() != m_columns || first != m_fetched) {
        resetFromDataset(); // a new result, or rows changed behind the model's back
        return;
    }
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at + static_cast<int>(last - first));
    m_fetched = last + 1;
    endInsertRows();
    emit dataChangedAt();
}

int TDataGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_fetched) + (m_insertAt >= 0 ? 1 : 0);
}

int TDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

qint64 TDataGridModel::storeRow(int row) const
{
    // Maps a model row to a dataset row around the insert row. With m_insertAt at 2, rows 0 and 1
    // stay, row 2 gives -1 (not stored) and row 3 is dataset row 2.
    if (m_insertAt < 0 || row < m_insertAt)
        return row;
    return row == m_insertAt ? -1 : row - 1;
}

int TDataGridModel::currentRow() const
{
    if (!isOpen())
        return -1;
    if (m_insertAt >= 0)
        return m_insertAt;
    if (m_fetched == 0)
        return -1;
    // The dataset's row is clamped into the fetched rows, since it can stand past them after a
    // delete.
    return static_cast<int>(std::min(m_dataset->currentRow(), m_fetched - 1));
}

int TDataGridModel::pendingRow() const
{
    const DbDataset::State s = state();
    return s == DbDataset::dsInsert || s == DbDataset::dsEdit ? currentRow() : -1;
}

bool TDataGridModel::atFirstRow() const
{
    return currentRow() <= 0;
}

bool TDataGridModel::atLastRow() const
{
    // It is the last row only when nothing remains to fetch, so a result read in parts does not
    // seem to end early.
    return currentRow() >= rowCount() - 1 && !(isOpen() && m_dataset->canFetchMore());
}

QVariant TDataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isOpen() || index.column() >= m_dataset->fieldCount())
        return {};
    const int column = index.column();
    // The row being edited or inserted shows the values typed so far.
    const bool pending = index.row() == pendingRow();
    const qint64 row = storeRow(index.row());
    // Rows outside the fetched ones give no data. The pending row reads the field buffer instead
    // of the stored cells.
    if (!pending && (row < 0 || row >= m_dataset->rowsFetched()))
        return {};
    const auto isNull = [&] { return pending ? m_dataset->field(column).isNull() : m_dataset->cellIsNull(row, column); };
    switch (role) {
    case Qt::DisplayRole:
        // The display text is the edit text, formatted for decimal fields once applyDisplayFormats
        // has run.
        if (m_formatDecimals && isDecimalType(m_dataset->field(column).dataType()))
            return formatDecimal(data(index, Qt::EditRole).toString());
        return data(index, Qt::EditRole);
    case Qt::EditRole:
        return pending ? m_dataset->field(column).asString() : m_dataset->cellText(row, column);
    case IsNullRole:
        return isNull();
    case Qt::BackgroundRole:
        // Null cells get their own background, which sets them apart from empty texts.
        return isNull() ? QVariant(QColor(0xEE, 0xEE, 0xF4)) : QVariant();
    case Qt::TextAlignmentRole:
        if (isNumberType(m_dataset->field(column).dataType()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !isOpen())
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_dataset->fieldCount() ? m_dataset->field(section).displayLabel() : QVariant();
    // The row indicator: the current row, and whether it is being edited or inserted.
    if (section != currentRow())
        return QString();
    switch (state()) {
    case DbDataset::dsEdit: return QStringLiteral("I");
    case DbDataset::dsInsert: return QStringLiteral("*");
    default: return QStringLiteral("▶");
    }
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell is editable only when the model is open and not read-only, and the field allows it.
    // Every edit path checks this through flags.
    if (canModify() && index.column() < m_dataset->fieldCount() && !m_dataset->field(index.column()).readOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TDataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    const DbField *field = index.isValid() && isOpen() && index.column() < m_columns ? &m_dataset->field(index.column()) : nullptr;
    // An empty text typed into a text field is an empty text; into any other field it is a null.
    if (text.isEmpty() && field && !isTextType(field->dataType()))
        return setCell(index, std::nullopt);
    return setCell(index, text);
}

bool TDataGridModel::setNull(const QModelIndex &index)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    // An editor open on the cell would hand its text back over the null.
    if (m_view && m_view->currentIndex() == index)
        finishEditor(false);
    return setCell(index, std::nullopt);
}

bool TDataGridModel::setCell(const QModelIndex &index, const std::optional<QString> &value)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    // Leaving a cell's editor without a change does not start editing the row (a null cell shows an
    // empty text, and stays null).
    if (value ? data(index, Qt::EditRole).toString() == *value : data(index, IsNullRole).toBool())
        return true;
    const int column = index.column();
    // The first change to another row moves there, which posts or drops the pending row, and then
    // starts editing. The insert row is already pending and needs no edit call.
    if (index.row() != pendingRow()) {
        if (!goToRow(index.row()) || !guarded([&] { m_dataset->edit(); }))
            return false;
    }
    const int row = currentRow();
    DbField &field = m_dataset->field(column);
    // A failed set is reported by guarded. The cell is still redrawn so the view shows the field's
    // actual value.
    const bool done = guarded([&] {
        if (value)
            field.setAsString(*value);
        else
            field.clear();
    });
    // Only a successful set counts as typing into a new row, so settle then posts it instead of
    // dropping it.
    if (done && m_dataset->state() == DbDataset::dsInsert)
        m_insertTouched = true;
    emit dataChanged(this->index(row, column), this->index(row, column));
    emit headerDataChanged(Qt::Vertical, row, row);
    syncState();
    emit dataChangedAt();
    return done;
}

bool TDataGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && isOpen() && m_dataset->canFetchMore();
}

void TDataGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && isOpen())
        guarded([&] { m_dataset->fetchMore(); });
}

// A cell editor still open holds text the user means for the row: hand it over (or throw it away
// for a cancel) before the row is posted or left.
void TDataGridModel::finishEditor(bool commit)
{
    if (!m_view)
        return;
    const QModelIndex current = m_view->currentIndex();
    QWidget *editor = current.isValid() ? m_view->indexWidget(current) : nullptr;
    if (!editor)
        return;
    // The view listens to its delegate's requests to take an editor's value and to close it.
    QAbstractItemDelegate *delegate = m_view->itemDelegateForIndex(current);
    // commitData hands the editor's text to setData before closeEditor removes the editor.
    if (commit)
        emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDataGridModel::dropInsert()
{
    const int at = m_insertAt;
    {
        // m_syncing is set so the view's current-row change during the removal is ignored. cancel
        // runs between begin and end, so the dataset and model change together.
        const QScopedValueRollback guard(m_syncing, true);
        beginRemoveRows(QModelIndex(), at, at);
        m_insertAt = -1;
        m_dataset->cancel();
        endRemoveRows();
    }
    afterChange();
}

bool TDataGridModel::settle(int *row)
{
    switch (state()) {
    case DbDataset::dsInsert:
        // A new row nobody typed into is dropped instead of posted. A target row below it moves up
        // one: with the insert row at 3, row 5 becomes 4.
        if (!m_insertTouched) {
            const int at = m_insertAt;
            dropInsert();
            if (row && *row > at)
                --*row;
            return true;
        }
        return postPending();
    case DbDataset::dsEdit:
        return postPending();
    default:
        return true;
    }
}

bool TDataGridModel::postPending()
{
    if (state() != DbDataset::dsEdit && state() != DbDataset::dsInsert)
        return true;
    // On a failed post the row stays pending and current, and only the state is refreshed.
    if (!guarded([&] { m_dataset->post(); })) {
        syncState();
        return false;
    }
    afterChange();
    return true;
}

bool TDataGridModel::goToRow(int row)
{
    if (!isOpen())
        return false;
    if (row == currentRow()) {
        if (row != m_indicatorRow)
            afterChange(); // the dataset was moved without the model
        return true;
    }
    // settle can drop the insert row and shift row. If it fails to post, the view is moved back to
    // the pending row.
    if (!settle(&row)) {
        syncView(); // the row that failed to post stays current
        return false;
    }
    if (rowCount() == 0)
        return true;
    // Rows past the end are clamped, so next on the last row stays there.
    row = std::clamp(row, 0, rowCount() - 1);
    if (!guarded([&] { m_dataset->moveTo(storeRow(row)); }))
        return false;
    afterChange();
    return true;
}

// After a move or a change of state: the row indicator, the view's current index, the state and
// the time of the change.
void TDataGridModel::afterChange()
{
    const int row = currentRow();
    // The old and new indicator rows are both redrawn, when they are still inside the model.
    for (const int changed : {m_indicatorRow, row}) {
        if (changed >= 0 && changed < rowCount())
            emit headerDataChanged(Qt::Vertical, changed, changed);
    }
    m_indicatorRow = row;
    syncView();
    syncState();
    emit dataChangedAt();
}

void TDataGridModel::syncState()
{
    const DbDataset::State now = state();
    // stateChanged is emitted only on a real change of state.
    if (now != m_lastState) {
        m_lastState = now;
        emit stateChanged(now);
    }
}

void TDataGridModel::syncView()
{
    if (!m_view || m_view->model() != this || m_columns == 0)
        return;
    const int row = currentRow();
    const QModelIndex current = m_view->currentIndex();
    // The view is moved only when its current row differs, and it keeps its column. m_syncing
    // keeps onViewRowChanged from answering.
    if (row < 0 || (current.isValid() && current.row() == row))
        return;
    const QModelIndex target = index(row, current.isValid() ? current.column() : 0);
    const QScopedValueRollback guard(m_syncing, true);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(target);
}

void TDataGridModel::onViewRowChanged(const QModelIndex &current)
{
    // A current-row change made by the user moves the dataset. A failed post sends the view back
    // through syncView.
    if (!m_syncing && current.isValid())
        goToRow(current.row());
}

bool TDataGridModel::moveToRow(int row)
{
    finishEditor(true);
    return goToRow(row);
}

bool TDataGridModel::first()
{
    return moveToRow(0);
}

bool TDataGridModel::prior()
{
    return moveToRow(std::max(0, currentRow() - 1));
}

bool TDataGridModel::next()
{
    finishEditor(true);
    const int target = currentRow() + 1;
    // Going past the last fetched row first fetches one more part, so the next row exists.
    if (target >= rowCount() && canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
    return goToRow(target);
}

bool TDataGridModel::last()
{
    finishEditor(true);
    // The pending row is settled first, because the fetch below runs events while it works.
    if (!isOpen() || !settle())
        return false;
    const QPointer<DbDataset> dataset = m_dataset;
    const bool pulled = guarded([&] {
        dataset->fetchAll([&](qint64 rows) {
            emit fetchProgress(rows, false);
            // processEvents keeps the window live during a long fetch. It can also bind another
            // dataset, which the callback detects by comparing with the saved pointer.
            QCoreApplication::processEvents();
            return m_dataset == dataset; // another dataset bound meanwhile: stop
        });
    });
    if (!pulled || m_dataset != dataset)
        return false;
    // A final fetchProgress with true marks the fetch as complete.
    emit fetchProgress(dataset->rowsFetched(), true);
    return goToRow(rowCount() - 1);
}

bool TDataGridModel::insertRecord()
{
    if (!canModify())
        return false;
    finishEditor(true);
    if (!settle() || !guarded([&] { m_dataset->insert(); }))
        return false;
    // The new row stands before the current row, where posting puts it.
    const int at = m_fetched == 0 ? 0 : static_cast<int>(m_dataset->currentRow());
    {
        const QScopedValueRollback guard(m_syncing, true);
        beginInsertRows(QModelIndex(), at, at);
        m_insertAt = at;
        // The new row starts untouched, so leaving it without typing drops it.
        m_insertTouched = false;
        endInsertRows();
    }
    afterChange();
    return true;
}

bool TDataGridModel::editRecord()
{
    // Editing starts only while browsing a row that exists.
    if (!canModify() || state() != DbDataset::dsBrowse || m_fetched == 0)
        return false;
    if (!guarded([&] { m_dataset->edit(); }))
        return false;
    afterChange();
    return true;
}

bool TDataGridModel::post()
{
    finishEditor(true);
    return postPending();
}

bool TDataGridModel::cancel()
{
    finishEditor(false);
    switch (state()) {
    case DbDataset::dsInsert:
        dropInsert();
        return true;
    case DbDataset::dsEdit: {
        const int row = currentRow();
        m_dataset->cancel();
        // After cancel, the row's stored values are shown again.
        emit dataChanged(index(row, 0), index(row, m_columns - 1));
        afterChange();
        return true;
    }
    default:
        return false;
    }
}

void TDataGridModel::commitEditor()
{
    finishEditor(true);
}

bool TDataGridModel::hasPendingChanges() const
{
    // A new row nobody typed into is not a pending change.
    return state() == DbDataset::dsEdit || (state() == DbDataset::dsInsert && m_insertTouched);
}

void TDataGridModel::focusFirstEditableCell()
{
    const int row = currentRow();
    if (!m_view || m_view->model() != this || row < 0)
        return;
    int column = 0;
    // The cursor lands on the first editable column of the current row, or on the first column
    // when none is editable.
    while (column < m_columns && !(flags(index(row, column)) & Qt::ItemIsEditable))
        ++column;
    if (column == m_columns)
        column = 0;
    {
        const QScopedValueRollback guard(m_syncing, true);
        m_view->setCurrentIndex(index(row, column));
    }
    m_view->scrollTo(index(row, column));
    m_view->setFocus(Qt::OtherFocusReason);
}

void TDataGridModel::applyDisplayFormats()
{
    // Once switched on, formatting stays on, and every display text is redrawn.
    m_formatDecimals = true;
    if (m_columns > 0 && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1), {Qt::DisplayRole});
}

void TDataGridModel::dropUnmodifiedInsert()
{
    if (state() == DbDataset::dsInsert && !m_insertTouched)
        dropInsert();
}

bool TDataGridModel::deleteRecord()
{
    if (!canModify())
        return false;
    // Deleting a new row drops it; an edited row is deleted as it was read.
    if (state() == DbDataset::dsInsert)
        return cancel();
    cancel();
    // With no fetched rows there is nothing to delete.
    if (m_fetched == 0)
        return false;
    // On failure the row stays, and only the state is refreshed.
    if (!guarded([&] { m_dataset->deleteRecord(); })) {
        syncState();
        return false;
    }
    // Deleting the last row fetched so far: the next one, when the result has more, becomes current.
    if (m_dataset->currentRow() >= m_dataset->rowsFetched() && m_fetched > 0)
        guarded([&] { m_dataset->moveTo(m_dataset->currentRow()); });
    afterChange();
    return true;
}

bool TDataGridModel::refresh()
{
    finishEditor(true);
    if (!isOpen() || !settle())
        return false;
    const int row = currentRow();
    const bool reopened = guarded([&] {
        m_dataset->close();
        m_dataset->open();
    });
    // The row number taken before closing is moved to again after the reopen, when it is above 0.
    if (reopened && row > 0)
        guarded([&] { m_dataset->moveTo(row); });
    // checkShape resets the model when the reopened result differs in columns or fetched rows.
    checkShape();
    afterChange();
    return reopened;
}
