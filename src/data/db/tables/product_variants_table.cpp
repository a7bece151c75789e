/*
 * Moves "product_variants" rows between SQLite and C++ and defines the table, whose rows each
 * point to a product through product_id.
 */
#include "data/db/tables/product_variants_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

ProductVariant ProductVariant::fromRow(SQLite::Statement &s, int first)
{
    // Nine columns are read. In a query that selects the 14 product columns first, first = 14
    // takes id from column 14 and deleted_at from column 22.
    return ProductVariant{
        readText(s, first + 0),     readText(s, first + 1),     readText(s, first + 2),
        readOptText(s, first + 3),  readInt(s, first + 4),      readInt(s, first + 5),
        readDateTime(s, first + 6), readDateTime(s, first + 7), readOptDateTime(s, first + 8),
    };
}

ColumnValues ProductVariantsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "product_id", productId);
    addIfPresent(out, "name", name);
    // The field has two kinds of nothing: an absent Value leaves the column out, while a present
    // Value holding nullopt stands for a variant without a code.
    addIfPresent(out, "sku", sku);
    addIfPresent(out, "cost_price", costPrice);
    addIfPresent(out, "sell_price", sellPrice);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "deleted_at", deletedAt);
    return out;
}

const TableInfo &ProductVariantsTable::info()
{
    // SQLite checks the reference to products only while foreign keys are switched on for the
    // connection; then the product must be inserted before its variants.
    static const TableInfo table{
        kName,
        {"id", "product_id", "name", "sku", "cost_price", "sell_price", "created_at", "updated_at",
         "deleted_at"},
        {"id", "product_id", "name", "cost_price", "sell_price", "created_at", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"product_variants\" (\"id\" TEXT NOT NULL, \"product_id\" "
        "TEXT NOT NULL REFERENCES products (id), \"name\" TEXT NOT NULL, \"sku\" TEXT NULL, "
        "\"cost_price\" INTEGER NOT NULL, \"sell_price\" INTEGER NOT NULL, \"created_at\" INTEGER "
        "NOT NULL, \"updated_at\" INTEGER NOT NULL, \"deleted_at\" INTEGER NULL, PRIMARY KEY "
        "(\"id\"))",
    };
    return table;
}

} // namespace warmika
