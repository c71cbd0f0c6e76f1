#include "shell/ledgrinapp.h"
#include "shell/ledgrinp.h"

int main(int argc, char *argv[])
{
    TLedgrinApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgrin"));
    LoadQtTranslations();
    return LedgrinRun();
}
