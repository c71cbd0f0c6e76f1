#pragma once
// The mapping of a copy: one row per destination column, naming the source column or the fixed value
// that fills it. The copy window's mapping grid, the copy-information files and the copy run share it.
#include "catalog/tablestructure.h"

#include <QList>
#include <QString>
#include <array>

// The columns of the mapping grid, in order.
enum TCopyMapColumn {
    CnsMapNo = 0,  // "No": the source column's number when one has the same name, else the destination's
    CnsMapSource,  // "1:元列名": source column; empty: none
    CnsMapNo2,     // "2:NO": free text, only saved and loaded
    CnsMapDest,    // "3:先列名": destination column; a row without one is ignored
    CnsMapType,    // "4:型": destination column type
    CnsMapValue,   // "5:値": fixed value used when there is no source column
    CnsMapVerdict, // "6:判定": "写", "型" or "桁"
    CnsMapSort,    // "I": non-empty when the source column is a sort key
    CnsMapConv,    // "C": conversion letters "HS", "A", "F", "L"
    CnsMapCount
};

using TCopyMapRow = std::array<QString, CnsMapCount>;

// The mapping that both structures give: a row per named destination column, in order, with the
// first source column of exactly the same name and its verdict ("型" types differ, else "桁" digits
// differ, else "写"; decimals are not compared).
QList<TCopyMapRow> BuildCopyMapping(const QList<TStructureRow> &ArgSource, const QList<TStructureRow> &ArgDest);

// A mapping line of a copy-information file applied to the grid: every row whose destination column
// equals the line's takes the line's source column, "2:NO", value, verdict and sort mark, and its
// conversion letters when the line has them ("No" and type stay the grid's). False when no row has
// that destination column, or the line has fewer than eight items (it is no mapping line then).
bool ApplyCopyMappingLine(QList<TCopyMapRow> &ArgMapping, const QStringList &ArgItems);
