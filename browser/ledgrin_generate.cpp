// Statements, text and workbooks from the rows of the open table or query: INSERT and UPDATE
// scripts, comma-separated text, the Oracle drop script, the clipboard copy and the workbook copy.
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "browser/ledgrin.h"
#include "writers/rowrender.h"
#include "writers/rowworkbook.h"
#include "writers/rowwriter.h"
#include "common/zu_com09.h"
#include "common/zu_readonly.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "spreadsheet/zu_exceladv2.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QLineEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace {

// Window messages are let through every this many rows (a few milliseconds of work): often enough
// for painting and the abort button, seldom enough to cost nothing beside the rendering.
constexpr qint64 CnsEventRows = 1024;
// "Clip Copy(&P)" copies at most this many rows.
constexpr qint64 CnsClipRows = 20000;

const QString CnsSqlFilter = QStringLiteral("SQL (*.SQL *.sql);;ALL (*.*)");
const QString CnsSqlInitial = QStringLiteral("*.sql");

// The generators work on what the grid shows.
DbDataset *currentDataset(DbDataset *ArgBound, QObject *ArgStatusBar)
{
    if (ArgBound && ArgBound->active())
        return ArgBound;
    Zu_ErrMsg(QStringLiteral("*E:表またはQueryの結果が開かれていません"), ArgStatusBar, 0);
    return nullptr;
}

QString chooseFile(TFormMain &ArgForm, const QString &ArgFilter, const QString &ArgInitial)
{
    if (ArgForm.GenerateSaveFileName)
        return ArgForm.GenerateSaveFileName(ArgFilter, ArgInitial);
    return QFileDialog::getSaveFileName(&ArgForm, QString(), ArgInitial, ArgFilter);
}

// The row count as far as it is known without reading every row once more.
QString knownTotal(const DbDataset &ArgDataset)
{
    return ArgDataset.canFetchMore() ? QStringLiteral("?") : QString::number(ArgDataset.rowsFetched());
}

// The comment of field i in the column settings grid, when the grid's column still belongs to it.
std::optional<QString> commentOf(const TEditGrid &ArgGrid, DbDataset &ArgDataset, int ArgField)
{
    const int column = ArgField + 1;
    if (column >= ArgGrid.ColCount() || ArgGrid.Cells(column, TFormMain::CnsGyoFID) != ArgDataset.field(ArgField).displayLabel())
        return std::nullopt;
    return ArgGrid.Cells(column, TFormMain::CnsGyoComm);
}

// A part that could not be written stops the run: the error line names the file and the reason.
void reportWriteError(QLabel *ArgProgress, QObject *ArgStatusBar, const RowWriteResult &ArgResult)
{
    ArgProgress->clear();
    Zu_ErrMsg(QStringLiteral("*E:ファイルに書き込めません(") + ArgResult.FailedFile + QStringLiteral(") ") + ArgResult.Error,
              ArgStatusBar, 0);
}

// The completion line; files holding characters that code page 932 lacks are named in it.
void reportDone(QObject *ArgStatusBar, const QString &ArgWhat, const QStringList &ArgUtf8Files)
{
    QString text = ArgWhat;
    if (!ArgUtf8Files.isEmpty())
        text += QStringLiteral(" (コードページ932にない文字を含むためUTF-8で出力: ") + ArgUtf8Files.join(QLatin1Char(',')) + QLatin1Char(')');
    Zu_GuidMsg(text, ArgStatusBar);
}

} // namespace

// While a generator runs the data grid and the copy buttons are hidden and the abort button is
// released and shown; the window holds back all other input and refuses to close, so that the
// window messages let through between rows can only paint or press the abort button.
class TFormMain::TGenerateRun : public QObject {
public:
    TGenerateRun(TFormMain &ArgForm, const QList<QWidget *> &ArgHidden, bool ArgHideAbort)
        : m_form(ArgForm), m_busy(&ArgForm), m_hideAbort(ArgHideAbort)
    {
        for (QWidget *widget : ArgHidden) {
            if (!widget->isHidden()) {
                widget->hide();
                m_hidden << widget;
            }
        }
        m_form.SpeedButtonAbort->SetDown(false);
        m_form.SpeedButtonAbort->show();
        m_form.installEventFilter(this);
    }

