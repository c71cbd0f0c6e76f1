/*
 * Turns ":name" parameters in a statement into a backend's placeholders in one left-to-right pass.
 * DbRewriteParams copies quoted texts and comments unchanged, using skipQuotedOrComment to find
 * where each ends, and keeps "::" casts. It replaces each parameter with "$n" or "?", recording
 * the distinct names and, for each placeholder, which name it binds.
 */
#include "dbaccess/db_sqlparams.h"

namespace {

bool isNameChar(QChar c)
{
    // '$' and '#' count as name characters too, so ":a$b" is one parameter named a$b.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// The index just past a quoted text or comment that starts at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString &sql, qsizetype i)
{
    // The caller must pass i < sql.size().
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                // A doubled quote ('' or "") belongs to the text, so scanning continues past both
                // characters.
                if (j + 1 < sql.size() && sql[j + 1] == c) { // doubled quote inside
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unclosed quote runs to the end of the text.
        return sql.size();
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        // A line comment ends before its newline, so the caller's next step copies the newline as
        // an ordinary character.
        return end < 0 ? sql.size() : end;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

} // namespace

DbSqlWithParams DbRewriteParams(const QString &sql, bool numbered)
{
    DbSqlWithParams out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            out.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        // This is tested before the parameter case so that "x::int" is not read as a parameter
        // ":int".
        if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out.sql += QLatin1String("::");
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameChar(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            int index = -1;
            // Names compare without regard to case, so ":Id" and ":ID" share one index, and names
            // keeps the spelling of the first occurrence.
            for (int n = 0; n < out.names.size(); ++n) {
                if (out.names[n].compare(name, Qt::CaseInsensitive) == 0)
                    index = n;
            }
            if (index < 0) {
                index = static_cast<int>(out.names.size());
                out.names << name;
            }
            // Example: "a = :x or b = :y or c = :x" gives "$1 ... $2 ... $1" with binds [0, 1]
            // when numbered, and "? ... ? ... ?" with binds [0, 1, 0] otherwise.
            if (numbered) {
                out.sql += QLatin1Char('$') + QString::number(index + 1);
                if (!out.binds.contains(index))
                    out.binds << index;
            } else {
                out.sql += QLatin1Char('?');
                out.binds << index;
            }
            i = end;
            continue;
        }
        // A lone ':' not followed by a name character is copied as it stands.
        out.sql += c;
        ++i;
    }
    return out;
}
