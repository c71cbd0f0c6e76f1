#include "copycompare/checkdb.h"
#include "common/zu_com09.h"

TFormCheckDB *FormCheckDB = nullptr;

TFormCheckDB::TFormCheckDB(QWidget *parent) : QDialog(parent), FInstance(FormCheckDB, this)
{
    setObjectName(QStringLiteral("FormCheckDB"));
    setWindowTitle(QStringLiteral("CheckDB(表比較)"));
    Zu_CaptionAndPlace(this, GVemraComCns_CopyVersion);
}
