/*
 * Builds the two-row connection panel and keeps each side's selector, connection and table list in
 * step. Show closes both connections, refills both selectors from FChoices, then restores the
 * section's saved strings (decrypted), tables and kind and opens each side that has a string; Save
 * writes the same keys back with passwords encrypted. Every open goes through OpenSide, which
 * refills the table list through GetTableNames even on failure, and that also sets the connect
 * button to match the connection. SetChoices must come before Show, since Show and ChooseConnect
 * read FChoices.
 */
#include "copycompare/connectsides.h"
#include "catalog/tablelist.h"
#include "common/zu_ini.h"
#include "common/zu_msg.h"
#include "common/zu_statusbar.h"
#include "common/zu_workenv.h"
#include "common/commatext.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/inputd.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Editable, so ConnectString falls back to the typed text when no entry is chosen.
TKComboBox *connectSelector(QWidget *parent, const QString &name)
{
    auto *combo = new TKComboBox(parent);
    combo->setObjectName(name);
    combo->AddColumn(120);
    combo->AddColumn(100);
    combo->AddColumn(900);
    combo->TargetColumn = 2;
    combo->setEditable(true);
    combo->setMinimumWidth(360);
    return combo;
}

TKComboBox *tableSelector(QWidget *parent, const QString &name)
{
    auto *combo = new TKComboBox(parent);
    combo->setObjectName(name);
    combo->AddColumn(300);
    combo->AddColumn(500);
    combo->setEditable(true);
    combo->setMinimumWidth(260);
    return combo;
}

// Starts up (not connected); GetTableNames later sets its down state to match the side's
// connection.
TSpBtn2 *connectButton(QWidget *parent, const QString &name, int group)
{
    auto *button = new TSpBtn2(parent);
    button->setObjectName(name);
    button->SetOnStr(QStringLiteral("接続"));
    button->SetOffStr(QStringLiteral("非接続"));
    button->SetGroupIndex(group);
    button->SetDown(false);
    button->UpdateCaption();
    return button;
}

QPushButton *editButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setFixedWidth(28);
    return button;
}

// Table selector entries: the name, and the comment or kind when there is one.
QString tableEntry(const TTableListEntry &entry)
{
    // Each part goes through CommaTextField before joining with a comma; with an empty Second only
    // the name field is stored.
    return entry.Second.isEmpty() ? CommaTextField(entry.Name)
                                  : CommaTextField(entry.Name) + QLatin1Char(',') + CommaTextField(entry.Second);
}

} // namespace

// Row 0 is the From side and row 1 the To side; the destination-kind selector sits at the end of
// row 1 and starts on its first kind.
TConnectSides::TConnectSides(TStatusBarPanels *ArgStatus, QWidget *parent) : QWidget(parent), FStatus(ArgStatus)
{
    LabelFrom = new QLabel(QStringLiteral("接続文字列(コピー元)"), this);
    ComboBox_AliasFrom = connectSelector(this, QStringLiteral("ComboBox_AliasFrom"));
    EditConnStr1 = editButton(this, QStringLiteral("EditConnStr1"));
    SpBtnFromConnect = connectButton(this, QStringLiteral("SpBtnFromConnect"), 1);
    KComboBox_TablesFrom = tableSelector(this, QStringLiteral("KComboBox_TablesFrom"));
    LabelTo = new QLabel(QStringLiteral("接続文字列(コピー先)"), this);
    ComboBox_AliasTo = connectSelector(this, QStringLiteral("ComboBox_AliasTo"));
    EditConnStr2 = editButton(this, QStringLiteral("EditConnStr2"));
    SpBtnToConeect = connectButton(this, QStringLiteral("SpBtnToConeect"), 2);
    KComboBox_TablesTo = tableSelector(this, QStringLiteral("KComboBox_TablesTo"));
    KComboBoxDBType = new TKComboBox(this);
    KComboBoxDBType->setObjectName(QStringLiteral("KComboBoxDBType"));
    KComboBoxDBType->AddColumn(120);
    for (const char *kind : {"ACCESS", "ORACLE", "POSTGRESQL", "MSSQL"})
        KComboBoxDBType->addItem(QString::fromLatin1(kind));
    KComboBoxDBType->SetItemIndex(0);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(LabelFrom, 0, 0);
    grid->addWidget(ComboBox_AliasFrom, 0, 1);
    grid->addWidget(EditConnStr1, 0, 2);
    grid->addWidget(SpBtnFromConnect, 0, 3);
    grid->addWidget(KComboBox_TablesFrom, 0, 4);
    grid->addWidget(LabelTo, 1, 0);
    grid->addWidget(ComboBox_AliasTo, 1, 1);
    grid->addWidget(EditConnStr2, 1, 2);
    grid->addWidget(SpBtnToConeect, 1, 3);
    grid->addWidget(KComboBox_TablesTo, 1, 4);
    grid->addWidget(KComboBoxDBType, 1, 5);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 2);

    // The "..." buttons and an activated connection entry all go to EditConnStr1Click, which finds
    // the side by comparing the sender with these controls.
    for (QPushButton *button : {EditConnStr1, EditConnStr2})
        connect(button, &QPushButton::clicked, this, [this, button] { EditConnStr1Click(button); });
    for (TKComboBox *alias : {ComboBox_AliasFrom, ComboBox_AliasTo})
        connect(alias, &QComboBox::activated, this, [this, alias] { EditConnStr1Click(alias); });
    for (TSpBtn2 *button : {SpBtnFromConnect, SpBtnToConeect})
        connect(button, &QToolButton::clicked, this, [this, button] { SpBtnFromConnectClick(button); });
    // Hooked to activated, which fires on user choice only, so the clear and fill in GetTableNames
    // do not emit TableChosen.
    connect(KComboBox_TablesFrom, &QComboBox::activated, this, [this] { emit TableChosen(true); });
    connect(KComboBox_TablesTo, &QComboBox::activated, this, [this] { emit TableChosen(false); });
}

