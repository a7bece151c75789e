/*
 * Builds a version 1 shop database with a chosen number of sales and tells later what an upgrade
 * did to it. writeVersion1Shop() fills the file, version1Digest() condenses its version 1 columns
 * into a hash to compare before and after, and upgradeState() reports whether the schema is old,
 * new or in between. Each of them opens its own connection and closes it on return; SQLite errors
 * leave as exceptions.
 */
#include "reliability/old_shop_file.h"

#include "support/old_schema.h"

#include <QCryptographicHash>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

namespace warmika::test {

namespace {

// Naming the columns keeps the digest unchanged when an upgrade adds other columns or tables. The
// order of tables and columns here is part of the hash.
const char *const kVersion1Tables[][2] = {
    {"categories", "id, name, sort_order, created_at, updated_at, deleted_at"},
    {"products", "id, name, sku, category_id, unit, cost_price, sell_price, has_variants, "
                 "image_path, is_active, created_at, updated_at, deleted_at"},
    {"product_variants",
     "id, product_id, name, sku, cost_price, sell_price, created_at, updated_at, deleted_at"},
    {"stock_movements",
     "id, product_id, variant_id, qty_change, type, ref_type, ref_id, note, created_at, device_id"},
    {"transactions", "id, invoice_no, cashier_id, customer_id, subtotal, discount, tax, rounding, "
                     "total, paid, change, payment_method, status, note, created_at, updated_at, "
                     "device_id, synced_at"},
    {"transaction_items", "id, transaction_id, product_id, variant_id, name_snapshot, "
                          "sku_snapshot, price_snapshot, cost_snapshot, qty, discount, line_total"},
    {"settings", "key, value"},
};

// Rows 1..n of a counter, for INSERT ... SELECT.
std::string upTo(int n)
{
    // The recursion yields row 1 unconditionally, so n must be at least 1; upTo(3) gives 1, 2, 3.
    return "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
           std::to_string(n) + ") SELECT x FROM c)";
}

} // namespace

void writeVersion1Shop(const QString &path, int sales)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // One transaction covers rows and version number: an exception before commit() rolls them back
    // together.
    SQLite::Transaction tx(db);
    createOldTables(db, 1, 1);
    db.exec("INSERT INTO settings VALUES ('store_name', 'Toko Lama')");
    db.exec("INSERT INTO products (id, name, sku, cost_price, sell_price, created_at, updated_at) "
            "SELECT 'p' || x, 'Barang ' || x, 'SKU' || x, 1000, 2000, 1600000000, 1600000000 "
            "FROM " +
            upTo(500));
    // Two lines per sale, each with its movement.
    db.exec("INSERT INTO transactions SELECT 't' || x, 'INV-LAMA-' || x, NULL, NULL, 4000, 0, 0, "
            "0, 4000, 5000, 1000, 'cash', 'completed', NULL, 1600000000 + x, 1600000000 + x, "
            "'lama', NULL FROM " +
            upTo(sales));
    // Integer division pairs the lines: 1 and 2 belong to t1, 3 and 4 to t2. Two lines of 2000
    // make up the sale's 4000.
    db.exec("INSERT INTO transaction_items SELECT 'i' || x, 't' || ((x + 1) / 2), 'p' || (x % "
            "500), NULL, 'Barang', NULL, 2000, 1000, 1, 0, 2000 FROM " +
            upTo(2 * sales));
    db.exec("INSERT INTO stock_movements SELECT 'm' || x, 'p' || (x % 500), NULL, -1, 'sale', "
            "'transaction', 't' || ((x + 1) / 2), NULL, 1600000000 + x, 'lama' FROM " +
            upTo(2 * sales));
    db.exec("PRAGMA user_version = 1");
    tx.commit();
}

QByteArray version1Digest(const QString &path)
{
    // Without OPEN_CREATE a wrong path throws instead of leaving a new empty database behind.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto &table : kVersion1Tables) {
        SQLite::Statement st(db, std::string("SELECT ") + table[1] + " FROM " + table[0] +
                                     " ORDER BY rowid");
        while (st.executeStep()) {
            for (int i = 0; i < st.getColumnCount(); ++i) {
                const SQLite::Column column = st.getColumn(i);
                // The marker keeps NULL apart from an empty text.
                hash.addData(column.isNull() ? QByteArrayView("\x01NULL")
                                             : QByteArrayView(column.getString()));
                // A zero byte ends each value, so that "ab", "c" and "a", "bc" hash differently.
                // The length is explicit because the literal would otherwise count as empty.
                hash.addData(QByteArrayView("\x00", 1));
            }
        }
        hash.addData(QByteArrayView(table[0]));
    }
    return hash.result();
}

int upgradeState(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    const int newTables =
        db.execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('cashiers', 'customers', 'customer_debt_payments')")
            .getInt();
    const int discountColumn =
        db.execAndGet("SELECT COUNT(*) FROM pragma_table_info('products') WHERE name = "
                      "'discount_price'")
            .getInt();
    if (version == 1 && newTables == 0 && discountColumn == 0)
        return 1;
    if (version == 5 && newTables == 3 && discountColumn == 1)
        return 5;
    // Signs that disagree, such as version 5 with only two of the three new tables, mean neither
    // state is complete.
    return 0;
}

} // namespace warmika::test
