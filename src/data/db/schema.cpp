#include "data/db/schema.h"

#include "data/db/app_database.h"
#include "data/db/database_error.h"
#include "data/db/shared_tables.h"
#include "data/db/tables/cash_movements_table.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/categories_table.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/db/tables/product_search_table.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/sale_voids_table.h"
#include "data/db/tables/settings_table.h"
#include "data/db/tables/shifts_table.h"
#include "data/db/tables/stock_balances_table.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/sync_devices_table.h"
#include "data/db/tables/sync_outbox_table.h"
#include "data/db/tables/sync_positions_table.h"
#include "data/db/tables/sync_refusals_table.h"
#include "data/db/tables/sync_state_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/db/tables/z_reports_table.h"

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

const std::vector<AddedColumn> &addedColumns()
{
    static const std::vector<AddedColumn> columns = {
        {TransactionsTable::kName, "shift_id", "TEXT"},
        {CustomerDebtPaymentsTable::kName, "shift_id", "TEXT"},
        {DrawerOpeningsTable::kName, "shift_id", "TEXT"},
    };
    return columns;
}

namespace {

bool hasColumn(SQLite::Database &db, const char *table, const char *column)
{
    SQLite::Statement st(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    st.bind(1, table);
    st.bind(2, column);
    return st.executeStep();
}

// A savepoint, not a transaction: the caller may already be inside one.
class SavePoint
{
public:
    explicit SavePoint(SQLite::Database &db)
        : m_db(db)
    {
        m_db.exec("SAVEPOINT side_tables");
    }
    ~SavePoint()
    {
        if (m_open) {
            try {
                m_db.exec("ROLLBACK TO side_tables");
                m_db.exec("RELEASE side_tables");
            } catch (const std::exception &) {
            }
        }
    }
    SavePoint(const SavePoint &) = delete;
    SavePoint &operator=(const SavePoint &) = delete;
    void release()
    {
        m_db.exec("RELEASE side_tables");
        m_open = false;
    }

private:
    SQLite::Database &m_db;
    bool m_open = true;
};

} // namespace

void createSideTables(SQLite::Database &db)
{
    SavePoint savePoint(db);
    for (const TableInfo *table :
         {&DrawerOpeningsTable::info(), &ShiftsTable::info(), &CashMovementsTable::info(),
          &ZReportsTable::info(), &SaleVoidsTable::info(), &RefundsTable::info(),
          &RefundItemsTable::info()}) {
        db.exec(table->createSql);
    }
    for (const AddedColumn &added : addedColumns()) {
        if (!hasColumn(db, added.table, added.column)) {
            db.exec(QByteArray("ALTER TABLE \"")
                        .append(added.table)
                        .append("\" ADD COLUMN \"")
                        .append(added.column)
                        .append("\" ")
                        .append(added.type)
                        .append(" NULL")
                        .constData());
        }
    }
    db.exec(ZReportsTable::kUniqueShift);
    db.exec(ZReportsTable::kUniqueNumber);
    // The rows of one shift: only rows made in a shift are in these indexes,
    // so a shop's years of sales before shifts cost nothing.
    db.exec("CREATE INDEX IF NOT EXISTS \"idx_transactions_shift\" ON \"transactions\" "
            "(\"shift_id\") WHERE \"shift_id\" IS NOT NULL");
    db.exec("CREATE INDEX IF NOT EXISTS \"idx_customer_debt_payments_shift\" ON "
            "\"customer_debt_payments\" (\"shift_id\") WHERE \"shift_id\" IS NOT NULL");
    db.exec("CREATE INDEX IF NOT EXISTS \"idx_drawer_openings_shift\" ON \"drawer_openings\" "
            "(\"shift_id\") WHERE \"shift_id\" IS NOT NULL");
    db.exec("CREATE INDEX IF NOT EXISTS \"idx_cash_movements_shift\" ON \"cash_movements\" "
            "(\"shift_id\")");
    for (const TableInfo *table :
         {&SyncStateTable::info(), &SyncOutboxTable::info(), &SyncPositionsTable::info(),
          &SyncRefusalsTable::info(), &SyncDevicesTable::info()}) {
        db.exec(table->createSql);
    }
    sharedtables::createOutboxIndex(db);
    sharedtables::createOutboxTriggers(db);
    savePoint.release();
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
        // A sale's refunds and voids (the history's marks, a return's checks),
        // and the refunds of a period with their lines (the reports). The side
        // tables exist by the time these are made.
        {"idx_refunds_transaction_id",
         "CREATE INDEX IF NOT EXISTS idx_refunds_transaction_id ON refunds (transaction_id)"},
        {"idx_refunds_created_at",
         "CREATE INDEX IF NOT EXISTS idx_refunds_created_at ON refunds (created_at)"},
        {"idx_refund_items_refund_id",
         "CREATE INDEX IF NOT EXISTS idx_refund_items_refund_id ON refund_items (refund_id)"},
        {"idx_refund_items_transaction_id",
         "CREATE INDEX IF NOT EXISTS idx_refund_items_transaction_id ON refund_items "
         "(transaction_id, transaction_item_id, qty)"},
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

bool derivedDataInPlace(SQLite::Database &db)
{
    return StockBalancesTable::inPlace(db) && ProductSearchTable::inPlace(db);
}

void buildDerivedData(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    if (!StockBalancesTable::inPlace(db))
        StockBalancesTable::build(db);
    if (!ProductSearchTable::inPlace(db))
        ProductSearchTable::build(db);
    tx.commit();
}

bool repairDerivedData(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    bool wrong = false;
    // The stock figures; the newest sales only with the full comparison,
    // which would more than double the time every opening of a file of a
    // few hundred megabytes takes.
    if (StockBalancesTable::wrongRows(db, false) > 0) {
        StockBalancesTable::rebuild(db);
        wrong = true;
    }
    if (!ProductSearchTable::isRight(db)) {
        ProductSearchTable::rebuild(db);
        wrong = true;
    }
    tx.commit();
    return wrong;
}

void dropDerivedData(SQLite::Database &db)
{
    beforeWipe(db);
    db.exec("DROP TABLE IF EXISTS \"stock_balances\"");
    db.exec("DROP TABLE IF EXISTS \"product_search\"");
}

void beforeWipe(SQLite::Database &db)
{
    StockBalancesTable::dropTriggers(db);
    ProductSearchTable::dropTriggers(db);
}

void afterWipe(SQLite::Database &db)
{
    if (StockBalancesTable::exists(db)) {
        db.exec("DELETE FROM \"stock_balances\"");
        StockBalancesTable::createTriggers(db);
    }
    if (ProductSearchTable::exists(db)) {
        ProductSearchTable::clear(db);
        ProductSearchTable::createTriggers(db);
    }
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

void createAsOfVersion(SQLite::Database &db, int version)
{
    createAll(db);
    // upgrade(), undone from its last step back.
    if (version < 5)
        db.exec("ALTER TABLE products DROP COLUMN \"discount_price\"");
    if (version < 4)
        db.exec("DROP TABLE customer_debt_payments");
    if (version < 3)
        db.exec("DROP TABLE customers");
    if (version < 2)
        db.exec("DROP TABLE cashiers");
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
    if (!derivedDataInPlace(db))
        buildDerivedData(db);
}

} // namespace warmika::schema
