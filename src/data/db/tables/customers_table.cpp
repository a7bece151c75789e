/*
 * Translates "customers" rows into structs, turns partial rows into named column values for
 * writing, and keeps the table's definition beside both.
 */
#include "data/db/tables/customers_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Customer Customer::fromRow(SQLite::Statement &s, int first)
{
    // Phone and note, at offsets 2 and 3, are both optional text: swapping them here or in the
    // query would still compile and run, but put each value in the other's field.
    return Customer{
        readText(s, first + 0),     readText(s, first + 1),        readOptText(s, first + 2),
        readOptText(s, first + 3),  readInt(s, first + 4),         readDateTime(s, first + 5),
        readDateTime(s, first + 6), readOptDateTime(s, first + 7),
    };
}

ColumnValues CustomersCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "name", name);
    addIfPresent(out, "phone", phone);
    addIfPresent(out, "note", note);
    addIfPresent(out, "points", points);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "deleted_at", deletedAt);
    return out;
}

const TableInfo &CustomersTable::info()
{
    // IF NOT EXISTS leaves a table already in the file as it is, so a column added to this text
    // reaches new files only.
    static const TableInfo table{
        kName,
        {"id", "name", "phone", "note", "points", "created_at", "updated_at", "deleted_at"},
        {"id", "name", "created_at", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"customers\" (\"id\" TEXT NOT NULL, \"name\" TEXT NOT NULL, "
        "\"phone\" TEXT NULL, \"note\" TEXT NULL, \"points\" INTEGER NOT NULL DEFAULT 0, "
        "\"created_at\" INTEGER NOT NULL, \"updated_at\" INTEGER NOT NULL, \"deleted_at\" INTEGER "
        "NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
