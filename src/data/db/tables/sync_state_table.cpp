/*
 * Describes sync_state, whose primary key allows one value per key and which refuses NULL, so an
 * unset key is a missing row.
 */
#include "data/db/tables/sync_state_table.h"

namespace warmika {

const TableInfo &SyncStateTable::info()
{
    static const TableInfo table{
        kName,
        {"key", "value"},
        {"key", "value"},
        "key",
        "CREATE TABLE IF NOT EXISTS \"sync_state\" (\"key\" TEXT NOT NULL, \"value\" TEXT NOT "
        "NULL, PRIMARY KEY (\"key\"))",
    };
    return table;
}

} // namespace warmika
