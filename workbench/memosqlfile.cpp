/*
 * Reads and writes the statement page RichEdit1 as SQL files. EditFID shows the current name, and
 * SaveDialogFileName remembers it. Reading goes through an open dialog. Writing goes through
 * WriteSqlFile, which may ask for a name, can append a data source line, and passes the lines to
 * WriteLines; WriteLines resolves the name against the work folder and writes only when
 * TZuReplaceReadOnly grants it. SaveKeyDown chooses among these paths by the remembered name.
 */
#include "common/zu_msgbox.h"
#include "common/zu_readonly.h"
#include "common/zu_strings.h"
#include "common/zu_workenv.h"
#include "workbench/fmemo.h"
#include "workbench/memotext.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A name with "*" or "?" is treated as a pattern, so "*.sql" only points a dialog at a folder.
bool HasWildcard(const QString &ArgName)
{
    return ArgName.contains(QLatin1Char('*')) || ArgName.contains(QLatin1Char('?'));
}

// A name without a folder lies in the work folder.
QString SqlFilePath(const QString &ArgName)
{
    // An absolute name comes back as it is; a relative one such as "TMP.SQL" is joined to
    // GComWrkPATH.
    return QDir(GComWrkPATH).absoluteFilePath(ArgName);
}

// The file dialog: the chosen file, or empty when cancelled. A name with a wildcard only sets the folder.
QString AskFileName(QWidget *ArgParent, QFileDialog::AcceptMode ArgMode, const QString &ArgName)
{
    QFileDialog dialog(ArgParent);
    dialog.setObjectName(ArgMode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog1") : QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(ArgMode);
    dialog.setFileMode(ArgMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("SQL (*.sql *.SQL)"), QStringLiteral("ALL (*)")});
    // Resolving first gives "*.sql" the work folder as its directory and no preselected file.
    const QFileInfo info(SqlFilePath(ArgName));
    dialog.setDirectory(info.absolutePath());
    if (!HasWildcard(info.fileName()))
        dialog.selectFile(info.fileName());
    // A cancel and an accept with no selection both give an empty string, which callers take as
    // "stop".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TFormMemo::Read1Click()
{
    const QString name = AskFileName(this, QFileDialog::AcceptOpen, QStringLiteral("*.sql"));
    if (name.isEmpty())
        return;
    QStringList lines;
    // On failure the editor, EditFID and the remembered name keep their previous values.
    if (!ReadTextLines(name, lines)) {
        Zu_MsgBoxOK(QStringLiteral("*E:ファイルを開けません。(") + name + QStringLiteral(")"));
        return;
    }
    SetEditorLines(RichEdit1, lines);
    EditFID->setText(name);
    // Remembering the read name lets SaveKeyDown write back to the same file.
    SaveDialogFileName = name;
}

void TFormMemo::SpeedButtonWriteClick()
{
    WriteSqlFile(true);
}

void TFormMemo::SpeedButtonKariClick()
{
    // The fixed name replaces EditFID's text, so the page goes to TMP.SQL in the work folder
    // without a dialog.
    EditFID->setText(QStringLiteral("TMP.SQL"));
    WriteSqlFile(false);
}

void TFormMemo::Write1Click()
{
    WriteSqlFile(false);
}

bool TFormMemo::WriteSqlFile(bool ArgAsk)
{
    if (EditFID->text().isEmpty())
        EditFID->setText(QStringLiteral("tmp.sql"));
    // The typed name is remembered before any dialog, so a cancelled save still keeps it.
    SaveDialogFileName = EditFID->text();
    QString name = SaveDialogFileName;
    // A name with a wildcard is a pattern, not a file: the user names the file.
    if (ArgAsk || HasWildcard(name)) {
        name = AskFileName(this, QFileDialog::AcceptSave, name);
        if (name.isEmpty())
            return false;
    }
    QStringList lines = EditorLines(RichEdit1);
    // With the box checked, "//[DataSource]" plus EditAlias's text is appended unless a line
    // already contains the directive; alias DB1 adds "//[DataSource]DB1". ExecStatements skips
    // "//" lines, so running the page leaves it out.
    if (CheckBoxAlias->isChecked()) {
        const QString directive = QStringLiteral("//[DataSource]");
        QStringList marked;
        bool hasDirective = false;
        for (const QString &line : std::as_const(lines)) {
            Zu_TStringListAdd(line, marked);
            hasDirective = hasDirective || line.contains(directive);
        }
        if (!hasDirective)
            marked << directive + EditAlias->text();
        lines = marked;
    }
    // On a failed write, EditFID and the remembered name keep the values set above.
    if (!WriteLines(name, lines))
        return false;
    EditFID->setText(name);
    SaveDialogFileName = name;
    return true;
}

bool TFormMemo::WriteLines(const QString &ArgName, const QStringList &ArgLines)
{
    const QString path = SqlFilePath(ArgName);
    // When Granted() is false, nothing is written and no message is shown here.
    const TZuReplaceReadOnly replace(this, path);
    if (!replace.Granted())
        return false;
    if (WriteTextLines(path, ArgLines))
        return true;
    Zu_MsgBoxOK(QStringLiteral("*E:ファイルに書き込めません。(") + path + QStringLiteral(")"));
    return false;
}

// A wildcard name asks for a file. A name with no file yet goes through WriteSqlFile without
// asking, alias line included. An existing file is overwritten with the page as it is, with no
// alias line.
void TFormMemo::SaveKeyDown()
{
    const QString name = SaveDialogFileName;
    if (HasWildcard(name))
        WriteSqlFile(true);
    else if (!QFileInfo::exists(SqlFilePath(name)))
        WriteSqlFile(false);
    else if (WriteLines(name, EditorLines(RichEdit1)))
        EditFID->setText(name);
    // The undo history is dropped whether or not the write succeeded.
    RichEdit1->document()->clearUndoRedoStacks();
}
