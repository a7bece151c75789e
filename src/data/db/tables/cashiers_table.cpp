/*
 * Maps cashier rows between typed fields and SQLite columns, and describes the table for the
 * shared insert and update helpers.
 */
#include "data/db/tables/cashiers_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Cashier Cashier::fromRow(SQLite::Statement &s, int first)
{
    // Read by position: a query must deliver the seven columns in the table's order from `first`
    // on, deleted_at last and possibly NULL.
    return Cashier{
        readText(s, first + 0),        readText(s, first + 1),     readText(s, first + 2),
        readBool(s, first + 3),        readDateTime(s, first + 4), readDateTime(s, first + 5),
        readOptDateTime(s, first + 6),
    };
}

ColumnValues CashiersCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "name", name);
    addIfPresent(out, "pin_hash", pinHash);
    addIfPresent(out, "active", active);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "deleted_at", deletedAt);
    return out;
}

const TableInfo &CashiersTable::info()
{
    // "active" is absent from the required list because the table defaults it to 1: an insert that
    // leaves it out makes an active cashier. The CHECK rejects values other than 0 and 1.
    static const TableInfo table{
        kName,
        {"id", "name", "pin_hash", "active", "created_at", "updated_at", "deleted_at"},
        {"id", "name", "pin_hash", "created_at", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"cashiers\" (\"id\" TEXT NOT NULL, \"name\" TEXT NOT NULL, "
        "\"pin_hash\" TEXT NOT NULL, \"active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"active\" IN "
        "(0, 1)), \"created_at\" INTEGER NOT NULL, \"updated_at\" INTEGER NOT NULL, \"deleted_at\" "
        "INTEGER NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
