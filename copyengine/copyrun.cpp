#include "copyengine/copyrun.h"

#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "dbaccess/db_backend.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_sqlname.h"
#include "dbaccess/db_types.h"

#include <QElapsedTimer>
#include <array>
#include <utility>

namespace {

const QString CnsCountFailed = QStringLiteral("*E:入力ファイル件数確認で原因不明のエラーが発生しました。");
const QString CnsTruncateFailed = QStringLiteral("*E:出力ファイル消去で原因不明のエラーが発生しました。");
const QString CnsWriteFailed = QStringLiteral("*E:データ書込で原因不明のエラー発生。");
const QString CnsCopyCountFailed = QStringLiteral("*E:コピー件数確認で原因不明のエラー発生。");
const QString CnsInsertFailed = QStringLiteral("*E:挿入SQL作成で原因不明のエラー発生。");
const QString CnsReadFailed = QStringLiteral("*E:元データ読込で原因不明のエラー発生。");
const QString CnsNotWritten = QStringLiteral("*E:データ書込できません");

// Rows read from the source and written to the destination at a time.
constexpr qint64 CnsBatchRows = 5000;
// The least time between two progress reports.
constexpr qint64 CnsProgressMs = 200;

// One destination column of the copy and where its value comes from.
struct TCopyValue {
    int Field = -1;        // the source column in the select list; -1: the fixed value
    QByteArray Fixed;      // UTF-8
    TFieldType Type = ftUnknown;
    QString Conv;          // conversion letters
};

// The statement parts that the mapping gives.
struct TCopyPlan {
    QStringList SelectList;
    QStringList InsertList;
    QStringList ValuesList; // ":AA1", ... for the statement shown on a failure
    QStringList SortList;
    QList<TCopyValue> Values;
};

TCopyPlan planCopy(const TCopyJob &ArgJob, bool ArgSetBased)
{
    const DbNameCase sourceCase = DbNameCaseOf(ArgJob.Source->kind());
    const DbNameCase destCase = DbNameCaseOf(ArgJob.Dest->kind());
    TCopyPlan plan;
    for (int i = 0; i < ArgJob.Mapping.size(); ++i) {
        const TCopyMapRow &row = ArgJob.Mapping[i];
        const QString &source = row[CnsMapSource];
        const QString &value = row[CnsMapValue];
        if (row[CnsMapDest].isEmpty() || (source.isEmpty() && value.isEmpty()))
            continue;
        const QString sourceSql = source.isEmpty() ? QString() : DbSqlName(source, sourceCase);
        const QString destSql = DbSqlName(row[CnsMapDest], destCase);
        TCopyValue copyValue;
        copyValue.Type = DbTypeFromName(row[CnsMapType], -1, -1, -1).type;
        copyValue.Conv = row[CnsMapConv];
        if (ArgSetBased) {
            plan.SelectList << (source.isEmpty() ? Zu_AddSQ(value) + QLatin1Char(' ') + destSql : sourceSql);
        } else if (source.isEmpty()) {
            // Fixed values are not read from the source.
            copyValue.Fixed = value.toUtf8();
        } else {
            if (!plan.SelectList.contains(sourceSql))
                plan.SelectList << sourceSql;
            copyValue.Field = static_cast<int>(plan.SelectList.indexOf(sourceSql));
        }
        plan.InsertList << destSql;
        // Named after the mapping grid's row (its data rows start at 1).
        plan.ValuesList << QStringLiteral(":AA%1").arg(i + 1);
        plan.Values << copyValue;
        if (!row[CnsMapSort].isEmpty() && !source.isEmpty())
            plan.SortList << sourceSql;
    }
    return plan;
}

// The one row's "KENSU" of a count; 0 when it is no number.
qint64 countRows(DbConnection &ArgConnect, const QString &ArgSql)
{
    const std::unique_ptr<DbCursor> cursor = ArgConnect.backend().open(ArgSql, {}, 1);
    DbRowStore store;
    store.reset(static_cast<int>(cursor->columns().size()));
    cursor->fetch(store, 1);
    if (store.rowCount() == 0 || store.columnCount() == 0)
        return 0;
    const DbCell cell = store.cell(0, 0);
    return cell.null ? 0 : QByteArray(cell.data, cell.size).trimmed().toLongLong();
}

// Empties the destination table; SQLite has no TRUNCATE.
void emptyTable(DbConnection &ArgConnect, const QString &ArgTable)
{
    ArgConnect.backend().execute(
        (ArgConnect.kind() == DbKind::Sqlite ? QStringLiteral("DELETE FROM ") : QStringLiteral("TRUNCATE TABLE ")) + ArgTable,
        {});
}

// The conversion letters applied to a text: "HS" full-width blanks to two blanks, "A" every blank
// out, "F" leading and "L" trailing blanks out.
QByteArray convertText(const QByteArray &ArgText, const QString &ArgConv)
{
    QString text = QString::fromUtf8(ArgText);
    if (ArgConv.contains(QLatin1String("HS")))
        text.replace(QChar(0x3000), QLatin1String("  "));
    if (ArgConv.contains(QLatin1Char('A')))
        text = Zu_CutSpaceAll(text);
    if (ArgConv.contains(QLatin1Char('F')))
        text = Zu_CutSpaceFirst(text);
    if (ArgConv.contains(QLatin1Char('L')))
        text = Zu_CutSpaceLast(text);
    return text.toUtf8();
}

// A row's values one per line, as the debug line shows them: binary in hex, null as an empty line.
QString valuesText(const std::vector<DbValue> &ArgRow)
{
    QStringList lines;
    for (const DbValue &value : ArgRow) {
        lines << (value.null                     ? QString()
                  : DbIsBinaryType(value.type) ? QStringLiteral("\\x") + QString::fromLatin1(value.text.toHex())
                                               : QString::fromUtf8(value.text));
    }
    return lines.join(QLatin1Char('\n'));
}

// Rows read from the source and the values made of them, which point into the store.
struct TCopyBatch {
    DbRowStore Store;
    std::vector<DbValue> Values;
    bool SendFailed = false;
};

class TCopyRun {
public:
    TCopyRun(const TCopyJob &ArgJob, const TCopyHooks &ArgHooks) : m_job(ArgJob), m_hooks(ArgHooks)
    {
        m_clock.start();
    }

