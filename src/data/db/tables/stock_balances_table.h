#pragma once

namespace SQLite {
class Database;
}

namespace warmika::StockBalancesTable {

// "stock_balances": the sum of the ledger per key (product, optional variant),
// kept beside the numbered schema so the stock figures of a large shop are read
// without summing millions of movements. The ledger stays the truth: the
// table is kept by triggers on stock_movements in the same transaction as
// every movement, whoever writes it, and is built again from the ledger when
// it is missing or found wrong.
//
// One row per key that the ledger or the catalog has (a product's own key for
// every product, a variant's key for every variant), with
//   qty           the sum of qty_change of the key's movements (0 without any);
//   last_sale_at  created_at of the key's newest sale movement, or NULL;
//   listed        1 when the key is a line of the stock lists: the own key of
//                 an active, not hidden product without variants, or the key of
//                 a variant not hidden of an active, not hidden product with
//                 variants;
//   cost          the cost price of that product or variant (0 when unlisted).
// listed and cost are kept by triggers on products and product_variants.
inline constexpr const char *kName = "stock_balances";

// Whether the table is in the file, and whether it is kept by its triggers
// too, which is what a read asks before it relies on it: one lookup of the
// schema (the table and its triggers are made and dropped together).
bool exists(SQLite::Database &db);
bool usable(SQLite::Database &db);

// Whether the table and every one of its triggers are in the file as this
// program makes them.
bool inPlace(SQLite::Database &db);

// Makes the table and its triggers (an older one of them is replaced) and
// fills the table from the ledger and the catalog, in the caller's
// transaction.
void build(SQLite::Database &db);

// Refills the table from the ledger and the catalog, in the caller's
// transaction.
void rebuild(SQLite::Database &db);

// How many keys the table holds differently from the ledger and the catalog
// (a missing or doubled row counts too): 0 when it is right. The newest sales
// are compared only `withLastSale`: that needs a pass over every movement's
// row instead of the ledger's index, several times as long.
long long wrongRows(SQLite::Database &db, bool withLastSale = true);

// The triggers go before a bulk delete (the wipe for a new owner), so the
// ledger is not unwound row by row, and come back after it.
void dropTriggers(SQLite::Database &db);
void createTriggers(SQLite::Database &db);

// Whether `name` is one of the table's triggers and `sql` its text as this
// program makes it (a backup check tells its own triggers from others).
bool isOwnTrigger(const char *name, const char *sql);

} // namespace warmika::StockBalancesTable
