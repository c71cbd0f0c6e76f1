#pragma once
#include "common/zu_single.h"

#include <QDialog>

class TFormKihon : public QDialog {
    Q_OBJECT
public:
    explicit TFormKihon(QWidget *parent = nullptr);

private:
    TSingleInstance<TFormKihon> FInstance;
};

extern TFormKihon *FormKihon;
