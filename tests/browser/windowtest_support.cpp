/*
 * Drives the browser's windows with simulated mouse clicks and key presses, so the code under test
 * receives user events. The free functions act on a given widget or TFormMain. Windows holds the
 * data module, the main window and the workbench for a test class. createWindows must run before
 * its other members, which find controls by object name. closeWindows destroys the three in the
 * reverse order of their creation.
 */
#include "windowtest_support.h"
#include "grid/datagridmodel.h"
#include "common/zu_com09.h"
#include "common/zu_statusbar.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_dataset.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace windowtest {

void click(QAbstractButton *ArgButton)
{
    QTest::mouseClick(ArgButton, Qt::LeftButton);
}

void setChecked(QAbstractButton *ArgBox, bool ArgChecked)
{
    // Space is pressed only when the state differs, so a box already in the wanted state is not
    // toggled.
    if (ArgBox->isChecked() != ArgChecked)
        QTest::keyClick(ArgBox, Qt::Key_Space);
}

void typeText(QWidget *ArgWidget, const QString &ArgText)
{
    // Each character goes as its own event with Key_unknown, so text such as Japanese arrives as
    // typed characters.
    for (const QChar c : ArgText)
        QTest::sendKeyEvent(QTest::Click, ArgWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void retype(QWidget *ArgWidget, const QString &ArgText)
{
    // Ctrl+A then Backspace clears the old text before the new text is typed.
    QTest::keyClick(ArgWidget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ArgWidget, Qt::Key_Backspace);
    typeText(ArgWidget, ArgText);
}

void chooseFromList(QComboBox *ArgCombo, int ArgRow)
{
    ArgCombo->showPopup();
    QAbstractItemView *list = ArgCombo->view();
    // The row is picked in the popup's view and confirmed with Return, as a user would choose it.
    list->setCurrentIndex(ArgCombo->model()->index(ArgRow, ArgCombo->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    // The selector acts on the closed list once the events of its closing have run.
    QCoreApplication::processEvents();
}

void disconnect(TFormMain &ArgMain)
{
    auto *active = Widget<TSpBtn2>(ArgMain, QStringLiteral("SpBtn2Active"));
    // When connected but not down, the first click puts the button down, so the click below, made
    // whenever it is down, leaves it up.
    if (!active->Down() && DMInput->ADOConnection1.connected())
        click(active);
    if (active->Down())
        click(active);
}

void connectTo(TFormMain &ArgMain, const QString &ArgConnect)
{
    disconnect(ArgMain);
    auto *active = Widget<TSpBtn2>(ArgMain, QStringLiteral("SpBtn2Active"));
    auto *selector = Widget<TKComboBox>(ArgMain, QStringLiteral("ComboConnect"));
    // The only entry shows the masked, GetDSUn-processed text, while its item data keeps the full
    // connect string.
    selector->clear();
    selector->addItem(GetDSUn(MaskConnectPassword(ArgConnect)), ArgConnect);
    selector->setCurrentIndex(0);
    click(active);
}

void openTable(TFormMain &ArgMain, const QString &ArgName)
{
    // Clearing the query box makes ButtonOpen open the typed name as a table.
    setChecked(Widget<QCheckBox>(ArgMain, QStringLiteral("CheckBoxQuery")), false);
    retype(Widget<TKComboBox>(ArgMain, QStringLiteral("KComboBoxTblNames")), ArgName);
    click(Widget<QPushButton>(ArgMain, QStringLiteral("ButtonOpen")));
}

void Windows::createWindows()
{
    // The key file and LEDGRIN_WORK are set before TDMInput and TFormMain are built.
    SetSecretKeyFile(work.filePath(QStringLiteral("secret.key")));
    dm = std::make_unique<TDMInput>();
    qputenv("LEDGRIN_WORK", work.path().toLocal8Bit());
    main = std::make_unique<TFormMain>();
    memo = std::make_unique<TFormMemo>();
    GComWrkPATH = work.path();
}

void Windows::closeWindows()
{
    // "表Close(&C)" lets go of the data sets; it acts on a hidden window too.
    clickOn(QStringLiteral("ButtonClose"));
    // memo and main are reset before dm, the reverse of their creation.
    DMInput->ADOConnection1.close();
    memo.reset();
    main.reset();
    dm.reset();
}

void Windows::clickOn(const QString &ArgName) const
{
    click(widget<QAbstractButton>(ArgName));
}

TDataGridModel *Windows::grid() const
{
    return widget<TDataGridModel>(QStringLiteral("DataSource1"));
}

DbDataset *Windows::shownDataset() const
{
    DbDataset *dataset = grid()->dataset();
    // A dataset that exists but is not open counts as nothing shown.
    return dataset && dataset->active() ? dataset : nullptr;
}

bool Windows::tableShown() const
{
    return shownDataset() && shownDataset()->kind() == DbDataset::Table;
}

bool Windows::queryShown() const
{
    return shownDataset() && shownDataset()->kind() == DbDataset::Query;
}

void Windows::openQuery(const QString &page)
{
    setChecked(widget<QCheckBox>(QStringLiteral("CheckBoxQuery")), true);
    memo->RichEdit1->setPlainText(page);
    clickOn(QStringLiteral("ButtonOpen"));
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
    // Panel 0 holds the guidance text, and errorLine reads panel 1.
    return widget<TStatusBarPanels>(QStringLiteral("StatusBar1"))->PanelText(0);
}

QString Windows::errorLine() const
{
    return widget<TStatusBarPanels>(QStringLiteral("StatusBar1"))->PanelText(1);
}

} // namespace windowtest
