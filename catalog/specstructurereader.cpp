// The specification workbook's reader over the database (apart from the writer, which its tests
// run over structures of their own).
#include "catalog/specworkbook.h"

TSpecReader SpecStructureReader(DbConnection &ArgConnect)
{
    return [&ArgConnect](const TTableListEntry &ArgTable) {
        return TSpecTableInfo{ReadTableStructure(ArgConnect, ArgTable.Name), ReadTableIndexes(ArgConnect, ArgTable.Name)};
    };
}
