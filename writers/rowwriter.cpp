#include "writers/rowwriter.h"
#include "dbaccess/db_dataset.h"

#include <QFileInfo>

namespace {

// The progress is reported every this many rows (a few milliseconds of work): often enough for
// painting and the abort button, seldom enough to cost nothing beside the rendering.
constexpr qint64 CnsEventRows = 1024;

// The cursor's rows one at a time, read one chunk at a time: a script of any length is written
// within the memory of one chunk.
class RowStream {
public:
    explicit RowStream(DbCursor &ArgCursor) : m_cursor(ArgCursor)
    {
        m_store.reset(static_cast<int>(m_cursor.columns().size()));
    }

    // Moves to the next row; false at the end.
    bool next()
    {
        if (++m_row < m_store.rowCount())
            return true;
        m_store.reset(m_store.columnCount());
        m_row = 0;
        while (m_more && m_store.rowCount() == 0)
            m_more = m_cursor.fetch(m_store, DbDataset::ChunkRows);
        return m_store.rowCount() > 0;
    }

    DbCell cell(int ArgColumn) const { return m_store.cell(m_row, ArgColumn); }

private:
    DbCursor &m_cursor;
    DbRowStore m_store;
    qint64 m_row = -1;
    bool m_more = true;
};

} // namespace

bool RowSavePart(const QString &ArgFile, std::string_view ArgText, RowWriteResult &ArgResult)
{
    bool utf8 = false;
    if (!RowSaveText(ArgFile, ArgText, utf8, ArgResult.Error)) {
        ArgResult.FailedFile = ArgFile;
        return false;
    }
    if (utf8)
        ArgResult.Utf8Files << QFileInfo(ArgFile).fileName();
    return true;
}

RowWriteResult RowWriteScript(DbCursor &ArgCursor, const RowScriptOptions &ArgOptions, const RowProgress &ArgProgress)
{
    RowWriteResult result;
    RowStream rows(ArgCursor);
    std::vector<TFieldType> types;
    for (const DbColumnInfo &column : ArgCursor.columns())
        types.push_back(column.type);
    const int count = static_cast<int>(types.size());
    const RowInsertWriter inserts(ArgOptions.Table, ArgOptions.Columns, ArgOptions.SkipNull);
    const RowUpdateWriter updates(ArgOptions.Table, ArgOptions.Names, ArgOptions.Script == RowScript::Update ? ArgOptions.Key : 0);
    // A part is built as UTF-8 lines in one buffer, kept from part to part.
    std::string lines;
    if (ArgOptions.Script == RowScript::Text)
        lines += RowQuotedJoin(ArgOptions.Labels, QStringLiteral(",")).toStdString() + "\r\n";
    RowLiterals values;
    std::string hold;
    qint64 limit = ArgOptions.PartRows;
    for (;;) {
        result.Aborted = result.Rows % CnsEventRows == 0 && !ArgProgress(result.Rows);
        if (result.Aborted || !rows.next())
            break;
        values.Clear();
        for (int i = 0; i < count; ++i) {
            const DbCell cell = rows.cell(i);
            values.Append(types[i], RowEditText(types[i], cell, hold), cell.null, ArgOptions.Kind);
        }
        switch (ArgOptions.Script) {
        case RowScript::Insert: inserts.AppendLine(lines, values); break;
        case RowScript::Update: updates.AppendLine(lines, values); break;
        case RowScript::Text: values.AppendJoined(lines, ','); break;
        }
        lines += "\r\n";
        ++result.Rows;
        if (result.Rows > limit) {
            if (!RowSavePart(RowPartFileName(ArgOptions.File, static_cast<int>(limit / ArgOptions.PartRows)), lines, result))
                return result;
            lines.clear();
            limit += ArgOptions.PartRows;
        }
    }
    result.ReadAll = true;
    RowSavePart(RowPartFileName(ArgOptions.File, static_cast<int>(limit / ArgOptions.PartRows)), lines, result);
    return result;
}
