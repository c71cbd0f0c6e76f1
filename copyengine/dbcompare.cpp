/*
 * Compares two databases in three steps: both table lists are read, names found on one side only
 * are listed (Steps 1 and 2), then tables on both sides have their columns compared position by
 * position (Step 3). CompareDatabases drives the run: MatchTableLists splits the names,
 * readStructure takes each table's rows from a bulk read or a per-table read, and
 * CompareStructures turns each pair into lines. The TCompareProgress callbacks hear the total,
 * each table and each finished count. A connection or listing failure stops everything before any
 * line is written.
 */
#include "copyengine/dbcompare.h"
#include "dbaccess/db_connection.h"

#include <QSet>
#include <algorithm>

const QString CnsCheckStep1 = QStringLiteral("Step1 Fromに存在するが To には存在しないファイル一覧");
const QString CnsCheckStep2 = QStringLiteral("Step2 Toに存在するが From には存在しないファイル一覧");
const QString CnsCheckStep3 = QStringLiteral("Step3 両方に存在するが 内容が不一致のファイル一覧");
const QString CnsCheckAborted = QStringLiteral("☆中断☆");

namespace {

QStringList listedNames(const QList<TTableListEntry> &ArgEntries)
{
    QStringList names;
    names.reserve(ArgEntries.size());
    for (const TTableListEntry &entry : ArgEntries)
        names << entry.Name;
    return names;
}

// Opens the side when closed and reads its table list; false with the report's failure set.
bool readSide(DbConnection &ArgConnect, QList<TTableListEntry> &ArgTables, TCompareReport &ArgReport)
{
    // Only a DbError from opening is caught here; listing failures come back as values from
    // ReadTableList.
    try {
        if (!ArgConnect.connected())
            ArgConnect.open();
    } catch (const DbError &e) {
        ArgReport.Failure = QStringLiteral("ＤＢ接続で原因不明のエラー発生");
        ArgReport.Detail = e.message();
        return false;
    }
    TTableList list = ReadTableList(ArgConnect);
    if (!list.Failure.isEmpty()) {
        ArgReport.Failure = list.Failure;
        ArgReport.Detail = list.Detail;
        return false;
    }
    ArgTables = std::move(list.Entries);
    return true;
}

// One table's structure for the comparison, from the columns read at once where they hold it; false
// when it cannot be read. The column comments are not compared, so they are not read one by one.
bool readStructure(DbConnection &ArgConnect, const QHash<QString, QList<TStructureRow>> &ArgAtOnce,
                   const QString &ArgTable, QList<TStructureRow> &ArgRows)
{
    // A table missing from the bulk map falls back to its own read. The map is empty when only one
    // table is compared.
    if (const auto found = ArgAtOnce.constFind(ArgTable); found != ArgAtOnce.constEnd()) {
        ArgRows = *found;
        return true;
    }
    TTableStructure structure = ReadTableStructure(ArgConnect, ArgTable, 1);
    // Either a failure text or the kind "ERROR" makes the table unreadable.
    if (!structure.Failure.isEmpty() || structure.KindText == QLatin1String("ERROR"))
        return false;
    ArgRows = std::move(structure.Rows);
    return true;
}

} // namespace

bool IsWorkTable(const QString &ArgName)
{
    static const QStringList prefixes{QStringLiteral("TMP"), QStringLiteral("TEM"), QStringLiteral("WRK"),
                                      QStringLiteral("WFO")};
    // Only the first three characters count, upper-cased: "wrk_orders" gives "WRK" and is a work
    // table, while "TE" can never match.
    const QString head = ArgName.left(3).toUpper();
    return prefixes.contains(head);
}