// With no entry chosen, the typed text; otherwise the entry's data, which is the clear string,
// falling back to GetText2B when that data is empty. An entry added by ChooseConnect carries its
// string as data, so that string comes back unchanged.
QString TConnectSides::ConnectString(bool ArgFrom) const
{
    const TKComboBox *alias = ArgFrom ? ComboBox_AliasFrom : ComboBox_AliasTo;
    if (alias->currentIndex() < 0)
        return alias->Text();
    const QString clear = alias->currentData().toString();
    return clear.isEmpty() ? alias->GetText2B() : clear;
}

// From is the data module's ADOConnection3 and To its ADOConnection4; DMInput must exist.
DbConnection &TConnectSides::Connection(bool ArgFrom) const
{
    return ArgFrom ? DMInput->ADOConnection3 : DMInput->ADOConnection4;
}

// Entries are matched on their clear string and the first match is chosen, so a string already
// listed is never added twice. A new one is shown as FChoices.Entry makes it from the masked
// string, or as the raw string when no Entry is set.
void TConnectSides::ChooseConnect(TKComboBox *ArgAlias, const QString &ArgConnect)
{
    for (int i = 0; i < ArgAlias->count(); ++i) {
        if (ArgAlias->itemData(i).toString() == ArgConnect) {
            ArgAlias->SetItemIndex(i);
            return;
        }
    }
    const QString entry = FChoices.Entry ? FChoices.Entry(MaskConnectPassword(ArgConnect)) : ArgConnect;
    ArgAlias->addItem(entry, ArgConnect);
    ArgAlias->SetItemIndex(ArgAlias->count() - 1);
}

void TConnectSides::Show(const QString &ArgSection)
{
    // Both connections are closed and emptied first so nothing from an earlier showing stays open.
    for (const bool from : {true, false}) {
        Connection(from).close();
        Connection(from).setConnectionString(QString());
        TKComboBox *alias = from ? ComboBox_AliasFrom : ComboBox_AliasTo;
        alias->clear();
        for (const auto &[shown, clear] : std::as_const(FChoices.Items))
            alias->addItem(shown, clear);
    }
    // Results come back in key order: 0 and 1 the encrypted From and To strings, 2 and 3 the
    // tables, 4 the destination kind; a missing key gives an empty string.
    const QStringList saved = Zu_GetIniKeys(EnvIniFile(), ArgSection,
                                            {QStringLiteral("CSS"), QStringLiteral("CSD"), QStringLiteral("TS"),
                                             QStringLiteral("TD"), QStringLiteral("DBTYPE")},
                                            QString());
    for (const bool from : {true, false}) {
        TKComboBox *alias = from ? ComboBox_AliasFrom : ComboBox_AliasTo;
        QString error;
        // A decrypt error is not checked; an empty result just leaves the selector as filled from
        // the choices.
        const QString connect = DecryptConnectPassword(saved[from ? 0 : 1], error);
        if (!connect.isEmpty())
            ChooseConnect(alias, connect);
        // A side with no entries stays unconnected with no choice, and its table list is not
        // touched.
        if (alias->count() == 0) {
            alias->SetItemIndex(-1);
            continue;
        }
        Tables(from)->clear();
        if (!ConnectString(from).isEmpty())
            OpenSide(from);
    }
    // Tables are restored only after both sides have opened, because OpenSide refilled the lists
    // and chose their first entry.
    if (!saved[2].isEmpty())
        KComboBox_TablesFrom->SetItemIndexByValue(saved[2]);
    if (!saved[3].isEmpty())
        KComboBox_TablesTo->SetItemIndexByValue(saved[3]);
    if (!saved[4].isEmpty())
        KComboBoxDBType->SetItemIndexByValue(saved[4]);
}

