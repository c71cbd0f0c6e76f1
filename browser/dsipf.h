#pragma once
// The format window: shows and edits the process-wide display formats.
#include "common/zu_single.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;

class TFormDispFormat : public QDialog {
    Q_OBJECT
public:
    explicit TFormDispFormat(QWidget *parent = nullptr);

    void SpeedButtonReadClick();
    void SpeedButtonWriteClick();
    void SpeedButtonCloseClick();

    // Edit1 to Edit18 and CheckBox1 to CheckBox6.
    std::array<QLineEdit *, 18> Edit{};
    std::array<QCheckBox *, 6> CheckBox{};

signals:
    // "書込" has changed the formats (all of the ticked ones, or those before an empty separator).
    void Written();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    TSingleInstance<TFormDispFormat> FInstance;
};

extern TFormDispFormat *FormDispFormat;
