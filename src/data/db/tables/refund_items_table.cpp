/*
 * Moves "refund_items" rows between SQLite and C++ and defines the table. Each row carries its own
 * name, price and cost, so a refunded line can be read without joining products, and later changes
 * there do not alter it.
 */
#include "data/db/tables/refund_items_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

RefundItem RefundItem::fromRow(SQLite::Statement &s, int first)
{
    // Offsets 7 to 10 are four integers in a row (price, cost, quantity, line total), so a wrong
    // order in the query would raise no error and only show as wrong amounts.
    return RefundItem{
        readText(s, first + 0), readText(s, first + 1), readText(s, first + 2),
        readText(s, first + 3), readText(s, first + 4), readOptText(s, first + 5),
        readText(s, first + 6), readInt(s, first + 7),  readInt(s, first + 8),
        readInt(s, first + 9),  readInt(s, first + 10), readBool(s, first + 11),
    };
}

ColumnValues RefundItemsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "refund_id", refundId);
    addIfPresent(out, "transaction_id", transactionId);
    addIfPresent(out, "transaction_item_id", transactionItemId);
    addIfPresent(out, "product_id", productId);
    // The one column that may be NULL, for a line without a variant.
    addIfPresent(out, "variant_id", variantId);
    addIfPresent(out, "name_snapshot", nameSnapshot);
    addIfPresent(out, "price_snapshot", priceSnapshot);
    addIfPresent(out, "cost_snapshot", costSnapshot);
    addIfPresent(out, "qty", qty);
    addIfPresent(out, "line_total", lineTotal);
    addIfPresent(out, "restock", restock);
    return out;
}

const TableInfo &RefundItemsTable::info()
{
    // No column has a default, so an insert must give all but variant_id, restock included. The
    // ids have no REFERENCES clause: SQLite does not check that the refund, sale or product
    // exists, and leaves these rows alone when one is deleted.
    static const TableInfo table{
        kName,
        {"id", "refund_id", "transaction_id", "transaction_item_id", "product_id", "variant_id",
         "name_snapshot", "price_snapshot", "cost_snapshot", "qty", "line_total", "restock"},
        {"id", "refund_id", "transaction_id", "transaction_item_id", "product_id", "name_snapshot",
         "price_snapshot", "cost_snapshot", "qty", "line_total", "restock"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"refund_items\" (\"id\" TEXT NOT NULL, \"refund_id\" TEXT NOT "
        "NULL, \"transaction_id\" TEXT NOT NULL, \"transaction_item_id\" TEXT NOT NULL, "
        "\"product_id\" TEXT NOT NULL, \"variant_id\" TEXT NULL, \"name_snapshot\" TEXT NOT NULL, "
        "\"price_snapshot\" INTEGER NOT NULL, \"cost_snapshot\" INTEGER NOT NULL, \"qty\" INTEGER "
        "NOT NULL, \"line_total\" INTEGER NOT NULL, \"restock\" INTEGER NOT NULL CHECK "
        "(\"restock\" IN (0, 1)), PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