// Writes the keys Show reads, in the same meaning; encryption errors are discarded.
void TConnectSides::Save(const QString &ArgSection) const
{
    QString error;
    Zu_PutIniKeys(EnvIniFile(), ArgSection,
                  {{QStringLiteral("CSS"), EncryptConnectPassword(ConnectString(true), error)},
                   {QStringLiteral("CSD"), EncryptConnectPassword(ConnectString(false), error)},
                   {QStringLiteral("TS"), KComboBox_TablesFrom->GetText2B()},
                   {QStringLiteral("TD"), KComboBox_TablesTo->GetText2B()},
                   {QStringLiteral("DBTYPE"), KComboBoxDBType->GetText2B()}});
}

// Resets the connection to the current string before opening. On failure the message has the
// password masked, and GetTableNames still runs so the list is emptied and the connect button
// shows up; returns false then.
bool TConnectSides::OpenSide(bool ArgFrom)
{
    DbConnection &connection = Connection(ArgFrom);
    const QString connect = ConnectString(ArgFrom);
    connection.close();
    connection.setConnectionString(connect);
    try {
        connection.open();
    } catch (const DbError &e) {
        Zu_ErrMsg(QStringLiteral("*E:") + MaskConnectPassword(e.message(), connect), FStatus, 1);
        GetTableNames(Tables(ArgFrom));
        return false;
    }
    GetTableNames(Tables(ArgFrom));
    return true;
}

void TConnectSides::EditConnStr1Click(QObject *Sender)
{
    // Lets pending events finish, such as a closing selector popup, before the connection is
    // touched.
    QCoreApplication::processEvents();
    const bool from = Sender == EditConnStr1 || Sender == ComboBox_AliasFrom;
    // A sender that is none of the four controls is ignored.
    if (!from && Sender != EditConnStr2 && Sender != ComboBox_AliasTo)
        return;
    TKComboBox *alias = from ? ComboBox_AliasFrom : ComboBox_AliasTo;
    // The side is closed before the empty check, so choosing an empty string leaves it
    // disconnected with its table list unchanged.
    Connection(from).close();
    QString connect = ConnectString(from);
    // An empty side gets no first string from the editor.
    if (connect.isEmpty())
        return;
    // Only the "..." buttons run the editor; if the user cancels, the current string is
    // reconnected as it stands.
    if (Sender == EditConnStr1 || Sender == EditConnStr2) {
        if (FChoices.Edit && FChoices.Edit(this, connect))
            ChooseConnect(alias, connect);
    }
    Tables(from)->clear();
    OpenSide(from);
    // After the To side reconnects, the owner is told a From table was chosen, so it can choose
    // the From table's namesake in the new list.
    if (!from)
        emit TableChosen(true);
}

// Goes the way of a selector change: no editor, reconnect and table refill.
void TConnectSides::ConnectTo(bool ArgFrom, const QString &ArgConnect)
{
    TKComboBox *alias = ArgFrom ? ComboBox_AliasFrom : ComboBox_AliasTo;
    ChooseConnect(alias, ArgConnect);
    EditConnStr1Click(alias);
}

// The button's down state after the click decides the action: down with a string opens the side,
// up closes it; down with an empty string only clears the table list.
void TConnectSides::SpBtnFromConnectClick(QObject *Sender)
{
    const bool from = Sender == SpBtnFromConnect;
    const TSpBtn2 *button = from ? SpBtnFromConnect : SpBtnToConeect;
    Tables(from)->clear();
    if (button->Down() && !ConnectString(from).isEmpty())
        OpenSide(from);
    else if (!button->Down())
        Connection(from).close();
}

// The list is always emptied, and the button set to the connection state, before any early return.
// Only a successful fill of the To list gives true; the From side always gives false. An empty
// result leaves no table chosen.
bool TConnectSides::GetTableNames(TKComboBox *ArgSender)
{
    const bool from = ArgSender == KComboBox_TablesFrom;
    TSpBtn2 *button = from ? SpBtnFromConnect : SpBtnToConeect;
    DbConnection &connection = Connection(from);
    ArgSender->clear();
    button->SetDown(connection.connected());
    if (!connection.connected())
        return false;
    const TTableList list = ReadTableList(connection);
    if (!list.Failure.isEmpty()) {
        Zu_ErrMsg(QStringLiteral("*E:") + list.Failure, FStatus, 1);
        return false;
    }
    for (const TTableListEntry &entry : list.Entries)
        ArgSender->addItem(tableEntry(entry));
    ArgSender->SetItemIndex(ArgSender->count() > 0 ? 0 : -1);
    return !from;
}

// True only when the To side's GetText2A then equals the From name, so an empty From choice or a
// missing namesake gives false.
bool TConnectSides::ChooseSameTable()
{
    const QString name = KComboBox_TablesFrom->GetText2A();
    KComboBox_TablesTo->SetItemIndexByKeyValue(name);
    return !name.isEmpty() && KComboBox_TablesTo->GetText2A() == name;
}