    TCopyResult run()
    {
        m_result.Total = -1;
        if (!m_job.Source || !m_job.Dest || m_job.SourceTable.isEmpty() || m_job.DestTable.isEmpty())
            return m_result;
        for (const QChar c : m_job.Condition) {
            if (c.unicode() > 32) {
                m_condition = QLatin1Char(' ') + m_job.Condition;
                break;
            }
        }
        m_destName = DbSqlName(m_job.DestTable, DbNameCaseOf(m_job.Dest->kind()));
        if (!countSource())
            return m_result;
        if (m_result.Total <= 0) { // nothing to copy: the destination stays as it is
            m_result.Total = 0;
            return m_result;
        }
        // The window sets its progress bar by the total at once.
        if (m_hooks.Progress) {
            m_hooks.Progress(m_result);
            m_lastProgress = m_clock.elapsed();
        }
        const bool setBased = m_job.SourceConnect == m_job.DestConnect && !m_job.ForceRowByRow;
        m_plan = planCopy(m_job, setBased);
        m_order = m_plan.SortList.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_plan.SortList.join(QLatin1Char(','));
        if (m_plan.InsertList.isEmpty() || m_plan.SelectList.isEmpty()) {
            if (m_job.Truncate && !truncate())
                return m_result;
        } else if (setBased) {
            if (!copySetBased())
                return m_result;
        } else if (!copyRowByRow()) {
            return m_result;
        }
        m_result.Ended = true;
        return m_result;
    }

private:
    bool fail(const QString &ArgText, const DbError &ArgError)
    {
        m_result.Failure = ArgText;
        m_result.Detail = ArgError.message();
        return false;
    }

    // A name that fails bare is tried once more as the quoting rule writes it, and stays so.
    bool countSource()
    {
        QString name = m_job.SourceTable;
        for (int attempt = 0;; ++attempt) {
            try {
                m_result.Total = countRows(*m_job.Source, QStringLiteral("SELECT COUNT(*) AS KENSU FROM ") + name + m_condition);
                m_sourceName = name;
                return true;
            } catch (const DbError &error) {
                if (attempt > 0)
                    return fail(CnsCountFailed, error);
                name = DbSqlName(m_job.SourceTable, DbNameCaseOf(m_job.Source->kind()));
            }
        }
    }

    bool truncate()
    {
        try {
            emptyTable(*m_job.Dest, m_destName);
            return true;
        } catch (const DbError &error) {
            return fail(CnsTruncateFailed, error);
        }
    }

