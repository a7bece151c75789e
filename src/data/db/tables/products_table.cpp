/*
 * Reads "products" rows into structs, lists the fields of a partial row for writing, and defines
 * the table. The struct, fromRow and the column list of info share one column order, so a new
 * column has to be added to all of them at the same place.
 */
#include "data/db/tables/products_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Product Product::fromRow(SQLite::Statement &s, int first)
{
    // The reader must suit the column: discount_price, at offset 7, can be NULL and goes through
    // readOptInt, while the two prices before it are NOT NULL and use readInt.
    return Product{
        readText(s, first + 0),      readText(s, first + 1),         readOptText(s, first + 2),
        readOptText(s, first + 3),   readText(s, first + 4),         readInt(s, first + 5),
        readInt(s, first + 6),       readOptInt(s, first + 7),       readBool(s, first + 8),
        readOptText(s, first + 9),   readBool(s, first + 10),        readDateTime(s, first + 11),
        readDateTime(s, first + 12), readOptDateTime(s, first + 13),
    };
}

ColumnValues ProductsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "name", name);
    addIfPresent(out, "sku", sku);
    addIfPresent(out, "category_id", categoryId);
    addIfPresent(out, "unit", unit);
    addIfPresent(out, "cost_price", costPrice);
    addIfPresent(out, "sell_price", sellPrice);
    // A present Value holding nullopt is how a discount is taken away; an absent one keeps the
    // discount that is stored.
    addIfPresent(out, "discount_price", discountPrice);
    addIfPresent(out, "has_variants", hasVariants);
    addIfPresent(out, "image_path", imagePath);
    addIfPresent(out, "is_active", isActive);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "deleted_at", deletedAt);
    return out;
}

const TableInfo &ProductsTable::info()
{
    // Defaults of the table and of the struct differ: an insert that leaves out is_active makes an
    // active product with the unit "pcs", while a Product{} made in C++ is inactive and has an
    // empty unit. The CHECKs refuse anything but 0 and 1 in the two flags.
    static const TableInfo table{
        kName,
        {"id", "name", "sku", "category_id", "unit", "cost_price", "sell_price", "discount_price",
         "has_variants", "image_path", "is_active", "created_at", "updated_at", "deleted_at"},
        {"id", "name", "cost_price", "sell_price", "created_at", "updated_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"products\" (\"id\" TEXT NOT NULL, \"name\" TEXT NOT NULL, "
        "\"sku\" TEXT NULL, \"category_id\" TEXT NULL REFERENCES categories (id), \"unit\" TEXT "
        "NOT NULL DEFAULT 'pcs', \"cost_price\" INTEGER NOT NULL, \"sell_price\" INTEGER NOT NULL, "
        "\"discount_price\" INTEGER NULL, \"has_variants\" INTEGER NOT NULL DEFAULT 0 CHECK "
        "(\"has_variants\" IN (0, 1)), \"image_path\" TEXT NULL, \"is_active\" INTEGER NOT NULL "
        "DEFAULT 1 CHECK (\"is_active\" IN (0, 1)), \"created_at\" INTEGER NOT NULL, "
        "\"updated_at\" INTEGER NOT NULL, \"deleted_at\" INTEGER NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
