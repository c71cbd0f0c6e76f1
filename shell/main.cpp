#include "shell/ledgrinp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgrin"));
    LoadQtTranslations();
    return LedgrinRun();
}
