#pragma once
#include <QDialog>

class TFormTblInf : public QDialog {
    Q_OBJECT
public:
    explicit TFormTblInf(QWidget *parent = nullptr);
};

extern TFormTblInf *FormTblInf;
