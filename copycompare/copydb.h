#pragma once
#include "common/zu_single.h"

#include <QDialog>

class TFormCopyDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCopyDB(QWidget *parent = nullptr);

private:
    TSingleInstance<TFormCopyDB> FInstance;
};

extern TFormCopyDB *FormCopyDB;
