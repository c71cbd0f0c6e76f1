#pragma once
// The program's application object: reports become boxes, and a failure that reaches the event loop is
// shown there instead of ending the program with the user's work unsaved.
#include <QApplication>

class TLedgrinApp : public QApplication {
public:
    TLedgrinApp(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
