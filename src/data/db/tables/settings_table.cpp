/*
 * Maps "settings", a plain key and value table, to and from its records. The key is the primary
 * key, so one key has at most one row.
 */
#include "data/db/tables/settings_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Setting Setting::fromRow(SQLite::Statement &s, int first)
{
    return Setting{
        readText(s, first + 0),
        readText(s, first + 1),
    };
}

ColumnValues SettingsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "key", key);
    addIfPresent(out, "value", value);
    return out;
}

const TableInfo &SettingsTable::info()
{
    // Neither column may be NULL, so both name lists are the same.
    static const TableInfo table{
        kName,
        {"key", "value"},
        {"key", "value"},
        "key",
        "CREATE TABLE IF NOT EXISTS \"settings\" (\"key\" TEXT NOT NULL, \"value\" TEXT NOT NULL, "
        "PRIMARY KEY (\"key\"))",
    };
    return table;
}

} // namespace warmika
