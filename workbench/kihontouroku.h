#pragma once
#include <QDialog>

class TFormKihon : public QDialog {
    Q_OBJECT
public:
    explicit TFormKihon(QWidget *parent = nullptr);
};

extern TFormKihon *FormKihon;
