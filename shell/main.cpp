#include "shell/checkdbcommand.h"
#include "shell/ledgrinapp.h"
#include "shell/ledgrinp.h"

int main(int argc, char *argv[])
{
    // "-K:" compares two databases without a window, before any window exists.
    if (const std::optional<int> status = CheckDBCommandMain(argc, argv))
        return *status;
    TLedgrinApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgrin"));
    LoadQtTranslations();
    return LedgrinRun();
}
