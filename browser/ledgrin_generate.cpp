// Statements, text and workbooks from the rows of the open table or query: INSERT and UPDATE
// scripts, comma-separated text, the Oracle drop script, the clipboard copy and the workbook copy.
#include "browser/datagridmodel.h"
#include "browser/dbgrid.h"
#include "browser/ledgrin.h"
#include "browser/rowrender.h"
#include "common/zu_com09.h"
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

// Rows per script file; the first file also takes the row that passes the limit.
constexpr qint64 CnsPartRows = 10000;
// Window messages are let through every this many rows (a few milliseconds of work): often enough
// for painting and the abort button, seldom enough to cost nothing beside the rendering.
constexpr qint64 CnsEventRows = 1024;
// "Clip Copy(&P)" copies at most this many rows.
constexpr qint64 CnsClipRows = 20000;

const QString CnsSqlFilter = QStringLiteral("SQL (*.SQL *.sql);;ALL (*.*)");
const QString CnsSqlInitial = QStringLiteral("*.sql");

// While a generator runs the data grid and the copy buttons are hidden and the abort button is
// released and shown; the window holds back all other input and refuses to close, so that the
// window messages let through between rows can only paint or press the abort button.
class GenerateRun : public QObject {
public:
    GenerateRun(TFormMain &ArgForm, const QList<QWidget *> &ArgHidden, bool ArgHideAbort)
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

    ~GenerateRun() override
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
    TFormMain::TBusy m_busy;
    bool m_hideAbort;
    QList<QPointer<QWidget>> m_hidden;
};

// The data set's rows read again from the start, one chunk at a time: a script of any length is
// written within the memory of one chunk, and the rows the grid holds stay as they are.
class RowStream {
public:
    explicit RowStream(DbDataset &ArgDataset) : m_cursor(ArgDataset.openReader())
    {
        m_store.reset(static_cast<int>(m_cursor->columns().size()));
    }

    const QList<DbColumnInfo> &columns() const { return m_cursor->columns(); }
    // The one table whose rows these are, as a statement names it; empty when there is none.
    QString baseTable() const { return m_cursor->baseTable(); }

    // Moves to the next row; false at the end.
    bool next()
    {
        if (++m_row < m_store.rowCount())
            return true;
        m_store.reset(m_store.columnCount());
        m_row = 0;
        while (m_more && m_store.rowCount() == 0)
            m_more = m_cursor->fetch(m_store, DbDataset::ChunkRows);
        return m_store.rowCount() > 0;
    }

    DbCell cell(int ArgColumn) const { return m_store.cell(m_row, ArgColumn); }

private:
    std::unique_ptr<DbCursor> m_cursor;
    DbRowStore m_store;
    qint64 m_row = -1;
    bool m_more = true;
};

// The generators work on what the grid shows.
DbDataset *currentDataset(TFormMain &ArgForm)
{
    DbDataset *dataset = ArgForm.BoundDataset();
    if (dataset && dataset->active())
        return dataset;
    Zu_ErrMsg(QStringLiteral("*E:表またはQueryの結果が開かれていません"), ArgForm.StatusBar1, 0);
    return nullptr;
}

// A field's text as the copies take it: its edit text, keeping the fractional seconds, time zone
// or era that the shown form of a date or time cuts.
QString copyText(DbDataset &ArgDataset, int ArgField, std::string &ArgHold)
{
    const std::string_view text = RowEditText(ArgDataset.field(ArgField).dataType(), ArgDataset.currentCell(ArgField), ArgHold);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
std::optional<QString> commentOf(const TFormMain &ArgForm, DbDataset &ArgDataset, int ArgField)
{
    const int column = ArgField + 1;
    if (column >= ArgForm.EditGrid1->ColCount()
        || ArgForm.EditGrid1->Cells(column, TFormMain::CnsGyoFID) != ArgDataset.field(ArgField).displayLabel())
        return std::nullopt;
    return ArgForm.EditGrid1->Cells(column, TFormMain::CnsGyoComm);
}

// A part written in full, or the run stops: the error line names the file and the reason. A
// part that code page 932 cannot hold is written as UTF-8 and added to ArgUtf8Files.
bool saveText(TFormMain &ArgForm, const QString &ArgFile, std::string_view ArgText, QStringList &ArgUtf8Files)
{
    QString error;
    bool utf8 = false;
    if (!RowSaveText(ArgFile, ArgText, utf8, error)) {
        ArgForm.LabelGenProgress->clear();
        Zu_ErrMsg(QStringLiteral("*E:ファイルに書き込めません(") + ArgFile + QStringLiteral(") ") + error, ArgForm.StatusBar1, 0);
        return false;
    }
    if (utf8)
        ArgUtf8Files << QFileInfo(ArgFile).fileName();
    return true;
}

// The completion line; files holding characters that code page 932 lacks are named in it.
void reportDone(TFormMain &ArgForm, const QString &ArgWhat, const QStringList &ArgUtf8Files)
{
    QString text = ArgWhat;
    if (!ArgUtf8Files.isEmpty())
        text += QStringLiteral(" (コードページ932にない文字を含むためUTF-8で出力: ") + ArgUtf8Files.join(QLatin1Char(',')) + QLatin1Char(')');
    Zu_GuidMsg(text, ArgForm.StatusBar1);
}

} // namespace