    // One statement on the destination. The emptying goes with it in one transaction, so a failing
    // INSERT leaves the destination as it was.
    bool copySetBased()
    {
        const QString sql = QStringLiteral("INSERT INTO ") + m_destName + QStringLiteral(" ( ")
            + m_plan.InsertList.join(QLatin1Char(',')) + QStringLiteral(" ) SELECT ") + m_plan.SelectList.join(QLatin1Char(','))
            + QStringLiteral(" FROM ") + m_sourceName + m_condition + m_order;
        if (m_job.Debug)
            m_result.DebugLines << sql;
        DbBackend *dest = nullptr;
        try {
            dest = &m_job.Dest->backend();
            if (m_job.Truncate) {
                dest->begin();
                emptyTable(*m_job.Dest, m_destName);
            }
        } catch (const DbError &error) {
            if (dest && m_job.Truncate)
                dest->rollback();
            return fail(CnsTruncateFailed, error);
        }
        try {
            dest->execute(sql, {});
            if (m_job.Truncate)
                dest->commit();
        } catch (const DbError &error) {
            if (m_job.Truncate)
                dest->rollback();
            return fail(CnsWriteFailed, error);
        }
        try {
            m_result.Copied = countRows(*m_job.Dest, QStringLiteral("SELECT COUNT(*) AS KENSU FROM ") + m_destName);
        } catch (const DbError &error) {
            return fail(CnsCopyCountFailed, error);
        }
        return true;
    }

    // The INSERT is made ready and the source opened before the destination is emptied, so a
    // failing start leaves it as it was. Rows then go in batches.
    bool copyRowByRow()
    {
        std::unique_ptr<DbBulkInsert> writer;
        try {
            writer = m_job.Dest->backend().bulkInsert(m_destName, m_plan.InsertList);
        } catch (const DbError &error) {
            m_result.DebugSql = QStringLiteral("INSERT INTO ") + m_destName + QStringLiteral(" (")
                + m_plan.InsertList.join(QLatin1Char(',')) + QStringLiteral(" ) VALUES ( ")
                + m_plan.ValuesList.join(QLatin1Char(',')) + QStringLiteral(" )");
            return fail(CnsInsertFailed, error);
        }
        const QString select = QStringLiteral("SELECT ") + m_plan.SelectList.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
            + m_sourceName + m_condition + m_order;
        std::unique_ptr<DbCursor> cursor;
        try {
            cursor = m_job.Source->backend().open(select, {}, 0);
        } catch (const DbError &error) {
            m_result.DebugSql = select;
            return fail(CnsReadFailed, error);
        }
        if (m_job.Truncate && !truncate())
            return false;
        m_writer = writer.get();
        m_binary.assign(static_cast<std::size_t>(cursor->columns().size()), false);
        for (int i = 0; i < cursor->columns().size(); ++i)
            m_binary[static_cast<std::size_t>(i)] = DbIsBinaryType(cursor->columns()[i].type);
        // The destination writes one batch while the next is read, unless both sides are one
        // connection, which takes one statement at a time.
        const bool overlap = m_job.Source != m_job.Dest;
        std::array<TCopyBatch, 2> batches;
        TCopyBatch *sent = nullptr;
        for (std::size_t next = 0; !m_stop && !aborted(); next ^= 1) {
            TCopyBatch &batch = batches[next];
            const bool more = readBatch(*cursor, batch);
            if (sent)
                finishBatch(*std::exchange(sent, nullptr));
            if (m_stop || batch.Values.empty())
                break;
            sendBatch(batch);
            if (overlap)
                sent = &batch;
            else
                finishBatch(batch);
            if (!more)
                break;
        }
        if (sent)
            finishBatch(*sent);
        m_writer = nullptr;
        return true;
    }

    // The next rows of the source and the values made of them; false once the source has no more.
    bool readBatch(DbCursor &ArgCursor, TCopyBatch &ArgBatch)
    {
        ArgBatch.Store.reset(static_cast<int>(ArgCursor.columns().size()));
        ArgBatch.Values.clear();
        bool more = false;
        try {
            more = ArgCursor.fetch(ArgBatch.Store, CnsBatchRows);
        } catch (const DbError &error) { // no values: the loop ends once the batch before is written
            fail(CnsReadFailed, error);
            return false;
        }
        const DbBackend &source = m_job.Source->backend();
        for (qint64 r = 0; r < ArgBatch.Store.rowCount(); ++r) {
            for (const TCopyValue &spec : m_plan.Values) {
                DbValue value;
                value.type = spec.Type;
                value.null = false;
                const bool binary = spec.Field >= 0 && m_binary[static_cast<std::size_t>(spec.Field)];
                if (spec.Field < 0) {
                    value.text = spec.Fixed;
                } else if (const DbCell cell = ArgBatch.Store.cell(r, spec.Field); cell.null) {
                    value.null = true;
                } else if (binary) {
                    value.type = ftBlob;
                    value.text = source.binaryBytes(cell);
                } else {
                    // The batch's store keeps the bytes until the batch is written.
                    value.text = QByteArray::fromRawData(cell.data, cell.size);
                }
                if (!value.null && !binary && !spec.Conv.isEmpty())
                    value.text = convertText(value.text, spec.Conv);
                ArgBatch.Values.push_back(std::move(value));
            }
        }
        return more;
    }

