#pragma once
// The data module: owner of the system's four database connections.
#include <QObject>
#include <cstdint>

class TDMInput : public QObject {
    Q_OBJECT
public:
    explicit TDMInput(QObject *parent = nullptr);
    ~TDMInput() override;

    // 1 when "-DEBUG" is on the command line: start-up shows its trace boxes.
    std::uint8_t ComSwtDebug = 0;
};

extern TDMInput *DMInput;
extern bool ComSwtTInputD;
extern bool GVemraComWrkDBConnect1;
extern bool GVemraComWrkDBConnect2;

// Shows a trace box ("*I:..." texts) while the trace switch is on.
void DMInputTrace(const QString &ArgMsg);
