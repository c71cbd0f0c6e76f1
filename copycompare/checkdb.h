#pragma once
#include <QDialog>

class TFormCheckDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckDB(QWidget *parent = nullptr);
};

extern TFormCheckDB *FormCheckDB;
