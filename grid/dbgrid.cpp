/*
 * Sets up a QTableView for editing one row at a time over a TDataGridModel, and passes the user's
 * keys, focus changes and typing on to that model. setGridModel hands the grid to the model's
 * bindView, which from then on keeps the current row in step with the dataset. Ctrl+Delete and Esc
 * call deleteRecord and cancel. The first edit typed into a line editor calls editRecord. Losing
 * the focus outside the grid calls dropUnmodifiedInsert. The set-null action runs on Ctrl+0 or
 * from the context menu, which enables it only for an editable cell that is not yet null.
 */
#include "grid/dbgrid.h"

#include "grid/datagridmodel.h"
#include "grid/dbnavigator.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row heights follow the font: the height plus 4 pixels at least, and plus 6 by default.
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The header is wide enough for two indicator glyphs plus 8 pixels, and fixed, so its width
    // does not follow what it shows.
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶▶")) + 8);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing open an editor, and the edit() override below then hooks the row's
    // edit state to the editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);

    m_setNull = new QAction(QStringLiteral("NULLにする"), this);
    m_setNull->setObjectName(QStringLiteral("ActionSetNull"));
    m_setNull->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // Ctrl+0 fires only while the focus is in the grid or one of its children, such as an open
    // cell editor.
    m_setNull->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_setNull, &QAction::triggered, this, [this] {
        // setNull's false result for a cell that cannot change is ignored, so Ctrl+0 there does
        // nothing.
        if (m_model)
            m_model->setNull(currentIndex());
    });
    addAction(m_setNull);
}

void TDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool canSet = m_model && (m_model->flags(current) & Qt::ItemIsEditable)
        && !current.data(TDataGridModel::IsNullRole).toBool();
    // Disabled only while the menu shows: the shortcut stays live.
    m_setNull->setEnabled(canSet);
    // The grid's own actions, the set-null action among them, make up the menu; the call blocks
    // until the menu closes.
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
    // A disabled action's shortcut does not fire, so the action is enabled again once the menu is
    // gone.
    m_setNull->setEnabled(true);
}

void TDBGrid::setGridModel(TDataGridModel *model)
{
    m_model = model;
    // bindView sets the view's model itself; only detaching needs setModel here.
    if (model)
        model->bindView(this);
    else
        setModel(nullptr);
}

bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A false result means no editor was opened, so there is nothing to hook.
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The first key typed puts the row in edit state, so that the state and the navigator show it.
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(index)); editor && m_model) {
        // Each opened editor gets its own connection, with the model as context, so it ends with
        // either the editor or the model.
        connect(editor, &QLineEdit::textEdited, m_model, [model = m_model] {
            // In insert or edit state the row is already pending, so editRecord is called only
            // from browse.
            if (model->state() == DbDataset::dsBrowse)
                model->editRecord();
        });
    }
    return true;
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_model && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        // The confirmation comes last: no question is asked when the model cannot modify or has no
        // rows. The key is consumed either way.
        if (m_model->canModify() && m_model->rowCount() > 0 && ConfirmRecordDelete(this))
            m_model->deleteRecord();
        event->accept();
        return;
    }
    // Esc with no cell editor open (the editor takes its own Esc) cancels the row's changes.
    if (m_model && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc is consumed even when there is nothing to cancel.
        m_model->cancel();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // The focus going to the grid's own cell editor, to a popup or to another window is not leaving
    // the grid.
    const QWidget *to = QApplication::focusWidget();
    if (m_model && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !(to && isAncestorOf(to)))
        m_model->dropUnmodifiedInsert();
}
