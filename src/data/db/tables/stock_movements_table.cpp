/*
 * Converts stock ledger rows in both directions and describes their table to the generic insert
 * and update. The offsets in fromRow and the column list in info() hold the same order in two
 * places, so a column added or moved in one must change in the other. toColumns pairs each value
 * with its column name instead.
 */
#include "data/db/tables/stock_movements_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

// The nth reader fills the nth member, so two text columns swapped here would still compile and
// mix up their values.
StockMovement StockMovement::fromRow(SQLite::Statement &s, int first)
{
    return StockMovement{
        readText(s, first + 0),
        readText(s, first + 1),
        readOptText(s, first + 2),
        readInt(s, first + 3),
        stockMovementTypeFromStored(readText(s, first + 4)),
        readOptText(s, first + 5),
        readOptText(s, first + 6),
        readOptText(s, first + 7),
        readDateTime(s, first + 8),
        readText(s, first + 9),
    };
}

// A variantId given as an empty optional adds variant_id with NULL, while an absent one adds
// nothing.
ColumnValues StockMovementsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "product_id", productId);
    addIfPresent(out, "variant_id", variantId);
    addIfPresent(out, "qty_change", qtyChange);
    addIfPresent(out, "type", type);
    addIfPresent(out, "ref_type", refType);
    addIfPresent(out, "ref_id", refId);
    addIfPresent(out, "note", note);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "device_id", deviceId);
    return out;
}

// IF NOT EXISTS leaves a table already in the file as it is, so editing this text alone does not
// change existing files.
const TableInfo &StockMovementsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "product_id", "variant_id", "qty_change", "type", "ref_type", "ref_id", "note",
         "created_at", "device_id"},
        {"id", "product_id", "qty_change", "type", "created_at", "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"stock_movements\" (\"id\" TEXT NOT NULL, \"product_id\" TEXT "
        "NOT NULL REFERENCES products (id), \"variant_id\" TEXT NULL REFERENCES product_variants "
        "(id), \"qty_change\" INTEGER NOT NULL, \"type\" TEXT NOT NULL, \"ref_type\" TEXT NULL, "
        "\"ref_id\" TEXT NULL, \"note\" TEXT NULL, \"created_at\" INTEGER NOT NULL, \"device_id\" "
        "TEXT NOT NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
