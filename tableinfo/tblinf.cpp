#include "tableinfo/tblinf.h"
#include "common/zu_com09.h"

TFormTblInf *FormTblInf = nullptr;

TFormTblInf::TFormTblInf(QWidget *parent) : QDialog(parent), FInstance(FormTblInf, this)
{
    setObjectName(QStringLiteral("FormTblInf"));
    setWindowTitle(QStringLiteral("テーブル情報表示"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
}
