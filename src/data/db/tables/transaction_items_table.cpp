/*
 * Moves the lines of a sale between transaction_items and memory. fromRow reads by position, in
 * the column order that info() lists, and toColumns names just the fields that were given. Name,
 * SKU, price and cost are columns of the line itself, so reading them needs no lookup of the
 * product.
 */
#include "data/db/tables/transaction_items_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

// With first = 18, as when a line follows the eighteen listed columns of a transaction in a join,
// id is read from column 18 and line_total from column 28.
TransactionItem TransactionItem::fromRow(SQLite::Statement &s, int first)
{
    return TransactionItem{
        readText(s, first + 0),    readText(s, first + 1), readText(s, first + 2),
        readOptText(s, first + 3), readText(s, first + 4), readOptText(s, first + 5),
        readInt(s, first + 6),     readInt(s, first + 7),  readInt(s, first + 8),
        readInt(s, first + 9),     readInt(s, first + 10),
    };
}

// Presence decides, not the value: a discount given as 0 is still written.
ColumnValues TransactionItemsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "transaction_id", transactionId);
    addIfPresent(out, "product_id", productId);
    addIfPresent(out, "variant_id", variantId);
    addIfPresent(out, "name_snapshot", nameSnapshot);
    addIfPresent(out, "sku_snapshot", skuSnapshot);
    addIfPresent(out, "price_snapshot", priceSnapshot);
    addIfPresent(out, "cost_snapshot", costSnapshot);
    addIfPresent(out, "qty", qty);
    addIfPresent(out, "discount", discount);
    addIfPresent(out, "line_total", lineTotal);
    return out;
}

// Only transaction_id references another table; product_id and variant_id are plain text, so this
// statement does not require the product of a line to exist.
const TableInfo &TransactionItemsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "transaction_id", "product_id", "variant_id", "name_snapshot", "sku_snapshot",
         "price_snapshot", "cost_snapshot", "qty", "discount", "line_total"},
        {"id", "transaction_id", "product_id", "name_snapshot", "price_snapshot", "cost_snapshot",
         "qty", "discount", "line_total"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"transaction_items\" (\"id\" TEXT NOT NULL, "
        "\"transaction_id\" TEXT NOT NULL REFERENCES transactions (id), \"product_id\" TEXT NOT "
        "NULL, \"variant_id\" TEXT NULL, \"name_snapshot\" TEXT NOT NULL, \"sku_snapshot\" TEXT "
        "NULL, \"price_snapshot\" INTEGER NOT NULL, \"cost_snapshot\" INTEGER NOT NULL, \"qty\" "
        "INTEGER NOT NULL, \"discount\" INTEGER NOT NULL, \"line_total\" INTEGER NOT NULL, PRIMARY "
        "KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
