#pragma once
#include "common/zu_single.h"

#include <QDialog>

class TFormCheckDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckDB(QWidget *parent = nullptr);

private:
    TSingleInstance<TFormCheckDB> FInstance;
};

extern TFormCheckDB *FormCheckDB;