void TFormMain::BitBtnMkSqlClick(QWidget *Sender)
{
    enum class Script { Insert, Update, Text };
    const Script script = Sender == BitBtnMkUpdateSql ? Script::Update
                          : Sender == BitBtnMkcsv     ? Script::Text
                                                      : Script::Insert;
    const QString what = script == Script::Update ? QStringLiteral("Update文作成")
                         : script == Script::Text ? QStringLiteral("txt作成")
                                                  : QStringLiteral("Insert文作成");
    bool integral = false;
    int key = EditPrimKey->text().trimmed().toInt(&integral);
    if (!integral)
        key = 0;
    Zu_ErrMsg(QString(), StatusBar1, 0);
    DbDataset *dataset = currentDataset(*this);
    if (!dataset)
        return;
    const QString file = script == Script::Text
        ? chooseFile(*this, QStringLiteral("CSV (*.CSV *.csv);;ALL (*.*)"), QStringLiteral("*.csv"))
        : chooseFile(*this, CnsSqlFilter, CnsSqlInitial);
    if (file.isEmpty())
        return;
    GenerateRun run(*this, {DBGrid1, BitBtnCopy, BitBtnExcelCopy}, false);
    // A row being edited is written first: the script reads the rows as the database has them.
    if ((dataset->state() == DbDataset::dsEdit || dataset->state() == DbDataset::dsInsert) && !DataSource1->post())
        return;
    try {
        RowStream rows(*dataset);
        const int count = dataset->fieldCount();
        if (rows.columns().size() != count)
            throw DbError(DbError::Ado, QStringLiteral("*E:開いた後で列が変わりました。開き直して下さい"));
        if (script == Script::Update && (key < 0 || key >= count)) {
            QMessageBox::critical(this, QString(), QStringLiteral("*E:主KEY列の番号が列の範囲外です(%1)").arg(key));
            return;
        }
        // A table's statements name the selector's table; a query result's name its one base
        // table and the columns' names there, and cannot be written without them.
        const bool fromTable = dataset == ADOTable1.get();
        const RowDbKind kind = RowDbKindOf(DMInput->ADOConnection1.kind());
        const QString table = fromTable ? RowTableSql(KComboBoxTblNames->Text().section(QLatin1Char(','), 0, 0), kind)
                                        : rows.baseTable();
        if (script != Script::Text && table.isEmpty()) {
            Zu_ErrMsg(QStringLiteral("*E:Queryの結果が1つの表の行ではないため、") + what + QStringLiteral("できません"), StatusBar1, 0);
            return;
        }
        // Statements name the columns; after "列名変更(&R)" the labels are only comments.
        QStringList names, columns, labels;
        std::vector<TFieldType> types;
        for (int i = 0; i < count; ++i) {
            names << (fromTable ? dataset->field(i).fieldName() : rows.columns()[i].baseColumn);
            if (script != Script::Text && names.last().isEmpty()) {
                Zu_ErrMsg(QStringLiteral("*E:列「") + dataset->field(i).fieldName() + QStringLiteral("」は表の列ではないため、") + what
                              + QStringLiteral("できません"),
                          StatusBar1, 0);
                return;
            }
            columns << RowColumnSql(names.last(), kind);
            labels << dataset->field(i).displayLabel();
            types.push_back(rows.columns()[i].type);
        }
        const QString total = knownTotal(*dataset);
        const RowInsertWriter inserts(table, columns, CheckBoxNull->isChecked());
        const RowUpdateWriter updates(table, names, script == Script::Update ? key : 0);
        // A part is built as UTF-8 lines in one buffer, kept from part to part.
        std::string lines;
        if (script == Script::Text)
            lines += RowQuotedJoin(labels, QStringLiteral(",")).toStdString() + "\r\n";
        RowLiterals values;
        std::string hold;
        QStringList utf8Files;
        qint64 done = 0;
        qint64 limit = CnsPartRows;
        bool aborted = false;
        for (;;) {
            aborted = done % CnsEventRows == 0 && run.abortPressed(done, total);
            if (aborted || !rows.next())
                break;
            values.Clear();
            for (int i = 0; i < count; ++i) {
                const DbCell cell = rows.cell(i);
                values.Append(types[i], RowEditText(types[i], cell, hold), cell.null, kind);
            }
            switch (script) {
            case Script::Insert: inserts.AppendLine(lines, values); break;
            case Script::Update: updates.AppendLine(lines, values); break;
            case Script::Text: values.AppendJoined(lines, ','); break;
            }
            lines += "\r\n";
            ++done;
            if (done > limit) {
                if (!saveText(*this, RowPartFileName(file, static_cast<int>(limit / CnsPartRows)), lines, utf8Files))
                    return;
                lines.clear();
                limit += CnsPartRows;
            }
        }
        ADOQuery1->close();
        if (!saveText(*this, RowPartFileName(file, static_cast<int>(limit / CnsPartRows)), lines, utf8Files))
            return;
        LabelGenProgress->setText(QString::number(done) + QLatin1Char('/') + (aborted ? total : QString::number(done)));
        reportDone(*this, what + (aborted ? QStringLiteral(" 中止 ") : QStringLiteral(" 完了 ")) + QString::number(done) + QStringLiteral("件"),
                   utf8Files);
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
}

void TFormMain::SpeedButton3Click()
{
    const QString file = chooseFile(*this, CnsSqlFilter, CnsSqlInitial);
    if (file.isEmpty())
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
    QStringList utf8Files;
    if (saveText(*this, file, lines, utf8Files))
        reportDone(*this, QStringLiteral("削除SQL作成 完了"), utf8Files);
}

void TFormMain::BitBtnCopyClick()
{
    Zu_ErrMsg(QString(), StatusBar1, 0);
    DbDataset *dataset = currentDataset(*this);
    if (!dataset)
        return;
    GenerateRun run(*this, {DBGrid1, EditGrid1, BitBtnCopy, BitBtnExcelCopy}, true);
    const int count = dataset->fieldCount();
    const QString tab = QStringLiteral("\t"), crlf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < count; ++i)
        text += Zu_AddDQ(dataset->field(i).displayLabel()) + tab;
    text += crlf;
    if (count > 0 && !commentOf(*this, *dataset, 0).value_or(QString()).isEmpty()) {
        for (int i = 0; i < count; ++i) {
            if (const std::optional<QString> comment = commentOf(*this, *dataset, i))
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
                text += Zu_AddDQ(copyText(*dataset, i, hold)) + tab;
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
    DbDataset *dataset = currentDataset(*this);
    if (!dataset)
        return;
    SpeedButtonAbort->SetDown(false);
    const QString file = chooseFile(*this, QStringLiteral("EXCEL (*.xlsx)"), QStringLiteral("*.xlsx"));
    // The workbook replaces an old file only once it is written whole, so the old one is kept.
    if (file.isEmpty())
        return;
    GenerateRun run(*this, {DBGrid1, BitBtnCopy, BitBtnExcelCopy}, true);
    const QString tableText = KComboBoxTblNames->Text();
    Zue_FileName = file;
    Zue_Open(this);
    Zue_BookCreate();
    Zue_ChangeOrMakeSheet(0, tableText);
    Zue_SetSetMargin(15, 5, 15, 15);
    Zue_SetCellsValue(0, 0, QStringLiteral("Ledgrin"));
    Zue_SetCellsValue(0, 2, QStringLiteral("テーブル内容 "));
    Zue_SetCellsValue(0, 4, tableText);
    const QString font = QStringLiteral("&\"ＭＳ ゴシック\"&8");
    Zue_SheetHeader(font, font, font);
    Zue_SheetFooter(font, font + QStringLiteral(" P.&P / &N"), font + QStringLiteral(" &A 印刷日：&D &T"));
    const int count = dataset->fieldCount();
    for (int i = 0; i < count; ++i)
        Zue_SetCellsValue(2, i, dataset->field(i).displayLabel());
    Zue_SetAlignment(2, 0, 2, count - 1, phCenter);
    bool comments = false;
    for (int i = 0; i < count; ++i) {
        if (const std::optional<QString> comment = commentOf(*this, *dataset, i)) {
            Zue_SetCellsValue(3, i, *comment);
            comments = comments || !comment->isEmpty();
        }
    }
    if (comments)
        Zue_SetAlignment(3, 0, 3, count - 1, phCenter);
    try {
        const QString total = knownTotal(*dataset);
        std::string hold;
        for (int row = comments ? 4 : 3; !dataset->eof(); ++row) {
            if (row % CnsEventRows == 0 && run.abortPressed(row, total))
                break;
            for (int i = 0; i < count; ++i) {
                const DbField &field = dataset->field(i);
                Zue_SetCellsValue(row, i, RowCellValue(field.dataType(), copyText(*dataset, i, hold), field.isNull()));
            }
            dataset->next();
        }
    } catch (const DbError &e) {
        QMessageBox::critical(this, QString(), e.message());
    }
    if (Zue_BookSave())
        Zu_GuidMsg(QStringLiteral("Excel Copy 完了 ") + QFileInfo(file).fileName(), StatusBar1);
    else
        Zu_ErrMsg(Zue_LastError(), StatusBar1, 0);
    Zue_Close();
}
