// The table-definition workbook's reader over the database (apart from the writer, which its tests
// run over structures of their own).
#include "writers/tabledefworkbook.h"

#include <memory>

TTableDefReader TableDefStructureReader(DbConnection &ArgConnect, bool ArgComments, bool ArgAllTables)
{
    const auto atOnce = std::make_shared<const QHash<QString, TTableDefinition>>(
        ArgAllTables ? ReadTableDefinitionsAtOnce(ArgConnect, ArgComments) : QHash<QString, TTableDefinition>());
    return [&ArgConnect, ArgComments, atOnce](const TTableListEntry &ArgTable) {
        // A table listed with its schema is off the search path, which the reading at once keeps to.
        if (ArgTable.Schema.isEmpty()) {
            const auto found = atOnce->constFind(ArgTable.Name);
            if (found != atOnce->constEnd())
                return *found;
        }
        return TTableDefInfo{ReadTableStructure(ArgConnect, ArgTable.Name, 0, ArgComments),
                              ReadTableIndexes(ArgConnect, ArgTable.Name)};
    };
}
