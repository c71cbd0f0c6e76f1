#pragma once
// The splash window: shown first, closes itself after five seconds or when it loses activation.
#include <QTimer>
#include <QWidget>

class TFMPrgExecV6 : public QWidget {
    Q_OBJECT
public:
    explicit TFMPrgExecV6(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Timer1Timer();
    QTimer Timer1;
};
