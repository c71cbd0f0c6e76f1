#include "shell/ledgrinapp.h"
#include "shell/ledgrinp.h"
#include "shell/speccommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The workbook from the command line needs no display: no window, no widget application.
    if (SpecCommandAsked(args)) {
        QCoreApplication app(argc, argv);
        return SpecCommandRun(QCoreApplication::arguments());
    }
    TLedgrinApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgrin"));
    LoadQtTranslations();
    return LedgrinRun();
}
