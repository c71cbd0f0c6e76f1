#pragma once
// The version window.
#include <QDialog>

class QLabel;

class TFMAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFMAbout(QWidget *parent = nullptr);
    QLabel *Version = nullptr;
};

extern TFMAbout *FMAbout;
