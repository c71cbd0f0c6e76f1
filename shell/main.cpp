/*
 * Picks the run: each command-line job's entry is tried in turn, and the first that finds its
 * switch gives the exit status; otherwise the windowed program starts.
 */
#include "shell/checkdbcommand.h"
#include "shell/copybatchcommand.h"
#include "shell/ledgrinapp.h"
#include "shell/ledgrinp.h"
#include "shell/tabledefcommand.h"

int main(int argc, char *argv[])
{
    // The command-line jobs need no display: they run before any window exists.
    if (const std::optional<int> status = CheckDBCommandMain(argc, argv))
        return *status;
    if (const std::optional<int> status = TableDefCommandMain(argc, argv))
        return *status;
    if (const std::optional<int> status = CopyBatchCommandMain(argc, argv))
        return *status;
    TLedgrinApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgrin"));
    // Its false result is ignored.
    LoadQtTranslations();
    return LedgrinRun();
}
