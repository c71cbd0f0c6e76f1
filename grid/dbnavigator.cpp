/*
 * Gives each navigator button an operation on a TDataGridModel and recomputes which buttons are
 * enabled after every press and every state, data, read-only or reset signal of the model.
 * ConfirmRecordDelete is the OK/Cancel question asked before a delete, both here and by the grid.
 * setModel drops the old model's connections before wiring the new one. m_busy is set while last()
 * pulls rows: it ignores presses and disables every button.
 */
#include "grid/dbnavigator.h"

#include "grid/datagridmodel.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QToolButton>

bool ConfirmRecordDelete(QWidget *parent)
{
    // Cancel is the default button, so pressing Enter at once does not delete.
    return QMessageBox::question(parent, QStringLiteral("確認"), QStringLiteral("レコードを削除しますか?"),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    struct Face {
        const char *glyph;
        const char *hint;
    };
    // The entries must follow the order of the Button enum, because the loop casts each index back
    // to a Button.
    static constexpr std::array<Face, ButtonCount> faces{{
        {"|◀", "先頭レコード"}, {"◀", "前のレコード"}, {"▶", "次のレコード"}, {"▶|", "最終レコード"},
        {"+", "レコードの挿入"}, {"−", "レコードの削除"}, {"▲", "レコードの編集"}, {"✔", "編集の確定"},
        {"✖", "編集のキャンセル"}, {"↻", "データの更新"},
    }};
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf8(faces[i].glyph));
        button->setToolTip(QString::fromUtf8(faces[i].hint));
        // The grid keeps the focus, and with it any cell editor that is open.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(28);
        // The index is captured by value and turned back into the Button it stands for.
        connect(button, &QToolButton::clicked, this, [this, i] { press(static_cast<Button>(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    layout->addStretch();
    // With no model, live is false and every button starts disabled.
    updateButtons();
}

void TDBNavigator::setModel(TDataGridModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &TDataGridModel::stateChanged, this, &TDBNavigator::updateButtons);
        connect(m_model, &TDataGridModel::dataChangedAt, this, &TDBNavigator::updateButtons);
        connect(m_model, &TDataGridModel::readOnlyChanged, this, &TDBNavigator::updateButtons);
        connect(m_model, &QAbstractItemModel::modelReset, this, &TDBNavigator::updateButtons);
        connect(m_model, &QObject::destroyed, this, [this] {
            // m_model is a plain pointer, so it is cleared here before it can dangle.
            m_model = nullptr;
            updateButtons();
        });
    }
    updateButtons();
}

void TDBNavigator::press(Button which)
{
    // last() lets events through between chunks, so a click arriving while it runs is dropped
    // here.
    if (!m_model || m_busy)
        return;
    switch (which) {
    case nbFirst: m_model->first(); break;
    case nbPrior: m_model->prior(); break;
    case nbNext: m_model->next(); break;
    case nbLast: {
        // m_busy is true until this case's scope ends, and the updateButtons before last()
        // disables the whole bar for the time rows are pulled.
        const QScopedValueRollback busy(m_busy, true);
        updateButtons();
        m_model->last();
        break;
    }
    case nbInsert:
        // What is typed next goes into the new row, not into whatever had the focus.
        if (m_model->insertRecord())
            m_model->focusFirstEditableCell();
        break;
    case nbDelete:
        if (ConfirmRecordDelete(this))
            m_model->deleteRecord();
        break;
    case nbEdit: m_model->editRecord(); break;
    case nbPost: m_model->post(); break;
    case nbCancel: m_model->cancel(); break;
    case nbRefresh: m_model->refresh(); break;
    }
    // This runs after a failed operation too, and for last() only after m_busy has been restored.
    updateButtons();
}

void TDBNavigator::updateButtons()
{
    // Example: state dsEdit, five rows, not read-only. Insert and Edit are off, while Delete,
    // Post, Cancel and Refresh are on. First and Prior are on unless the first row is current.
    const bool live = m_model && !m_busy && m_model->state() != DbDataset::dsInactive;
    const bool editing = live
        && (m_model->state() == DbDataset::dsEdit || m_model->state() == DbDataset::dsInsert);
    const bool modify = live && m_model->canModify();
    const bool hasRows = live && m_model->rowCount() > 0;
    const bool up = live && !m_model->atFirstRow();
    const bool down = live && !m_model->atLastRow();
    const std::array<bool, ButtonCount> enabled{up, up, down, down, modify && !editing, modify && hasRows,
                                                modify && hasRows && !editing, editing, editing, live};
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}
