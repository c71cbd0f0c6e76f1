#pragma once
// Form helpers: clearing inputs, combo histories, focus and moving along a field order table.
class QWidget;

void Zu_FormItemClear(QWidget *ArgForm, int ArgOption);
