#pragma once
// The main window's list of 18 application icons, drawn in code: a table sheet in a colour of its own,
// with a mark that differs per number.
#include <QIcon>
#include <QPixmap>

constexpr int AppIconCount = 18;
// Icon `ArgNo`; numbers outside 0 to 17 give icon 0.
QIcon AppIcon(int ArgNo);
QPixmap AppIconPixmap(int ArgNo, int ArgSize);
