#pragma once
#include <QDialog>

class TFormDispFormat : public QDialog {
    Q_OBJECT
public:
    explicit TFormDispFormat(QWidget *parent = nullptr);
};

extern TFormDispFormat *FormDispFormat;
