#include "workbench/fmemo.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TFormMemo *FormMemo = nullptr;

TFormMemo::TFormMemo(QWidget *parent) : QDialog(parent)
{
    if (!FormMemo)
        FormMemo = this;
    setObjectName(QStringLiteral("FormMemo"));
    setWindowTitle(QStringLiteral("FMemo(テーブルメンテ:SQL命令入力用)") + QStringLiteral(" V0.7JA"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);

    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Horizontal, this);
    RichEdit1 = new QPlainTextEdit(split);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    auto *pages = new QTabWidget(split);
    for (int n = 0; n < static_cast<int>(StoredPages.size()); ++n) {
        auto *page = new QPlainTextEdit(pages);
        page->setObjectName(QStringLiteral("RichEdit%1").arg(10 + n));
        pages->addTab(page, QString::number(n));
        StoredPages[static_cast<size_t>(n)] = page;
    }
    layout->addWidget(split);
    resize(1016, 593);
}

QString MemoPageFile(int ArgNo)
{
    const QString prefix = GComWrkUserName.isEmpty() ? QString() : GComWrkUserName + QStringLiteral("_");
    return GComWrkPATH + QStringLiteral("/ENV/") + prefix + QStringLiteral("Memo") + QString::number(ArgNo)
        + QStringLiteral(".ini");
}

bool SaveMemoPage(int ArgNo, const QPlainTextEdit *ArgEditor)
{
    QString text;
    const QStringList lines = ArgEditor->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return Zu_WriteFileAtomic(MemoPageFile(ArgNo), CodePage932Encode(text));
}

bool LoadMemoPage(int ArgNo, QPlainTextEdit *ArgEditor)
{
    QFile file(MemoPageFile(ArgNo));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = DecodeSystemText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    ArgEditor->setPlainText(text);
    return true;
}
