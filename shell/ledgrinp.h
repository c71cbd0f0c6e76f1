#pragma once
// The program's start: the splash, the windows in their fixed order, the message loop.
#include <QString>

class TFormMain;

// The description of the start-up step under way, shown when that step fails.
extern QString WrkMsg;

// Creates the windows once, in order, and runs the message loop; returns the exit code.
int LedgrinRun();
// Installs Qt's own Japanese texts (file dialogs, standard buttons); false when they are not installed.
bool LoadQtTranslations();
// Puts what start-up found wrong with the computer's name into the main window's status line.
void ShowStartWarnings(TFormMain *ArgMain);