TTableListMatch MatchTableLists(const QStringList &ArgFrom, const QStringList &ArgTo)
{
    // A name listed twice on From is added once per occurrence.
    const QSet<QString> from(ArgFrom.begin(), ArgFrom.end());
    const QSet<QString> to(ArgTo.begin(), ArgTo.end());
    TTableListMatch match;
    for (const QString &name : ArgFrom) {
        if (IsWorkTable(name))
            continue;
        (to.contains(name) ? match.Both : match.OnlyFrom) << name;
    }
    for (const QString &name : ArgTo) {
        if (!IsWorkTable(name) && !from.contains(name))
            match.OnlyTo << name;
    }
    // Ascending without regard to case; names that differ only in case keep a fixed order.
    std::sort(match.Both.begin(), match.Both.end(), [](const QString &a, const QString &b) {
        // Case-blind order first, then case-sensitive order as a tie-break: "abc", "ABD", "Abc"
        // sort as "Abc", "abc", "ABD".
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return match;
}

QStringList CompareStructures(const QString &ArgTable, const QList<TStructureRow> &ArgFrom,
                              const QList<TStructureRow> &ArgTo)
{
    static const TStructureRow none;
    QStringList lines;
    const qsizetype end = std::max(ArgFrom.size(), ArgTo.size());
    for (qsizetype i = 0; i < end; ++i) {
        const TStructureRow &from = i < ArgFrom.size() ? ArgFrom[i] : none;
        const TStructureRow &to = i < ArgTo.size() ? ArgTo[i] : none;
        // Positions empty on both sides produce no line.
        if (from[CnsRetuItemName].isEmpty() && to[CnsRetuItemName].isEmpty())
            continue;
        QString difference;
        // Only the first differing property is reported: From (ID, NUMBER) against To (CODE,
        // VARCHAR2) gives just "T: 列名(ID)x(CODE)", and the type is not mentioned.
        if (from[CnsRetuItemName] != to[CnsRetuItemName])
            difference = QStringLiteral(" 列名(") + from[CnsRetuItemName] + QStringLiteral(")x(") + to[CnsRetuItemName]
                + QLatin1Char(')');
        else if (from[CnsRetuKata] != to[CnsRetuKata])
            difference = QStringLiteral(" 型");
        else if (from[CnsRetuKeta] != to[CnsRetuKeta])
            difference = QStringLiteral(" 桁数");
        else if (from[CnsRetuDecimal] != to[CnsRetuDecimal])
            difference = QStringLiteral(" 桁数(小数)");
        if (!difference.isEmpty())
            lines << ArgTable + QLatin1Char(':') + difference;
    }
    return lines;
}

TCompareReport CompareDatabases(DbConnection &ArgFrom, DbConnection &ArgTo, const std::optional<QString> &ArgOnlyTable,
                                const TCompareProgress &ArgProgress)
{
    TCompareReport report;
    // Both lists are read before anything is reported: a side that cannot be listed must never make
    // every table of the other side look missing.
    if (!readSide(ArgFrom, report.FromTables, report) || !readSide(ArgTo, report.ToTables, report))
        return report;
    const QStringList fromNames = listedNames(report.FromTables);
    const QStringList toNames = listedNames(report.ToTables);
    const QSet<QString> onFrom(fromNames.begin(), fromNames.end());
    const QSet<QString> onTo(toNames.begin(), toNames.end());

    QStringList names;
    // In single-table mode Steps 1 and 2 are skipped and the name is not filtered as a work table.
    if (!ArgOnlyTable) {
        const TTableListMatch match = MatchTableLists(fromNames, toNames);
        report.Lines << CnsCheckStep1 << match.OnlyFrom << CnsCheckStep2 << match.OnlyTo;
        // Differences starts with the one-side count: 2 From-only and 1 To-only tables give 3
        // before Step 3.
        report.Differences = static_cast<int>(match.OnlyFrom.size() + match.OnlyTo.size());
        names = match.Both;
    } else {
        names << *ArgOnlyTable;
    }
    report.Lines << CnsCheckStep3;
    // A whole database's columns in one statement each, where the kind allows: one table's reading
    // costs several catalog statements.
    QHash<QString, QList<TStructureRow>> fromAtOnce;
    QHash<QString, QList<TStructureRow>> toAtOnce;
    // The bulk reads run only for more than one table; a single table is cheaper read on its own.
    if (names.size() > 1) {
        fromAtOnce = ReadTableColumnsAtOnce(ArgFrom);
        toAtOnce = ReadTableColumnsAtOnce(ArgTo);
    }
    if (ArgProgress.Started)
        ArgProgress.Started(static_cast<int>(names.size()));

    int done = 0;
    for (const QString &name : std::as_const(names)) {
        // Set before any check, so after an abort or the end it names the last table touched.
        report.LastTable = name;
        if (ArgProgress.Table)
            ArgProgress.Table(name);
        // These two checks can only fire in single-table mode, because every name in match.Both is
        // on both lists.
        if (!onFrom.contains(name)) {
            report.Lines << QStringLiteral("Step3表が消えた他:") + name;
            ++report.Differences;
            continue;
        }
        if (!onTo.contains(name)) {
            report.Lines << QStringLiteral("Step3同一表無:") + name;
            ++report.Differences;
            continue;
        }
        QList<TStructureRow> from;
        QList<TStructureRow> to;
        // An unreadable table counts neither as a difference nor toward done.
        if (!readStructure(ArgFrom, fromAtOnce, name, from) || !readStructure(ArgTo, toAtOnce, name, to)) {
            report.Lines << QStringLiteral("Step3表比較エラー") + name;
            report.Unreadable << name;
            continue;
        }
        const QStringList differences = CompareStructures(name, from, to);
        report.Lines << differences;
        report.Differences += static_cast<int>(differences.size());
        // done counts compared tables only, so it can lag behind the number of Table calls.
        ++done;
        // Returning false ends the loop at once; the remaining tables get no lines.
        if (ArgProgress.Compared && !ArgProgress.Compared(done)) {
            report.Lines << CnsCheckAborted;
            report.Aborted = true;
            break;
        }
    }
    return report;
}
