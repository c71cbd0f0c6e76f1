// Connecting the main connection and choosing, editing and deleting connection strings.
#include "browser/connstreditor.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "common/commatext.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <optional>

QString DBTypeOf(DbKind ArgKind)
{
    // Other gives the same name as SqlServer. Oracle leaves the switch and ends at the ORACLE
    // return below.
    switch (ArgKind) {
    case DbKind::Postgre: return QStringLiteral("POSTGRE");
    case DbKind::Sqlite: return QStringLiteral("SQLITE");
    case DbKind::SqlServer:
    case DbKind::Other: return QStringLiteral("SQLSERVER"); // an ODBC source of any product
    case DbKind::Access: return QStringLiteral("ACCESS");
    case DbKind::Oracle: break;
    }
    return QStringLiteral("ORACLE");
}

void TFormMain::RecognizeDBType()
{
    const DbKind kind = DMInput->ADOConnection1.kind();
    GComWrkDBType = DBTypeOf(kind);
    // Only Access sets the check; other kinds leave the box as it was, though the caller clears it
    // first.
    if (kind == DbKind::Access)
        CheckBoxCkKanji->setChecked(true);
}

// One object spans one connect attempt. The guidance, cursor and FBusy set up here are undone or
// reported on by the destructor.
TFormMain::TConnecting::TConnecting(TFormMain *ArgForm) : FForm(ArgForm), FBusy(ArgForm)
{
    Zu_ErrMsg(QString(), FForm->StatusBar1, 0);
    Zu_GuidMsg(QStringLiteral("接続中: ") + FForm->ChosenDataSource(), FForm->StatusBar1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guidance and the cursor show before the wait; input stays held back meanwhile.
    QCoreApplication::processEvents();
}

TFormMain::TConnecting::~TConnecting()
{
    QApplication::restoreOverrideCursor();
    // The outcome is read from ADOConnection1 at destruction, so the line reflects the state even
    // when a DbError ended the attempt.
    const bool up = DMInput->ADOConnection1.connected();
    Zu_GuidMsg(up ? QStringLiteral("接続完了: ") + FForm->ChosenDataSource() : QString(), FForm->StatusBar1);
    if (!up)
        Zu_ErrMsg(QStringLiteral("*E:接続できませんでした: ") + FForm->ChosenDataSource(), FForm->StatusBar1, 0);
}

QString TFormMain::ChosenDataSource() const
{
    // The source is the first comma-separated part of what GetDSUn returns for the selector text.
    return CommaTextSplit(GetDSUn(ConnectSelectorText())).value(0);
}

void TFormMain::SpBtn2ActiveClick()
{
    GComWrkUserName = GetUserID();
    DbConnection *connections[] = {&DMInput->ADOConnection1, &DMInput->ADOConnection2};
    QString failure;
    try {
        if (SpBtn2Active->Down()) {
            const QString value = ChosenConnectString();
            // The guidance appears only when a non-empty string will open a closed main
            // connection. Its destructor reports the result as the try block ends.
            std::optional<TConnecting> connecting;
            if (!value.isEmpty() && !DMInput->ADOConnection1.connected())
                connecting.emplace(this);
            for (DbConnection *c : connections) {
                if (!c->connected()) {
                    // Both connections receive the same string. An empty string is stored but
                    // nothing is opened.
                    c->setConnectionString(value);
                    if (!value.isEmpty())
                        c->open();
                }
            }
        } else {
            // DBClose runs before the connections close.
            DBClose();
            for (DbConnection *c : connections) {
                if (c->connected())
                    c->close();
            }
        }
    } catch (const DbError &e) {
        failure = e.message();
    }
    // The button follows the main connection's real state, not the click, so a failed open leaves
    // it up.
    if (DMInput->ADOConnection1.connected()) {
        CheckBoxCkKanji->setChecked(false);
        RecognizeDBType();
        SpBtn2Active->SetDown(true);
        ButtonGetTblNMClick();
    } else {
        SpBtn2Active->SetDown(false);
    }
    SpBtn2Active->UpdateCaption();
    // The layer's connect failures come with the password masked.
    if (!failure.isEmpty())
        QMessageBox::critical(this, QString(), failure);
}

void TFormMain::ComboConnectClick()
{
    // With 保守 checked, choosing an entry does nothing.
    if (CheckBoxMent->isChecked())
        return;
    CaptionFromConnect();
    QCoreApplication::processEvents();
    if (GComWrkZuEnv == 1 && SpBtn2Active->Down()) {
        GComWrkUserName = GetUserID();
        LoadEnv();
        if (FormMemo)
            FormMemo->LoadMemo();
    }
    SpBtn2Active->hide();
    // Clicking off and then on closes both connections and reopens them with the newly chosen
    // string. The button is hidden in between.
    SpBtn2Active->SetDown(false);
    SpBtn2ActiveClick();
    SpBtn2Active->SetDown(true);
    SpBtn2ActiveClick();
    SpBtn2Active->show();
}

void TFormMain::EditConnStrClick()
{
    DbConnection &connection = DMInput->ADOConnection1;
    DBClose();
    // The connection is closed before editing. If the editor is cancelled, it stays closed with
    // the chosen string set.
    connection.close();
    QString text = ChosenConnectString();
    connection.setConnectionString(text);
    if (!EditConnectString(this, text))
        return;
    // The edited string's entry is selected, then connected as if the user had chosen it.
    ComboConnect->SetItemIndex(AddConnectEntry(text));
    ComboConnectClick();
}

void TFormMain::SpeedButtonConnectStrDelClick()
{
    const int row = ComboConnect->currentIndex();
    if (row < 0)
        return;
    // Only the combo entry is removed, and nothing stays selected.
    ComboConnect->removeItem(row);
    ComboConnect->SetItemIndex(-1);
}

void TFormMain::ADO1Click()
{
    ConnectStrReadWrite(QStringLiteral("delete"), QString());
}
