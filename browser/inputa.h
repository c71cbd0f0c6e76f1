/*
 * A dialog with a Version label that the main window fills in when it is first shown, reached
 * through the global FMAbout.
 */
#pragma once
// The version window.
#include "common/zu_single.h"

#include <QDialog>

class QLabel;

class TFMAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFMAbout(QWidget *parent = nullptr);
    QLabel *Version = nullptr;

private:
    TSingleInstance<TFMAbout> FInstance;
};

extern TFMAbout *FMAbout;
