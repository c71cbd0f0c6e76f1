#include "browser/dsipf.h"
#include "common/zu_com09.h"

TFormDispFormat *FormDispFormat = nullptr;

TFormDispFormat::TFormDispFormat(QWidget *parent) : QDialog(parent)
{
    if (!FormDispFormat)
        FormDispFormat = this;
    setObjectName(QStringLiteral("FormDispFormat"));
    setWindowTitle(QStringLiteral("DsipF(グリッド表示変数メンテナンス部)"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
}
