/*
 * Takes table and column comments out of two kinds of text file, read line by line through the
 * text-file layer. ReadDdlComments reads in two phases: before the first line holding CREATE it
 * takes "-- " lines as the table comment; after it, each line goes to Conv, which splits a column
 * line or a COMMENT ON statement, until a CONSTRAINT line or the check callback ends the reading.
 * ReadCnvPrmComments reads TITLE and FLD lines, the latter split by GetFiledInf. Both readers
 * upper-case each line first, so the scanners only look for upper-case keywords;
 * ApplyColumnComments then matches the collected names to grid rows.
 */
#include "catalog/tablecomments.h"
#include "common/zu_quote.h"
#include "common/zu_strings.h"
#include "common/zu_textfile.h"

namespace {

// Any character with a code of 32 or below counts as blank, control characters included.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Gives the first non-blank position at or after pos, or text.size() when only blanks follow.
qsizetype skipBlanks(const QString &text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// The run of characters above blank from pos on; blanks inside double quotes belong to it, so a
// quoted name with blanks is one run. pos ends after the run.
QString nameRun(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    bool quoted = false;
    // A double quote toggles the quoted state and stays in the run. An unclosed quote makes the
    // run reach the end of the text, and a run that starts on a blank is empty.
    for (; pos < text.size(); ++pos) {
        if (!quoted && isBlank(text[pos]))
            break;
        if (text[pos] == QLatin1Char('"'))
            quoted = !quoted;
    }
    return text.mid(start, pos - start);
}

// Positions of the dots of a run that stand outside double quotes.
QList<qsizetype> nameDots(const QString &run)
{
    QList<qsizetype> dots;
    bool quoted = false;
    // For "a.b".c only the dot at index 5 is listed; the dot inside the quotes is not.
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (run[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && run[i] == QLatin1Char('.'))
            dots << i;
    }
    return dots;
}

// The text of a string literal from the quote at pos on, a doubled quote standing for one; to the
// end of the text when it is not closed.
QString literalAt(const QString &text, qsizetype pos)
{
    QString out;
    // Starts just after the opening quote. For 'it''s' the result is it's: a doubled quote adds
    // one quote and skips its twin.
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == QLatin1Char('\'')) {
            if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                ++pos;
                continue;
            }
            break;
        }
        out += text[pos];
    }
    return out;
}

// The table of a CREATE TABLE line: the run after the word TABLE, without a schema part and
// without an opening parenthesis at its end.
QString createdTable(const QString &line)
{
    // The caller only passes lines holding TABLE; indexOf would give -1 otherwise, and the scan
    // would start at index 4.
    qsizetype pos = skipBlanks(line, line.indexOf(QLatin1String("TABLE")) + 5);
    QString run = nameRun(line, pos);
    // Unlike Conv, this keeps what follows the first unquoted dot: SCOTT.EMP( gives EMP( and then
    // EMP once the parenthesis that follows without a blank is chopped.
    if (const QList<qsizetype> dots = nameDots(run); !dots.isEmpty())
        run = run.mid(dots.first() + 1);
    if (run.endsWith(QLatin1Char('(')))
        run.chop(1);
    return Zu_DelDQ(run);
}

// Reads the file's lines through the text-file layer (which reports a file that is not there).
bool readLines(const QString &path, const std::function<bool(const QString &)> &onLine)
{
    TFS_Inf fs;
    fs.FNm = path;
    // A nonzero result from Zu_FTOpen means the file was not opened and gives false. A reading
    // that onLine ends early still counts as read.
    if (Zu_FTOpen(fs) != 0)
        return false;
    while (Zu_FTRead(fs) == 0) {
        // Empty lines are skipped without calling onLine; onLine returning false ends the loop.
        if (!fs.CnvBuf.isEmpty() && !onLine(fs.CnvBuf))
            break;
    }
    Zu_FTClose(fs);
    return true;
}

} // namespace

bool Conv(const QString &ArgSource, QString &ArgStr1, QString &ArgStr2, QString &ArgComment)
{
    // All three outputs are cleared first, so a line that matches nothing leaves them empty.
    ArgStr1.clear();
    ArgStr2.clear();
    ArgComment.clear();
    // A "--" anywhere makes it a column line. Blanks and commas at the start are skipped (DataPut
    // opens later lines with ", "), the first run is the name, the text up to the next comma is
    // the type, and the rest is the comment. Example: ", ENAME  VARCHAR2(10)   -- NAME" gives
    // ENAME, VARCHAR2(10) and NAME. Such a line never reports a table comment.
    if (const qsizetype dashes = ArgSource.indexOf(QLatin1String("--")); dashes >= 0) {
        const QString head = ArgSource.left(dashes);
        qsizetype pos = 0;
        while (pos < head.size() && (isBlank(head[pos]) || head[pos] == QLatin1Char(',')))
            ++pos;
        ArgStr1 = Zu_DelDQ(nameRun(head, pos));
        pos = skipBlanks(head, pos);
        const qsizetype comma = head.indexOf(QLatin1Char(','), pos);
        ArgStr2 = Zu_CutSpaceLast(head.mid(pos, comma < 0 ? -1 : comma - pos));
        ArgComment = Zu_CutSpaceAll(ArgSource.mid(dashes + 2));
        return false;
    }
    // Otherwise only COMMENT lines count: one holding COLUMN is a column comment, any other a
    // table comment.
    if (!ArgSource.contains(QLatin1String("COMMENT")))
        return false;
    const bool table = !ArgSource.contains(QLatin1String("COLUMN"));
    const QString keyword = table ? QStringLiteral("TABLE") : QStringLiteral("COLUMN");
    const qsizetype at = ArgSource.indexOf(keyword);
    if (at < 0)
        return false;
    qsizetype pos = skipBlanks(ArgSource, at + keyword.size());
    const QString run = nameRun(ArgSource, pos);
    const QList<qsizetype> dots = nameDots(run);
    // The name is cut after the last unquoted dot, so TAB.COL gives COL and SCHEMA.TAB gives TAB.
    ArgStr1 = Zu_DelDQ(dots.isEmpty() ? run : run.mid(dots.last() + 1));
    // The comment is the first single-quoted literal after the name. When there is none, the
    // comment stays empty while the name is still set.
    if (const qsizetype quote = ArgSource.indexOf(QLatin1Char('\''), pos); quote >= 0)
        ArgComment = literalAt(ArgSource, quote);
    return table;
}

