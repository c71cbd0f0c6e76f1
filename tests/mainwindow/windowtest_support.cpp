/*
 * Drives the main window as a user would: connectTo and openTable set controls and then call the
 * same handlers the buttons call. Windows builds the data module, main window and workbench
 * against a temporary work folder, then reads results back from the status bar or straight from
 * the database. createWindows must run before any other Windows member, since the rest use main,
 * memo or DMInput. closeWindows closes the database and then releases the windows in the reverse
 * of their creation order.
 */
#include "windowtest_support.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_dataset.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace windowtest {

void connectTo(TFormMain &ArgMain, const QString &ArgConnect)
{
    ArgMain.SpBtn2Active->SetDown(false);
    ArgMain.SpBtn2ActiveClick();
    ArgMain.ComboConnect->clear();
    // The visible text is the masked string passed through GetDSUn, while the item's data keeps
    // the full string.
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

void Windows::createWindows()
{
    SetSecretKeyFile(work.filePath(QStringLiteral("secret.key")));
    dm = std::make_unique<TDMInput>();
    qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
    main = std::make_unique<TFormMain>();
    memo = std::make_unique<TFormMemo>();
    GComWrkPATH = work.path();
}

void Windows::closeWindows()
{
    main->DBClose();
    DMInput->ADOConnection1.close();
    memo.reset();
    main.reset();
    dm.reset();
}

void Windows::openQuery(const QString &page)
{
    main->CheckBoxQuery->setChecked(true);
    memo->RichEdit1->setPlainText(page);
    main->ButtonOpenClick(main->ButtonOpen);
}

QString Windows::readBack(const QString &sql)
{
    DbDataset query(DbDataset::Query);
    query.setConnection(&DMInput->ADOConnection1);
    query.setSql(sql);
    query.open();
    return query.eof() ? QStringLiteral("<none>") : query.field(0).asString();
}

QString Windows::guidance() const
{
    return main->StatusBar1->PanelText(0);
}

QString Windows::errorLine() const
{
    return main->StatusBar1->PanelText(1);
}

} // namespace windowtest
