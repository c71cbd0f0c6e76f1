// The text tools of the workbench on the statement page: "整形" and "解析".
#include "workbench/fmemo.h"
#include "workbench/memoarrange.h"
#include "workbench/memotext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFormMemo::SpeedButtonArrangeClick()
{
    SetEditorLines(RichEdit1, ArrangeSql(RichEdit1->toPlainText(), CheckBoxEdOp->isChecked()));
}

void TFormMemo::SpeedButton23Click()
{
    const TAnalyzedSql analyzed = AnalyzeSourceSql(EditorLines(RichEdit1));
    if (!analyzed.Alias.isEmpty())
        EditAlias->setText(analyzed.Alias);
    if (!analyzed.TableName.isEmpty())
        ComWrkTName = analyzed.TableName;
    SetEditorLines(RichEdit1, analyzed.Lines);
}
