/*
 * Carries rows of "categories" between SQLite and C++: fromRow turns a result row into a struct,
 * toColumns gathers the fields to write, and info describes the table.
 */
#include "data/db/tables/categories_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Category Category::fromRow(SQLite::Statement &s, int first)
{
    // Columns are read by position, so this order must match both the struct's fields and the
    // query: with first = 6, name comes from column 7.
    return Category{
        readText(s, first + 0),     readText(s, first + 1),     readInt(s, first + 2),
        readDateTime(s, first + 3), readDateTime(s, first + 4), readOptDateTime(s, first + 5),
    };
}

ColumnValues CategoriesCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "name", name);
    addIfPresent(out, "sort_order", sortOrder);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "deleted_at", deletedAt);
    return out;
}

const TableInfo &CategoriesTable::info()
{
    // The second list holds the NOT NULL columns that have no default, which is why sort_order is
    // not in it.
    static const TableInfo table{
        kName,
        {"id", "name", "sort_order", "created_at", "updated_at", "deleted_at"},
        {"id", "name", "created_at", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"categories\" (\"id\" TEXT NOT NULL, \"name\" TEXT NOT NULL, "
        "\"sort_order\" INTEGER NOT NULL DEFAULT 0, \"created_at\" INTEGER NOT NULL, "
        "\"updated_at\" INTEGER NOT NULL, \"deleted_at\" INTEGER NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
