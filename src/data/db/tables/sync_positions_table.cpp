/*
 * Describes sync_positions, whose primary key allows one row per table name and whose three
 * counters default to 0, so a row inserted with the name alone starts from zero.
 */
#include "data/db/tables/sync_positions_table.h"

namespace warmika {

const TableInfo &SyncPositionsTable::info()
{
    static const TableInfo table{
        kName,
        {"table_name", "pulled_seq", "backfill_rowid", "backfill_end"},
        {"table_name"},
        "table_name",
        "CREATE TABLE IF NOT EXISTS \"sync_positions\" (\"table_name\" TEXT NOT NULL, "
        "\"pulled_seq\" INTEGER NOT NULL DEFAULT 0, \"backfill_rowid\" INTEGER NOT NULL DEFAULT "
        "0, \"backfill_end\" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"table_name\"))",
    };
    return table;
}

} // namespace warmika
