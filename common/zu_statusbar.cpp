#include "common/zu_statusbar.h"

TStatusBarPanels::TStatusBarPanels(const std::vector<int> &widths, QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (size_t i = 0; i < widths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        // Panels sit from the left, as their indexes go.
        if (widths[i] > 0)
            label->setFixedWidth(widths[i]);
        addWidget(label, widths[i] > 0 ? 0 : 1);
        panels_.push_back(label);
    }
}

QString TStatusBarPanels::PanelText(int index) const
{
    return index >= 0 && index < PanelCount() ? panels_[index]->text() : QString();
}

void TStatusBarPanels::SetPanelText(int index, const QString &text)
{
    if (index >= 0 && index < PanelCount()) {
        panels_[index]->setText(text);
        // A text longer than its panel can still be read whole by pointing at it.
        panels_[index]->setToolTip(text);
    }
}
