#include "data/db/schema.h"

#include "data/db/app_database.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>

namespace warmika::schema {

void createAll(SQLite::Database &db)
{
    for (const TableInfo *table : {
             &CategoriesTable::info(), &ProductsTable::info(), &ProductVariantsTable::info(),
             &StockMovementsTable::info(), &TransactionsTable::info(),
             &TransactionItemsTable::info(), &SettingsTable::info(), &CashiersTable::info(),
             &CustomersTable::info(), &CustomerDebtPaymentsTable::info()}) {
        db.exec(table->createSql);
    }
    db.exec("CREATE INDEX idx_products_sku ON products (sku)");
}

static void upgrade(SQLite::Database &db, int from)
{
    if (from < 2)
        db.exec(CashiersTable::info().createSql);
    if (from < 3)
        db.exec(CustomersTable::info().createSql);
    if (from < 4)
        db.exec(CustomerDebtPaymentsTable::info().createSql);
    if (from < 5)
        db.exec("ALTER TABLE products ADD COLUMN \"discount_price\" INTEGER NULL");
}

void migrate(SQLite::Database &db)
{
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version == AppDatabase::kSchemaVersion)
        return;
    if (version > AppDatabase::kSchemaVersion) {
        // A newer program wrote this file; stamping it down would make that
        // program run its own upgrades over it a second time.
        throw std::runtime_error("Berkas database dibuat oleh versi program yang lebih baru "
                                 "(skema " +
                                 std::to_string(version) + "); versi ini hanya mengenal skema " +
                                 std::to_string(AppDatabase::kSchemaVersion) + ".");
    }
    SQLite::Transaction tx(db);
    if (version == 0)
        createAll(db);
    else
        upgrade(db, version);
    db.exec("PRAGMA user_version = " + std::to_string(AppDatabase::kSchemaVersion));
    tx.commit();
}

} // namespace warmika::schema
