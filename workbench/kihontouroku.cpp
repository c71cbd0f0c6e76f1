#include "workbench/kihontouroku.h"
#include "common/zu_com09.h"

TFormKihon *FormKihon = nullptr;

TFormKihon::TFormKihon(QWidget *parent) : QDialog(parent), FInstance(FormKihon, this)
{
    setObjectName(QStringLiteral("FormKihon"));
    setWindowTitle(QStringLiteral("基本情報登録"));

}