void GetFiledInf(const QString &ArgStr, FiledInf_Inf &ArgFld)
{
    ArgFld = FiledInf_Inf();
    // Skips the four characters of "FLD " and splits the rest at commas. resize(8) makes missing
    // fields empty strings (and toInt of them 0) and drops any beyond the eighth. Field 1 is never
    // stored. "FLD 10,C,1,0,N,N,CODE,品目コード" gives FldByte 10, FldP 1, FldD 0, FldC N, FldS N,
    // FldNm CODE and FldCom 品目コード.
    QStringList items = ArgStr.mid(4).split(QLatin1Char(','));
    for (QString &item : items)
        item = Zu_CutSpaceFirst(item);
    items.resize(8);
    ArgFld.FldByte = items[0].trimmed().toInt();
    ArgFld.FldP = items[2];
    ArgFld.FldD = items[3].trimmed().toInt();
    ArgFld.FldC = items[4];
    ArgFld.FldS = items[5];
    ArgFld.FldNm = items[6];
    ArgFld.FldCom = items[7];
}

TCommentFile ReadDdlComments(const QString &ArgFNm, const TCreateTableCheck &ArgCheck)
{
    TCommentFile found;
    // Turns true at the first line holding CREATE and never turns back; before that, only "--"
    // lines matter.
    bool columns = false;
    found.Opened = readLines(ArgFNm, [&](const QString &line) {
        const QString upper = Zu_Upper(line);
        if (!columns) {
            if (upper.startsWith(QLatin1String("--"))) {
                // Only "--" followed by a blank sets the comment, and each such line replaces the
                // one before, so the last one before CREATE wins. In a script from TableDdlLines
                // that is the table-comment line, since the DROP line between holds neither "--"
                // nor CREATE.
                if (upper.size() > 2 && isBlank(upper[2]))
                    found.TableComment = Zu_CutSpaceFirst(upper.mid(3));
                return true;
            }
            if (!upper.contains(QLatin1String("CREATE")))
                return true;
            found.HasCreate = true;
            columns = true;
            // A CREATE line without TABLE still starts the column phase, but leaves TableName
            // empty and calls no check.
            if (upper.contains(QLatin1String("TABLE"))) {
                found.TableName = createdTable(upper);
                // When the check returns false, the reading ends at once and Stopped tells the
                // caller that no column comments were read.
                if (ArgCheck && !ArgCheck(found.TableName, found.TableComment)) {
                    found.Stopped = true;
                    return false;
                }
            }
            return true;
        }
        // Reading ends at the first line holding CONSTRAINT. In a script from TableDdlLines with a
        // primary key, that line comes before the COMMENT ON lines, so only the "--" column
        // comments are read there.
        if (upper.contains(QLatin1String("CONSTRAINT")))
            return false;
        QString name, type, comment;
        // A COMMENT ON TABLE line replaces the table comment; a pair is kept only when both its
        // name and its comment are non-empty.
        if (Conv(upper, name, type, comment))
            found.TableComment = comment;
        if (!name.isEmpty() && !comment.isEmpty())
            found.Comments << TColumnComment{name, comment};
        return true;
    });
    return found;
}

TCommentFile ReadCnvPrmComments(const QString &ArgFNm)
{
    TCommentFile found;
    found.Opened = readLines(ArgFNm, [&](const QString &line) {
        const QString upper = Zu_Upper(line);
        // The rest of a TITLE line, blanks removed, is the table comment. Every FLD line adds its
        // pair even when the name or comment is empty, which the DDL reader does not do.
        if (upper.startsWith(QLatin1String("TITLE"))) {
            found.TableComment = Zu_CutSpaceAll(upper.mid(5));
        } else if (upper.startsWith(QLatin1String("FLD"))) {
            FiledInf_Inf fld;
            GetFiledInf(upper, fld);
            found.Comments << TColumnComment{fld.FldNm, fld.FldCom};
        }
        return true;
    });
    return found;
}

void ApplyColumnComments(QList<TStructureRow> &ArgRows, const QList<TColumnComment> &ArgComments)
{
    // Each comment scans the rows from the top and stops at the first match, so a name held by two
    // rows reaches only the first. A later comment of the same name overwrites an earlier one, and
    // comments with no matching row are dropped.
    for (const TColumnComment &comment : ArgComments) {
        for (TStructureRow &row : ArgRows) {
            if (Zu_Check(row[CnsRetuItemName], comment.Name, QStringLiteral("U")) == 0) {
                row[CnsRetuComment] = comment.Comment;
                break;
            }
        }
    }
}
