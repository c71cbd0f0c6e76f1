#pragma once
#include <QDialog>

class TFormCopyDB : public QDialog {
    Q_OBJECT
public:
    explicit TFormCopyDB(QWidget *parent = nullptr);
};

extern TFormCopyDB *FormCopyDB;
