#pragma once
// The data grid model over a DbDataset, for the main window's grid and the workbench's result grid:
// rows as far as they are fetched, more fetched as the view scrolls, editing of a table's rows as a
// data grid does it (a row in edit or insert state is posted when the user moves to another row), and
// the dataset's current row kept in step with the view's current index.
#include "dbaccess/db_dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <optional>

class TDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // data() with this role: true for a database null (shown as an empty text).
    static constexpr int IsNullRole = Qt::UserRole + 1;

    explicit TDataGridModel(QObject *parent = nullptr);

    // nullptr = none. The model follows the dataset's opening, closing and fetching from here on.
    void setDataset(DbDataset *dataset);
    DbDataset *dataset() const { return m_dataset; }

    // The "Read Only" switch: no cell is editable and no row can be inserted, edited or deleted.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The dataset is open and the switch allows changes.
    bool canModify() const;
    DbDataset::State state() const;

    // Makes this the view's model and keeps the view's current row and the dataset's current row in
    // step; column widths follow the fields' display widths, and a column resized by the user sets
    // its field's display width.
    void bindView(QTableView *view);
    QTableView *view() const { return m_view; }
    // Column widths of the view from the fields' display widths (characters of the view's font).
    void applyDisplayWidths(QTableView *view);

    // Re-reads the dataset's shape and rows. The dataset makes its opening known only through its
    // first rows: call this after opening it, for a result without rows. Rows that the dataset
    // posts or deletes itself are followed; the state shown follows at the next call of the model.
    void reload();

    // The row the dataset stands on, as a row of the model (-1 when closed).
    int currentRow() const;
    bool atFirstRow() const;
    bool atLastRow() const;

    // The navigator's and the window's operations. A pending row is posted (an unchanged new row
    // dropped) before moving away from it; a refusal of the data layer is reported through
    // postFailed and the result is false.
    bool moveToRow(int row);
    bool first();
    bool prior();
    bool next();
    // Pulls every remaining row, letting the window paint and react between chunks.
    bool last();
    // A new empty row in insert state before the current row, where posting puts it.
    bool insertRecord();
    bool editRecord();
    bool post();
    bool cancel();
    bool deleteRecord();
    // Closes and opens the dataset again and returns to the same row as far as it exists.
    bool refresh();
    // Drops a new row that the user has not typed anything into (the grid losing the focus).
    void dropUnmodifiedInsert();
    // Hands a cell editor's text to the row, as moving away from the cell would.
    void commitEditor();
    // A row in edit state, or a new row typed into: closing now would lose it.
    bool hasPendingChanges() const;
    // Sets an editable cell to null, putting its row in edit state; false when the cell cannot change.
    bool setNull(const QModelIndex &index);
    // The view's focus on the current row's first editable cell (after inserting a row).
    void focusFirstEditableCell();
    // Decimal columns follow the process-wide display formats (separators and decimal digits) from
    // now on; until the first call they show their values as stored.
    void applyDisplayFormats();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void stateChanged(DbDataset::State state);
    // A new row, a move to another row, an edit, a post or cancel, a delete, a new result.
    void dataChangedAt();
    // The data layer's message for a failed post, edit, delete or re-read.
    void postFailed(const QString &message);
    void readOnlyChanged(bool readOnly);
    // last() pulling the remaining rows: the rows read so far, and done at the end.
    void fetchProgress(qint64 rows, bool done);

private:
    bool isOpen() const;
    // The dataset's row shown at a model row; -1 for the new row of the insert state.
    qint64 storeRow(int row) const;
    // The model row of the dataset's row in edit or insert state, else -1.
    int pendingRow() const;
    // Runs one call into the data layer; a DbError goes to postFailed.
    template <typename F> bool guarded(F &&work);
    // Sets a cell's value (nullopt: null), putting its row in edit state first.
    bool setCell(const QModelIndex &index, const std::optional<QString> &value);
    // Posts (or drops) a pending row; row, a model row, is adjusted when dropping shifts it.
    bool settle(int *row = nullptr);
    bool postPending();
    void dropInsert();
    bool goToRow(int row);
    void finishEditor(bool commit);
    void afterChange();
    void syncView();
    void syncState();
    void resetFromDataset();
    void checkShape();
    void onRowsAppended(qint64 first, qint64 last);
    void onRowInserted(qint64 row);
    void onRowChanged(qint64 row);
    void onRowRemoved(qint64 row);
    void onViewRowChanged(const QModelIndex &current);
    void onSectionResized(int column, int newSize);
    int charWidth(const QTableView *view) const;

    QPointer<DbDataset> m_dataset;
    QPointer<QTableView> m_view;
    bool m_readOnly = false;
    bool m_formatDecimals = false;
    int m_columns = 0;
    qint64 m_fetched = 0;    // dataset rows the model has announced
    int m_insertAt = -1;     // model row of the new row in insert state
    bool m_insertTouched = false;
    int m_indicatorRow = -1; // the row whose indicator shows the current row
    bool m_syncing = false;  // the model itself moves the view or sizes its columns
    DbDataset::State m_lastState = DbDataset::dsInactive;
};
