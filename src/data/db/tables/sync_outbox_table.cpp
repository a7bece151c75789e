/*
 * Describes the sync_outbox table, where seq is not a required column because SQLite assigns the
 * number when an insert leaves it out.
 */
#include "data/db/tables/sync_outbox_table.h"

namespace warmika {

const TableInfo &SyncOutboxTable::info()
{
    static const TableInfo table{
        kName,
        {"seq", "table_name", "row_id"},
        {"table_name", "row_id"},
        "seq",
        "CREATE TABLE IF NOT EXISTS \"sync_outbox\" (\"seq\" INTEGER PRIMARY KEY AUTOINCREMENT, "
        "\"table_name\" TEXT NOT NULL, \"row_id\" TEXT NOT NULL)",
    };
    return table;
}

} // namespace warmika
