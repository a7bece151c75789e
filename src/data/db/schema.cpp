#include "data/db/schema.h"

#include "data/db/app_database.h"
#include "data/db/database_error.h"
#include "data/db/shared_tables.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_outbox_table.h"
#include "data/db/tables/sync_positions_table.h"
#include "data/db/tables/sync_refusals_table.h"
#include "data/db/tables/sync_state_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>
#include <string>

namespace warmika::schema {

void createAll(SQLite::Database &db)
{
    for (const TableInfo *table :
         {&CategoriesTable::info(), &ProductsTable::info(), &ProductVariantsTable::info(),
          &StockMovementsTable::info(), &TransactionsTable::info(), &TransactionItemsTable::info(),
          &SettingsTable::info(), &CashiersTable::info(), &CustomersTable::info(),
          &CustomerDebtPaymentsTable::info()}) {
        db.exec(table->createSql);
    }
    db.exec("CREATE INDEX idx_products_sku ON products (sku)");
}

void createSideTables(SQLite::Database &db)
{
    db.exec(DrawerOpeningsTable::info().createSql);
    for (const TableInfo *table :
         {&SyncStateTable::info(), &SyncOutboxTable::info(), &SyncPositionsTable::info(),
          &SyncRefusalsTable::info(), &SyncDevicesTable::info()}) {
        db.exec(table->createSql);
    }
    db.exec(SyncOutboxTable::kRowIndexSql);
    sharedtables::createOutboxTriggers(db);
}

const std::vector<SpeedIndex> &speedIndexes()
{
    static const std::vector<SpeedIndex> indexes = {
        // The code lookup's own index, for a file that was upgraded from an older
        // version without it; a new file has it from its creation.
        {"idx_products_sku", "CREATE INDEX IF NOT EXISTS idx_products_sku ON products (sku)"},
        // Stock on hand of one key, and of every key in one grouped pass; the
        // quantity is in the index so the sums never touch the table.
        {"idx_stock_movements_key",
         "CREATE INDEX IF NOT EXISTS idx_stock_movements_key ON stock_movements "
         "(product_id, variant_id, qty_change)"},
        // Recent movements of one type: the products sold lately (slow movers).
        {"idx_stock_movements_type_created_at",
         "CREATE INDEX IF NOT EXISTS idx_stock_movements_type_created_at ON stock_movements "
         "(type, created_at, product_id)"},
        // The sales history reads sales by date, newest first.
        {"idx_transactions_created_at",
         "CREATE INDEX IF NOT EXISTS idx_transactions_created_at ON transactions (created_at)"},
        // The sales figures of a date range are summed from the index alone.
        {"idx_transactions_status_created_at",
         "CREATE INDEX IF NOT EXISTS idx_transactions_status_created_at ON transactions "
         "(status, created_at, total)"},
        // The sales of a long range in the order of their id, which is the
        // order of their lines' index: the lines of a year are then read page
        // after page instead of one random page per sale.
        {"idx_transactions_id_status_created_at",
         "CREATE INDEX IF NOT EXISTS idx_transactions_id_status_created_at ON transactions "
         "(id, status, created_at)"},
        // A customer's purchase history.
        {"idx_transactions_customer_id",
         "CREATE INDEX IF NOT EXISTS idx_transactions_customer_id ON transactions (customer_id)"},
        // The lines of a sale, with what the report sums of them (sold, revenue,
        // profit per product), so a report never reads the lines' rows. It takes
        // the place of an index on the sale alone, which older files may still
        // hold.
        {"idx_transaction_items_report",
         "CREATE INDEX IF NOT EXISTS idx_transaction_items_report ON transaction_items "
         "(transaction_id, product_id, variant_id, qty, line_total, cost_snapshot)"},
        // A customer's outstanding debt, and every customer's in one grouped
        // pass (who owes what); the amount is in the index so the sums never
        // touch the table. It takes the place of an index on the customer
        // alone, which older files may still hold.
        {"idx_customer_debt_payments_customer_amount",
         "CREATE INDEX IF NOT EXISTS idx_customer_debt_payments_customer_amount ON "
         "customer_debt_payments (customer_id, amount)"},
    };
    return indexes;
}

int missingSpeedIndexes(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    int missing = 0;
    for (const SpeedIndex &index : speedIndexes()) {
        st.bind(1, index.name);
        if (!st.executeStep())
            ++missing;
        st.reset();
    }
    return missing;
}

void createSpeedIndexes(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    for (const SpeedIndex &index : speedIndexes())
        db.exec(index.createSql);
    tx.commit();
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

// A file without a schema version is new to us: it must hold no tables.
static bool holdsOtherTables(SQLite::Database &db)
{
    return db.execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")
               .getInt() > 0;
}

void bringToCurrentVersion(SQLite::Database &db)
{
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > AppDatabase::kSchemaVersion) {
        // A newer program wrote this file; stamping it down would make that
        // program run its own upgrades over it a second time.
        throw DatabaseError(
            DatabaseError::Kind::NewerVersion,
            QStringLiteral("Berkas database dibuat oleh versi program yang lebih baru (skema "
                           "%1); versi ini hanya mengenal skema %2.")
                .arg(version)
                .arg(AppDatabase::kSchemaVersion));
    }
    if (version == 0 && holdsOtherTables(db)) {
        // Another program's database under our name: adding the shop's tables
        // to it would change a file that is not ours.
        throw DatabaseError(DatabaseError::Kind::NotADatabase,
                            DatabaseError::messageFor(DatabaseError::Kind::NotADatabase));
    }
    if (version < AppDatabase::kSchemaVersion) {
        SQLite::Transaction tx(db);
        if (version == 0)
            createAll(db);
        else
            upgrade(db, version);
        // Built through Qt: GCC 12 at -O3 misreads a literal plus std::to_string
        // as an overflow in some unity batches.
        db.exec(QByteArray("PRAGMA user_version = ")
                    .append(QByteArray::number(AppDatabase::kSchemaVersion))
                    .constData());
        tx.commit();
    }
}

void migrate(SQLite::Database &db)
{
    bringToCurrentVersion(db);
    createSideTables(db);
    // Also for files already at the current version: they were written before
    // these indexes existed.
    createSpeedIndexes(db);
}

} // namespace warmika::schema
