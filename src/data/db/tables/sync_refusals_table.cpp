/*
 * Reads rows of sync_refusals by position and describes the table.
 */
#include "data/db/tables/sync_refusals_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

SyncRefusal SyncRefusal::fromRow(SQLite::Statement &s, int first)
{
    // readInt gives a qint64, and brace initialisation does not allow narrowing it implicitly to
    // the int of status, hence the explicit cast.
    return SyncRefusal{
        readText(s, first + 0), readText(s, first + 1),     readText(s, first + 2),
        readText(s, first + 3), int(readInt(s, first + 4)), readText(s, first + 5),
        readText(s, first + 6), readDateTime(s, first + 7),
    };
}

// No column is nullable or has a default, so all eight are required: a refusal without an error
// code has to store an empty text, not NULL.
const TableInfo &SyncRefusalsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "table_name", "row_id", "direction", "status", "code", "message", "refused_at"},
        {"id", "table_name", "row_id", "direction", "status", "code", "message", "refused_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"sync_refusals\" (\"id\" TEXT NOT NULL, \"table_name\" TEXT "
        "NOT NULL, \"row_id\" TEXT NOT NULL, \"direction\" TEXT NOT NULL, \"status\" INTEGER NOT "
        "NULL, \"code\" TEXT NOT NULL, \"message\" TEXT NOT NULL, \"refused_at\" INTEGER NOT "
        "NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
