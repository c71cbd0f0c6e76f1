#pragma once
// The row navigator of the main window: first, prior, next, last, insert, delete, edit, post, cancel
// and refresh on the data grid's model, each enabled as the dataset's state allows.
#include <QWidget>
#include <array>

class QToolButton;
class TDataGridModel;

// Asks "レコードを削除しますか?" with OK and Cancel: true for OK.
bool ConfirmRecordDelete(QWidget *parent);

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
    static constexpr int ButtonCount = nbRefresh + 1;

    explicit TDBNavigator(QWidget *parent = nullptr);

    // The model works on the grid that it is bound to (TDataGridModel::bindView); nullptr = none.
    void setModel(TDataGridModel *model);
    TDataGridModel *model() const { return m_model; }
    QToolButton *button(Button which) const { return m_buttons[which]; }

private:
    void press(Button which);
    void updateButtons();

    TDataGridModel *m_model = nullptr;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    bool m_busy = false; // pulling the remaining rows: the window stays live, the bar waits
};
