// The table-definition workbook's reader over the database (apart from the writer, which its tests
// run over structures of their own).
#include "catalog/specworkbook.h"

TSpecReader SpecStructureReader(DbConnection &ArgConnect, bool ArgComments)
{
    return [&ArgConnect, ArgComments](const TTableListEntry &ArgTable) {
        return TSpecTableInfo{ReadTableStructure(ArgConnect, ArgTable.Name, 0, ArgComments),
                              ReadTableIndexes(ArgConnect, ArgTable.Name)};
    };
}
