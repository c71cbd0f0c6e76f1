#pragma once
// The program's start: the splash, the windows in their fixed order, the message loop.
#include <QString>

// The description of the start-up step under way, shown when that step fails.
extern QString WrkMsg;

// Creates the windows once, in order, and runs the message loop; returns the exit code.
int LedgrinRun();
