// The copy window's set-ups: copy-information files saved and loaded, and batch lists run.
#include "copyengine/copyinfo.h"
#include "common/zu_com09.h"
#include "common/zu_readonly.h"
#include "common/zu_statusbar.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "copycompare/connectsides.h"
#include "copycompare/copydb.h"
#include "dbaccess/db_connection.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>

// The filter offers ".CPI" names, and an empty answer means the dialog was cancelled, so nothing
// is written. PutDBCopyINfo writes to the chosen name with its extension replaced by ".CPI".
void TFormCopyDB::DB1Click()
{
    const QString file = SaveFileName(QStringLiteral("SQL (*.CPI *.cpi);;ALL (*.*)"), QString());
    if (!file.isEmpty())
        PutDBCopyINfo(file);
}

// A cancelled dialog leaves the controls as they are. A file that cannot be read is reported by
// GetDBCopyINfo and changes nothing.
void TFormCopyDB::O1Click()
{
    const QString file = OpenFileName(QStringLiteral("CopyInfo (*.CPI *.cpi);;ALL (*.*)"));
    if (!file.isEmpty())
        GetDBCopyINfo(file);
}

bool TFormCopyDB::PutDBCopyINfo(const QString &ArgFID)
{
    // The setup is gathered from the selectors and checkboxes as they stand now, not from the last
    // copy that ran.
    TCopySetup setup;
    setup.SourceConnect = Sides->ConnectString(true);
    setup.DestConnect = Sides->ConnectString(false);
    setup.SourceTable = Sides->KComboBox_TablesFrom->GetText2A();
    setup.DestTable = Sides->KComboBox_TablesTo->GetText2A();
    setup.DestKind = Sides->KComboBoxDBType->GetText2B();
    setup.Condition = Condition();
    setup.Truncate = CheckBoxDel->isChecked();
    // A mapping row with neither a source column nor a fixed value carries nothing, so it is left
    // out of the file.
    for (const TCopyMapRow &row : MappingRows()) {
        if (!row[CnsMapSource].isEmpty() || !row[CnsMapValue].isEmpty())
            setup.MappingLines.append(QStringList(row.begin(), row.end()));
    }
    // The permission is asked for the ".CPI" form of the name, because that is the file
    // WriteCopyInfo writes. For example, "dir/a.x.txt" becomes "dir/a.x.CPI". When permission is
    // refused, nothing is written and the method returns false.
    const TZuReplaceReadOnly replace(this, CopyInfoFileName(ArgFID));
    if (!replace.Granted())
        return false;
    QString written;
    QString error;
    if (!WriteCopyInfo(ArgFID, setup, written, error)) {
        Zu_ErrMsg(QStringLiteral("*E:") + error, StatusBarGuid, 1);
        return false;
    }
    // WriteCopyInfo returns the name it actually wrote, and that name is shown in the status bar.
    Zu_GuidMsg(written, StatusBarGuid);
    return true;
}

bool TFormCopyDB::GetDBCopyINfo(const QString &ArgFID)
{
    TCopySetup setup;
    QString error;
    // On a read failure, LoadCopySetup is never reached, so the window keeps its present choices.
    if (!ReadCopyInfo(ArgFID, setup, error)) {
        Zu_ErrMsg(QStringLiteral("*E:") + error, StatusBarGuid, 1);
        return false;
    }
    LoadCopySetup(setup);
    return true;
}

void TFormCopyDB::LoadCopySetup(const TCopySetup &ArgSetup)
{
    // The order matters. Connecting the destination picks a table with the source table's name, so
    // the destination table has to be set after both connections.
    Sides->ConnectTo(true, ArgSetup.SourceConnect);
    // Connecting the destination also chooses the source table's namesake.
    Sides->ConnectTo(false, ArgSetup.DestConnect);
    Sides->KComboBox_TablesFrom->SetItemIndexByKeyValue(ArgSetup.SourceTable);
    // The source table is chosen before the condition is set and before the destination table.
    KComboBox_TablesFromSelect();
    // A set-up without a condition copies without one, whatever the memo held before.
    MemoSelSql->setPlainText(ArgSetup.Condition);
    Sides->KComboBox_TablesTo->SetItemIndexByKeyValue(ArgSetup.DestTable);
    // A set-up without a kind keeps the database type that is already selected.
    if (!ArgSetup.DestKind.isEmpty())
        Sides->KComboBoxDBType->SetItemIndexByValue(ArgSetup.DestKind);
    CheckBoxDel->setChecked(ArgSetup.Truncate);
    // The grid is cleared so that GetTableInfo, with a sender that is not a table selector, reads
    // both structures again. If that reading fails, the mapping stays empty.
    Zu_GridClear(EditGridCopy);
    if (!GetTableInfo(this))
        return;
    // The saved lines are applied on top of the rows that the freshly read structures produce.
    QList<TCopyMapRow> mapping = MappingRows();
    for (const QStringList &line : ArgSetup.MappingLines)
        ApplyCopyMappingLine(mapping, line);
    ShowMapping(mapping);
}

// Each line of the list that is neither empty nor "#" names one set-up file. The entries run in
// order. For example, a list of three entries with one missing file reports "2/3".
void TFormCopyDB::Copy1Click()
{
    const QString file = OpenFileName(QStringLiteral("CopyInfo (*.CIS *.cis);;ALL (*.*)"));
    if (file.isEmpty())
        return;
    QStringList paths;
    QString error;
    if (!ReadCopyBatchList(file, paths, error)) {
        Zu_ErrMsg(QStringLiteral("*E:") + error, StatusBarGuid, 1);
        return;
    }
    int run = 0;
    for (const QString &path : std::as_const(paths)) {
        if (RunBatchEntry(path))
            ++run;
    }
    Zu_GuidMsg(QStringLiteral("一括Copy終了 %1/%2件実行").arg(run).arg(paths.size()), StatusBarGuid);
}

bool TFormCopyDB::RunBatchEntry(const QString &ArgFile)
{
    // Each check that fails reports its reason with the file name, and the entry is not counted.
    const auto skip = [this, &ArgFile](const QString &ArgWhy) {
        Zu_ErrMsg(QStringLiteral("*E:一括Copy対象外(") + ArgWhy + QStringLiteral("): ") + ArgFile, StatusBarGuid, 1);
        return false;
    };
    if (!QFileInfo::exists(ArgFile))
        return skip(QStringLiteral("ファイルなし"));
    TCopySetup setup;
    QString error;
    if (!ReadCopyInfo(ArgFile, setup, error))
        return skip(error);
    LoadCopySetup(setup);
    // A copy goes only where the file says: never into whatever table happens to be chosen.
    const bool connected = Sides->Connection(true).connected() && Sides->Connection(false).connected()
        && Sides->ConnectString(true) == setup.SourceConnect && Sides->ConnectString(false) == setup.DestConnect;
    if (!connected)
        return skip(QStringLiteral("接続できません"));
    // A table name that the selector could not find leaves some other table chosen. This
    // comparison refuses such an entry.
    if (Sides->KComboBox_TablesFrom->GetText2A() != setup.SourceTable
        || Sides->KComboBox_TablesTo->GetText2A() != setup.DestTable)
        return skip(QStringLiteral("表がありません"));
    // The copy goes through the start button's handler, so that handler's checks still apply. True
    // means only that the handler was reached; it says nothing about how the copy ended.
    GIFButtonExCopyStartClick();
    return true;
}