    ~TGenerateRun() override
    {
        m_form.removeEventFilter(this);
        for (const QPointer<QWidget> &widget : m_hidden) {
            if (widget)
                widget->show();
        }
        if (m_hideAbort)
            m_form.SpeedButtonAbort->hide();
    }

    // Shows the progress and lets pending window messages through; true once the abort button is down.
    bool abortPressed(qint64 ArgDone, const QString &ArgTotal)
    {
        m_form.LabelGenProgress->setText(QString::number(ArgDone) + QLatin1Char('/') + ArgTotal);
        QCoreApplication::processEvents();
        return m_form.SpeedButtonAbort->Down();
    }

protected:
    bool eventFilter(QObject *ArgWatched, QEvent *ArgEvent) override
    {
        if (ArgWatched == &m_form && ArgEvent->type() == QEvent::Close) {
            ArgEvent->ignore();
            return true;
        }
        return false;
    }

private:
    TFormMain &m_form;
    TBusy m_busy;
    bool m_hideAbort;
    QList<QPointer<QWidget>> m_hidden;
};

void TFormMain::BitBtnMkSqlClick(QWidget *Sender)
{
    const RowScript script = Sender == BitBtnMkUpdateSql ? RowScript::Update
                             : Sender == BitBtnMkcsv     ? RowScript::Text
                                                         : RowScript::Insert;
    const QString what = script == RowScript::Update ? QStringLiteral("Update文作成")
                         : script == RowScript::Text ? QStringLiteral("txt作成")
                                                     : QStringLiteral("Insert文作成");
    bool integral = false;
    int key = EditPrimKey->text().trimmed().toInt(&integral);
    if (!integral)
        key = 0;
    Zu_ErrMsg(QString(), StatusBar1, 0);
    DbDataset *dataset = currentDataset(ComBound, StatusBar1);
    if (!dataset)
        return;
    const QString file = script == RowScript::Text
        ? chooseFile(*this, QStringLiteral("CSV (*.CSV *.csv);;ALL (*.*)"), QStringLiteral("*.csv"))
        : chooseFile(*this, CnsSqlFilter, CnsSqlInitial);
    if (file.isEmpty())
        return;
    const TZuReplaceReadOnly replace(this, file);
    if (!replace.Granted())
        return;
    TGenerateRun run(*this, {DBGrid1, BitBtnCopy, BitBtnExcelCopy}, false);
    // A row being edited is written first: the script reads the rows as the database has them.
    if ((dataset->state() == DbDataset::dsEdit || dataset->state() == DbDataset::dsInsert) && !DataSource1->post())
        return;
    try {
        const std::unique_ptr<DbCursor> cursor = dataset->openReader();
        const QList<DbColumnInfo> &cursorColumns = cursor->columns();
        const int count = dataset->fieldCount();
        if (cursorColumns.size() != count)
            throw DbError(DbError::Ado, QStringLiteral("*E:開いた後で列が変わりました。開き直して下さい"));
        if (script == RowScript::Update && (key < 0 || key >= count)) {
            QMessageBox::critical(this, QString(), QStringLiteral("*E:主KEY列の番号が列の範囲外です(%1)").arg(key));
            return;
        }
        // A table's statements name the selector's table; a query result's name its one base
        // table and the columns' names there, and cannot be written without them.
        const bool fromTable = dataset == ADOTable1.get();
        RowScriptOptions options;
        options.Script = script;
        options.Kind = RowDbKindOf(DMInput->ADOConnection1.kind());
        options.Table = fromTable ? RowTableSql(KComboBoxTblNames->Text().section(QLatin1Char(','), 0, 0), options.Kind)
                                  : cursor->baseTable();
        if (script != RowScript::Text && options.Table.isEmpty()) {
            Zu_ErrMsg(QStringLiteral("*E:Queryの結果が1つの表の行ではないため、") + what + QStringLiteral("できません"), StatusBar1, 0);
            return;
        }
        // Statements name the columns; after "列名変更(&R)" the labels are only comments.
        for (int i = 0; i < count; ++i) {
            options.Names << (fromTable ? dataset->field(i).fieldName() : cursorColumns[i].baseColumn);
            if (script != RowScript::Text && options.Names.last().isEmpty()) {
                Zu_ErrMsg(QStringLiteral("*E:列「") + dataset->field(i).fieldName() + QStringLiteral("」は表の列ではないため、") + what
                              + QStringLiteral("できません"),
                          StatusBar1, 0);
                return;
            }
            options.Columns << RowColumnSql(options.Names.last(), options.Kind);
            options.Labels << dataset->field(i).displayLabel();
        }
        options.SkipNull = CheckBoxNull->isChecked();
        options.Key = key;
        options.File = file;
        const QString total = knownTotal(*dataset);
        const RowWriteResult result
            = RowWriteScript(*cursor, options, [&](qint64 ArgRows) { return !run.abortPressed(ArgRows, total); });
        if (result.ReadAll)
            ADOQuery1->close();
        if (!result.FailedFile.isEmpty()) {
            reportWriteError(LabelGenProgress, StatusBar1, result);
            return;
        }
        LabelGenProgress->setText(QString::number(result.Rows) + QLatin1Char('/')
                                  + (result.Aborted ? total : QString::number(result.Rows)));
        reportDone(StatusBar1,
                   what + (result.Aborted ? QStringLiteral(" 中止 ") : QStringLiteral(" 完了 ")) + QString::number(result.Rows)
                       + QStringLiteral("件"),
                   result.Utf8Files);
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
}

void TFormMain::SpeedButton3Click()
{
    const QString file = chooseFile(*this, CnsSqlFilter, CnsSqlInitial);
    if (file.isEmpty())
        return;
    const TZuReplaceReadOnly replace(this, file);
    if (!replace.Granted())
        return;
    Zu_ErrMsg(QString(), StatusBar1, 0);
    const QString connect = ChosenConnectString().toUpper();
    const int at = connect.indexOf(QStringLiteral("USER ID="));
    QString owner;
    if (at >= 0) {
        // The user comes from outside the statement: quoted, so it can only be compared.
        const QString user = connect.mid(at + 8).section(QLatin1Char(';'), 0, 0).simplified().remove(QLatin1Char(' '));
        owner = QStringLiteral(" AND ( OWNER = ") + Zu_AddSQ(user) + QStringLiteral(" )");
    } else {
        owner = QStringLiteral(" AND ( OWNER NOT IN( 'CTXSYS', 'DBSNMP', 'DMSYS', 'EXFSYS' , 'MDSYS', 'OLAPSYS', "
                               "'ORDPLUGINS', 'ORDSYS', 'OUTLN' , 'PUBLIC', 'SI_INFORMTN_SCHEMA', 'SYS', 'SYSMAN' , "
                               "'SYSTEM', 'WKSYS', 'WK_TEST', 'WMSYS', 'XDB' ) )");
    }
    const QString sql = QStringLiteral("SELECT OWNER,OBJECT_NAME,OBJECT_TYPE FROM SYS.ALL_OBJECTS WHERE ( OBJECT_TYPE <> 'INDEX' )")
        + owner + QStringLiteral(" AND ( OBJECT_NAME NOT LIKE 'ALL_%' )") + QStringLiteral(" AND ( OBJECT_NAME NOT LIKE 'BIN%' )")
        + QStringLiteral(" AND ( OBJECT_NAME NOT LIKE 'CTXL_%' )") + QStringLiteral(" AND ( OBJECT_NAME NOT LIKE 'DBA_%' )")
        + QStringLiteral(" ORDER BY OBJECT_TYPE,OBJECT_NAME");
    static const QHash<QString, QString> drops = {
        {QStringLiteral("INDEX"), QStringLiteral("DROP INDEX %1 CASCADE CONSTRAINTS;")},
        {QStringLiteral("PROCEDURE"), QStringLiteral("DROP PROCEDURE %1;")},
        {QStringLiteral("SEQUENCE"), QStringLiteral("DROP SEQUENCE %1;")},
        {QStringLiteral("TABLE"), QStringLiteral("DROP TABLE %1 CASCADE CONSTRAINTS;")},
        {QStringLiteral("TRIGGER"), QStringLiteral("DROP TRIGGER %1;")},
        {QStringLiteral("VIEW"), QStringLiteral("DROP VIEW %1;")},
    };
    BindGrid(nullptr);
    std::string lines;
    try {
        ADOQuery1->setConnection(&DMInput->ADOConnection1);
        ADOQuery1->setSql(sql);
        ADOQuery1->open();
        for (; !ADOQuery1->eof(); ADOQuery1->next()) {
            const QString name = ADOQuery1->fieldByName(QStringLiteral("OWNER")).asString() + QLatin1Char('.')
                + ADOQuery1->fieldByName(QStringLiteral("OBJECT_NAME")).asString();
            if (name.startsWith(QLatin1String("EVT_")) || name.startsWith(QLatin1String("SMP_")))
                continue;
            const QString drop = drops.value(ADOQuery1->fieldByName(QStringLiteral("OBJECT_TYPE")).asString());
            if (!drop.isEmpty())
                lines += drop.arg(name).toStdString() + "\r\n";
        }
        ADOQuery1->close();
    } catch (const DbError &e) {
        ADOQuery1->close();
        QMessageBox::critical(this, QString(), e.message());
        return;
    }
    RowWriteResult result;
    if (RowSavePart(file, lines, result))
        reportDone(StatusBar1, QStringLiteral("削除SQL作成 完了"), result.Utf8Files);
    else
        reportWriteError(LabelGenProgress, StatusBar1, result);
}

void TFormMain::BitBtnCopyClick()
{
    Zu_ErrMsg(QString(), StatusBar1, 0);
    DbDataset *dataset = currentDataset(ComBound, StatusBar1);
    if (!dataset)
        return;
    TGenerateRun run(*this, {DBGrid1, EditGrid1, BitBtnCopy, BitBtnExcelCopy}, true);
    const int count = dataset->fieldCount();
    const QString tab = QStringLiteral("\t"), crlf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < count; ++i)
        text += Zu_AddDQ(dataset->field(i).displayLabel()) + tab;
    text += crlf;
    if (count > 0 && !commentOf(*EditGrid1, *dataset, 0).value_or(QString()).isEmpty()) {
        for (int i = 0; i < count; ++i) {
            if (const std::optional<QString> comment = commentOf(*EditGrid1, *dataset, i))
                text += Zu_AddDQ(*comment) + tab;
        }
        text += crlf;
    }
    qint64 done = 0;
    try {
        const QString total = knownTotal(*dataset);
        std::string hold;
        for (; done < CnsClipRows && !dataset->eof(); ++done) {
            if (done % CnsEventRows == 0 && run.abortPressed(done, total))
                break;
            for (int i = 0; i < count; ++i)
                text += Zu_AddDQ(RowFieldText(*dataset, i, hold)) + tab;
            text += crlf;
            dataset->next();
        }
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
    QApplication::clipboard()->setText(text);
    Zu_GuidMsg(QStringLiteral("Clip Copy 完了 ") + QString::number(done) + QStringLiteral("件"), StatusBar1);
}

void TFormMain::BitBtnExcelCopyClick()
{
    Zu_ErrMsg(QString(), StatusBar1, 0);
    DbDataset *dataset = currentDataset(ComBound, StatusBar1);
    if (!dataset)
        return;
    SpeedButtonAbort->SetDown(false);
    const QString file = chooseFile(*this, QStringLiteral("EXCEL (*.xlsx)"), QStringLiteral("*.xlsx"));
    // The workbook replaces an old file only once it is written whole, so the old one is kept.
    if (file.isEmpty())
        return;
    const TZuReplaceReadOnly replace(this, Zue_XlsxFileName(file));
    if (!replace.Granted())
        return;
    TGenerateRun run(*this, {DBGrid1, BitBtnCopy, BitBtnExcelCopy}, true);
    RowWorkbookOptions options;
    options.File = file;
    options.TableText = KComboBoxTblNames->Text();
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        options.Labels << dataset->field(i).displayLabel();
        options.Comments << commentOf(*EditGrid1, *dataset, i);
    }
    const QString total = knownTotal(*dataset);
    const RowWorkbookResult result
        = RowWriteWorkbook(*dataset, options, [&](qint64 ArgRow) { return !run.abortPressed(ArgRow, total); });
    if (!result.ReadError.isEmpty())
        QMessageBox::critical(this, QString(), result.ReadError);
    if (result.SaveError.isEmpty())
        Zu_GuidMsg(QStringLiteral("Excel Copy 完了 ") + QFileInfo(file).fileName(), StatusBar1);
    else
        Zu_ErrMsg(result.SaveError, StatusBar1, 0);
}
