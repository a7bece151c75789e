/*
 * Creates the tables of old database versions in an already open SQLite connection, one block of
 * CREATE TABLE statements per version. The two version numbers form an inclusive range, so a test
 * can make a whole old file in one call or add the tables of later versions to one made before.
 * Only tables are made: no rows, no indexes beyond those SQLite makes for the primary keys, and no
 * version number in the file, which is left to the caller.
 */
#pragma once

// The tables of the program's first file versions as they were made then:
// the seven of version 1 (products without discount_price), the cashiers of
// version 2, the customers of version 3 and the debt payments of version 4.
// Tests write old files with them to see them opened and upgraded.
#include <SQLiteCpp/Database.h>

namespace warmika::test {

// Makes the tables the versions `from` to `to` brought in.
inline void createOldTables(SQLite::Database &db, int from, int to)
{
    // Each block asks whether its version lies between `from` and `to`. With 1 and 3 the tables of
    // versions 1, 2 and 3 are made; with 2 and 3 only cashiers and customers. There is no IF NOT
    // EXISTS, so a version asked for twice on one file makes SQLite throw.
    if (from <= 1 && to >= 1) {
        db.exec("CREATE TABLE categories (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, "
                "sort_order INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, updated_at "
                "INTEGER NOT NULL, deleted_at INTEGER NULL)");
        db.exec("CREATE TABLE products (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, sku "
                "TEXT NULL, category_id TEXT NULL, unit TEXT NOT NULL DEFAULT 'pcs', cost_price "
                "INTEGER NOT NULL, sell_price INTEGER NOT NULL, has_variants INTEGER NOT NULL "
                "DEFAULT 0, image_path TEXT NULL, is_active INTEGER NOT NULL DEFAULT 1, "
                "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER "
                "NULL)");
        db.exec("CREATE TABLE product_variants (id TEXT NOT NULL PRIMARY KEY, product_id TEXT NOT "
                "NULL, name TEXT NOT NULL, sku TEXT NULL, cost_price INTEGER NOT NULL, sell_price "
                "INTEGER NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
                "deleted_at INTEGER NULL)");
        // No foreign keys are declared here or in the other tables, so a test may insert a
        // movement before its product, or without one.
        db.exec("CREATE TABLE stock_movements (id TEXT NOT NULL PRIMARY KEY, product_id TEXT NOT "
                "NULL, variant_id TEXT NULL, qty_change INTEGER NOT NULL, type TEXT NOT NULL, "
                "ref_type TEXT NULL, ref_id TEXT NULL, note TEXT NULL, created_at INTEGER NOT "
                "NULL, device_id TEXT NOT NULL)");
        // cashier_id and customer_id are there from version 1, though the tables of cashiers and
        // customers come with versions 2 and 3. They may be NULL.
        db.exec("CREATE TABLE transactions (id TEXT NOT NULL PRIMARY KEY, invoice_no TEXT NOT "
                "NULL, cashier_id TEXT NULL, customer_id TEXT NULL, subtotal INTEGER NOT NULL, "
                "discount INTEGER NOT NULL, tax INTEGER NOT NULL, rounding INTEGER NOT NULL, "
                "total INTEGER NOT NULL, paid INTEGER NOT NULL, change INTEGER NOT NULL, "
                "payment_method TEXT NOT NULL, status TEXT NOT NULL, note TEXT NULL, created_at "
                "INTEGER NOT NULL, updated_at INTEGER NOT NULL, device_id TEXT NOT NULL, "
                "synced_at INTEGER NULL)");
        // The snapshot columns keep name, SKU, price and cost in the sold line itself, apart from
        // the products row.
        db.exec("CREATE TABLE transaction_items (id TEXT NOT NULL PRIMARY KEY, transaction_id "
                "TEXT NOT NULL, product_id TEXT NOT NULL, variant_id TEXT NULL, name_snapshot "
                "TEXT NOT NULL, sku_snapshot TEXT NULL, price_snapshot INTEGER NOT NULL, "
                "cost_snapshot INTEGER NOT NULL, qty INTEGER NOT NULL, discount INTEGER NOT "
                "NULL, line_total INTEGER NOT NULL)");
        db.exec("CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)");
    }
    if (from <= 2 && to >= 2)
        db.exec("CREATE TABLE cashiers (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, "
                "pin_hash TEXT NOT NULL, active INTEGER NOT NULL DEFAULT 1, created_at INTEGER "
                "NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER NULL)");
    if (from <= 3 && to >= 3)
        db.exec("CREATE TABLE customers (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, phone "
                "TEXT NULL, note TEXT NULL, points INTEGER NOT NULL DEFAULT 0, created_at "
                "INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER NULL)");
    // The last version made here: a `to` above 4 gives the same tables as 4.
    if (from <= 4 && to >= 4)
        db.exec("CREATE TABLE customer_debt_payments (id TEXT NOT NULL PRIMARY KEY, customer_id "
                "TEXT NOT NULL, transaction_id TEXT NULL, amount INTEGER NOT NULL, note TEXT "
                "NULL, created_at INTEGER NOT NULL, device_id TEXT NOT NULL)");
}

} // namespace warmika::test
