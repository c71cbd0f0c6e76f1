#pragma once
// The data grid of the main window and of the workbench: titles, a row indicator, resizable columns, grid lines, Tab between
// cells, typing into a cell putting its row in edit state, several rows selectable (by the row indicator, with Ctrl or Shift), Ctrl+Delete deleting the
// current row after a confirmation, Esc cancelling the row's changes, Ctrl+0 (and the context menu)
// setting the current cell to null, and a new row that nothing was typed into dropped when the grid
// loses the focus. The window's own keys (F3, Ctrl+F) come first through an event filter that it
// installs on the grid.
#include <QTableView>

class QAction;
class TDataGridModel;

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    // Binds the model to this grid (TDataGridModel::bindView); nullptr = none.
    void setGridModel(TDataGridModel *model);
    TDataGridModel *gridModel() const { return m_model; }
    using QTableView::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TDataGridModel *m_model = nullptr;
    // "NULLにする" (Ctrl+0): the current cell becomes null; a shortcut, so it reaches past a cell editor.
    QAction *m_setNull = nullptr;
};
