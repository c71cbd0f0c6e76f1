/*
 * Builds the five-column structure grids shared by the copy and compare windows, fills them with a
 * table's columns, and counts a table's rows. StructureGrid sets up the header row and column
 * widths. ShowStructure writes one structure row per grid row, starting below the header.
 * CountTableRows tries the plain name first and then the double-quoted one.
 */
#include "copycompare/structuregrids.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/zu_query.h"

#include <QScopedValueRollback>

TEditGrid *StructureGrid(QWidget *ArgParent, const QString &ArgName, const QString &ArgNameCaption)
{
    auto *grid = new TEditGrid(ArgParent);
    grid->setObjectName(ArgName);
    grid->SetColCount(5);
    grid->SetFixedRows(1);
    grid->SetRowCount(2);
    const QStringList captions{QStringLiteral("No"), ArgNameCaption, QStringLiteral("型"), QStringLiteral("桁"),
                               QStringLiteral("桁(小数)")};
    const int widths[] = {28, 100, 80, 36, 56};
    for (int c = 0; c < 5; ++c) {
        grid->SetCells(c, 0, captions[c]);
        grid->SetColWidths(c, widths[c]);
    }
    return grid;
}

void ShowStructure(TEditGrid *ArgGrid, const QList<TStructureRow> &ArgRows)
{
    // At least one data row always remains. For example, 0 structure rows give 2 grid rows, and 3
    // give 4.
    ArgGrid->SetRowCount(std::max<int>(2, static_cast<int>(ArgRows.size()) + 1));
    for (int r = 0; r < ArgRows.size(); ++r) {
        const TStructureRow &row = ArgRows[r];
        // Grid column c takes the structure field cells[c].
        const int cells[] = {CnsRetuNo, CnsRetuItemName, CnsRetuKata, CnsRetuKeta, CnsRetuDecimal};
        for (int c = 0; c < 5; ++c)
            ArgGrid->SetCells(c, r + 1, row[cells[c]]);
    }
}

bool CountTableRows(DbConnection &ArgConnect, const QString &ArgTable, QString &ArgKensu)
{
    DbDataset query(DbDataset::Query);
    query.setConnection(&ArgConnect);
    bool counted = false;
    {
        // The debug mode is zero only inside this block, so a failure of the first try shows
        // nothing. The second try runs under the caller's mode.
        const QScopedValueRollback<std::uint16_t> quiet(GVemraComWrk_Debug_Mode, 0);
        counted = Zu_QueryOpenADO(query, QStringLiteral("SELECT COUNT(*) AS KENSU FROM ") + ArgTable);
    }
    if (!counted && !Zu_QueryOpenADO(query, QStringLiteral("SELECT COUNT(*) AS KENSU FROM ") + Zu_AddDQ(ArgTable)))
        return false;
    ArgKensu = query.fieldByName(QStringLiteral("KENSU")).asString();
    return true;
}
