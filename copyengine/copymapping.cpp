/*
 * Builds the mapping grid's rows from a source and a destination structure by matching column
 * names exactly, then lets mapping lines from a copy-information file overwrite those rows.
 * BuildCopyMapping makes the rows first; ApplyCopyMappingLine is applied to its result.
 */
#include "copyengine/copymapping.h"

QList<TCopyMapRow> BuildCopyMapping(const QList<TStructureRow> &ArgSource, const QList<TStructureRow> &ArgDest)
{
    QList<TCopyMapRow> mapping;
    for (const TStructureRow &dest : ArgDest) {
        if (dest[CnsRetuItemName].isEmpty())
            continue;
        TCopyMapRow row;
        row[CnsMapNo] = dest[CnsRetuNo];
        row[CnsMapDest] = dest[CnsRetuItemName];
        row[CnsMapType] = dest[CnsRetuKata];
        for (const TStructureRow &source : ArgSource) {
            if (source[CnsRetuItemName] != dest[CnsRetuItemName])
                continue;
            // The destination's "No" set above is replaced by the source column's when one
            // matches.
            row[CnsMapNo] = source[CnsRetuNo];
            row[CnsMapSource] = source[CnsRetuItemName];
            // Types are compared before digits, so equal types with digits 10 and 20 give "桁".
            row[CnsMapVerdict] = source[CnsRetuKata] != dest[CnsRetuKata]   ? QStringLiteral("型")
                                 : source[CnsRetuKeta] != dest[CnsRetuKeta] ? QStringLiteral("桁")
                                                                             : QStringLiteral("写");
            // Only the first same-named source column counts.
            break;
        }
        mapping.append(row);
    }
    return mapping;
}

bool ApplyCopyMappingLine(QList<TCopyMapRow> &ArgMapping, const QStringList &ArgItems)
{
    // Shorter lines are not mapping lines; the "No" and the type of a line are the grid's own.
    if (ArgItems.size() < CnsMapConv)
        return false;
    bool found = false;
    // No early exit: every row naming this destination column is updated.
    for (TCopyMapRow &row : ArgMapping) {
        if (row[CnsMapDest] != ArgItems[CnsMapDest])
            continue;
        found = true;
        for (const int column : {CnsMapSource, CnsMapNo2, CnsMapValue, CnsMapVerdict, CnsMapSort})
            row[column] = ArgItems[column];
        // Only a ninth item carries conversion letters; an eight-item line keeps the grid's own.
        if (ArgItems.size() > CnsMapConv)
            row[CnsMapConv] = ArgItems[CnsMapConv];
    }
    return found;
}
