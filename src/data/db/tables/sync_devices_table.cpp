/*
 * Reads rows of sync_devices by position and describes the table's columns and creation.
 */
#include "data/db/tables/sync_devices_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

SyncDevice SyncDevice::fromRow(SQLite::Statement &s, int first)
{
    return SyncDevice{
        readText(s, first + 0), readText(s, first + 1),     readOptDateTime(s, first + 2),
        readInt(s, first + 3),  readDateTime(s, first + 4),
    };
}

// rows_waiting is NOT NULL but defaults to 0, and last_seen_at may be NULL, so neither is in the
// required list: an insert needs id, name and updated_at.
const TableInfo &SyncDevicesTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "name", "last_seen_at", "rows_waiting", "updated_at"},
        {"id", "name", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"sync_devices\" (\"id\" TEXT NOT NULL, \"name\" TEXT NOT "
        "NULL, \"last_seen_at\" INTEGER NULL, \"rows_waiting\" INTEGER NOT NULL DEFAULT 0, "
        "\"updated_at\" INTEGER NOT NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
