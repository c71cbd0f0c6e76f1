#pragma once
// A status bar of fixed-width text panels: panel 0 carries guidance, panel 1 errors.
#include <QLabel>
#include <QStatusBar>
#include <vector>

class TStatusBarPanels : public QStatusBar {
    Q_OBJECT
public:
    // One panel per width; a width of 0 lets that panel take the remaining room.
    explicit TStatusBarPanels(const std::vector<int> &widths = {300, 400}, QWidget *parent = nullptr);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    std::vector<QLabel *> panels_;
};
