// The table-definition workbook's reader over the database (apart from the writer, which its tests
// run over structures of their own).
#include "writers/tabledefworkbook.h"

#include <memory>
#include <utility>

TTableDefReader TableDefStructureReader(DbConnection &ArgConnect, bool ArgComments, bool ArgAllTables)
{
    const auto atOnce = std::make_shared<QHash<QString, TTableDefinition>>(
        ArgAllTables ? ReadTableDefinitionsAtOnce(ArgConnect, ArgComments) : QHash<QString, TTableDefinition>());
    return [&ArgConnect, ArgComments, atOnce](const TTableListEntry &ArgTable) {
        // A table listed with its schema is off the search path, which the reading at once keeps to.
        if (ArgTable.Schema.isEmpty()) {
            // Each table is asked for once: what was read of it goes with its sheet.
            const auto found = atOnce->find(ArgTable.Name);
            if (found != atOnce->end()) {
                TTableDefInfo info = std::move(*found);
                atOnce->erase(found);
                return info;
            }
        }
        return TTableDefInfo{ReadTableStructure(ArgConnect, ArgTable.Name, 0, ArgComments),
                              ReadTableIndexes(ArgConnect, ArgTable.Name)};
    };
}
