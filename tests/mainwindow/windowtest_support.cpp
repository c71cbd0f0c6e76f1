#include "windowtest_support.h"
#include "browser/ledgrin.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"

#include <QCheckBox>
#include <QPushButton>

namespace windowtest {

void connectTo(TFormMain &ArgMain, const QString &ArgConnect)
{
    ArgMain.SpBtn2Active->SetDown(false);
    ArgMain.SpBtn2ActiveClick();
    ArgMain.ComboConnect->clear();
    ArgMain.ComboConnect->addItem(GetDSUn(MaskConnectPassword(ArgConnect)), ArgConnect);
    ArgMain.ComboConnect->SetItemIndex(0);
    ArgMain.SpBtn2Active->SetDown(true);
    ArgMain.SpBtn2ActiveClick();
}

void openTable(TFormMain &ArgMain, const QString &ArgName)
{
    ArgMain.CheckBoxQuery->setChecked(false);
    ArgMain.KComboBoxTblNames->SetItemIndex(-1);
    ArgMain.KComboBoxTblNames->SetText(ArgName);
    ArgMain.ButtonOpenClick(ArgMain.ButtonOpen);
}

} // namespace windowtest