    void sendBatch(TCopyBatch &ArgBatch)
    {
        try {
            m_writer->send(ArgBatch.Values);
            ArgBatch.SendFailed = false;
        } catch (const DbError &) {
            ArgBatch.SendFailed = true;
        }
    }

    // The answer to a batch sent; one that failed is written again in parts.
    void finishBatch(const TCopyBatch &ArgBatch)
    {
        const qint64 rows = static_cast<qint64>(ArgBatch.Values.size() / m_plan.Values.size());
        if (!ArgBatch.SendFailed) {
            try {
                written(rows, m_writer->finish());
                return;
            } catch (const DbError &) {
            }
        }
        redo(ArgBatch.Values, 0, rows);
    }

    // Rows ArgFirst.. of a batch that failed as a whole: each half is tried whole, a failing half split
    // again, down to the single rows that fail. So exactly those count, and the rows go in in order.
    void redo(const std::vector<DbValue> &ArgValues, qint64 ArgFirst, qint64 ArgCount)
    {
        const std::size_t columns = static_cast<std::size_t>(m_plan.Values.size());
        const qint64 half = ArgCount / 2;
        for (const auto &[first, count] : {std::pair{ArgFirst, half}, std::pair{ArgFirst + half, ArgCount - half}}) {
            if (count == 0)
                continue;
            if (m_stop || aborted())
                return;
            const auto from = ArgValues.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(first) * columns);
            const std::vector<DbValue> part(from, from + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * columns));
            try {
                written(count, m_writer->write(part));
            } catch (const DbError &error) {
                if (count > 1)
                    redo(ArgValues, first, count);
                else
                    rowFailed(part, error);
            }
        }
    }

    // Rows that went in; those the database took without writing them are errors, or end the copy.
    void written(qint64 ArgRows, qint64 ArgWritten)
    {
        m_result.Copied += ArgRows;
        if (ArgWritten >= 0 && ArgWritten < ArgRows) {
            if (m_job.IgnoreErrors) {
                m_result.Errors += ArgRows - ArgWritten;
            } else {
                m_result.Failure = CnsNotWritten;
                m_stop = true;
            }
        }
        progress();
    }

    // A row the database refused: counted with "エラー無視", else the end of the copy.
    void rowFailed(const std::vector<DbValue> &ArgRow, const DbError &ArgError)
    {
        m_result.DebugSql = valuesText(ArgRow);
        if (m_job.Debug)
            m_result.DebugLines << m_result.DebugSql;
        if (!m_job.IgnoreErrors) {
            fail(CnsWriteFailed, ArgError);
            m_stop = true;
            return;
        }
        ++m_result.Errors;
        ++m_result.Copied;
        progress();
    }

    bool aborted()
    {
        if (!m_hooks.Abort || !m_hooks.Abort())
            return false;
        m_result.Aborted = true;
        m_stop = true;
        return true;
    }

    void progress()
    {
        if (!m_hooks.Progress || m_clock.elapsed() - m_lastProgress < CnsProgressMs)
            return;
        m_lastProgress = m_clock.elapsed();
        m_hooks.Progress(m_result);
    }

    const TCopyJob &m_job;
    const TCopyHooks &m_hooks;
    TCopyResult m_result;
    TCopyPlan m_plan;
    QString m_condition;
    QString m_sourceName;
    QString m_destName;
    QString m_order;
    DbBulkInsert *m_writer = nullptr;
    std::vector<bool> m_binary; // per source column: binary
    bool m_stop = false;
    QElapsedTimer m_clock;
    qint64 m_lastProgress = 0;
};

} // namespace

QString CopyCountLine(const TCopyResult &ArgResult)
{
    return QStringLiteral("コピー件数 %1/%2 うち%3件でエラー発生しています")
        .arg(ArgResult.Copied)
        .arg(ArgResult.Total)
        .arg(ArgResult.Errors);
}

TCopyResult RunCopy(const TCopyJob &ArgJob, const TCopyHooks &ArgHooks)
{
    const TCopyResult result = TCopyRun(ArgJob, ArgHooks).run();
    if (ArgHooks.Progress)
        ArgHooks.Progress(result);
    return result;
}
