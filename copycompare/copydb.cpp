#include "copycompare/copydb.h"
#include "common/zu_com09.h"

TFormCopyDB *FormCopyDB = nullptr;

TFormCopyDB::TFormCopyDB(QWidget *parent) : QDialog(parent), FInstance(FormCopyDB, this)
{
    setObjectName(QStringLiteral("FormCopyDB"));
    setWindowTitle(QStringLiteral("CopyDB(表データコピー)"));
    Zu_CaptionAndPlace(this, GVemraComCns_CopyVersion);
}
