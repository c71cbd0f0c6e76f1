#pragma once
#include "common/zu_single.h"

#include <QDialog>

class TFormTblInf : public QDialog {
    Q_OBJECT
public:
    explicit TFormTblInf(QWidget *parent = nullptr);

private:
    TSingleInstance<TFormTblInf> FInstance;
};

extern TFormTblInf *FormTblInf;
