#include "data/db/tables/stock_balances_table.h"

#include "data/db/tables/schema_objects.h"

#include <QByteArray>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace warmika::StockBalancesTable {

namespace {

// No constraint that could fail: a trigger that refused a row would refuse the
// movement (or the product) that someone else wrote.
constexpr const char *kCreateTable =
    "CREATE TABLE \"stock_balances\" (\"product_id\" TEXT, \"variant_id\" TEXT, "
    "\"qty\" INTEGER NOT NULL DEFAULT 0, \"last_sale_at\" INTEGER, \"listed\" INTEGER DEFAULT 0, "
    "\"cost\" INTEGER DEFAULT 0)";
constexpr const char *kCreateIndex =
    "CREATE UNIQUE INDEX \"idx_stock_balances_key\" ON \"stock_balances\" "
    "(\"product_id\", \"variant_id\")";

QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    return text.replace(from, to);
}

// Whether the key ({P}, {V}) is a line of the stock lists, and its cost price:
// the rules of the stock value and the low-stock list, for building the table
// and checking it. The triggers keep the same rules, each for the one row it
// was given (so that the file's schema, which every opening reads, stays
// short). All of it is plain SQL: a trigger calls no function of this program.
const QByteArray kListed =
    "CASE WHEN {V} IS NULL THEN IFNULL((SELECT p.\"deleted_at\" IS NULL AND p.\"is_active\" = "
    "1 AND p.\"has_variants\" = 0 FROM \"products\" AS p WHERE p.\"id\" = {P}), 0) ELSE "
    "IFNULL((SELECT v.\"deleted_at\" IS NULL AND p.\"deleted_at\" IS NULL AND p.\"is_active\" = 1 "
    "AND p.\"has_variants\" = 1 FROM \"product_variants\" AS v JOIN \"products\" AS p ON p.\"id\" "
    "= v.\"product_id\" WHERE v.\"id\" = {V} AND v.\"product_id\" = {P}), 0) END";
const QByteArray kCost =
    "CASE WHEN {V} IS NULL THEN IFNULL((SELECT p.\"cost_price\" FROM \"products\" AS p WHERE "
    "p.\"id\" = {P}), 0) ELSE IFNULL((SELECT v.\"cost_price\" FROM \"product_variants\" AS v "
    "WHERE v.\"id\" = {V} AND v.\"product_id\" = {P}), 0) END";

QByteArray ofKey(const QByteArray &expression, const QByteArray &product, const QByteArray &variant)
{
    return replaced(replaced(expression, "{V}", variant), "{P}", product);
}

// The row of a key, made when it is missing: unlisted until the catalog says
// otherwise. Every key of the catalog has its row from the moment the product
// or variant is written, so a key first seen in the ledger is not a line of
// the lists.
QByteArray addKey(const QByteArray &product, const QByteArray &variant)
{
    return "INSERT INTO stock_balances (product_id, variant_id) SELECT " + product + ", " +
           variant +
           " WHERE NOT EXISTS (SELECT 1 FROM stock_balances WHERE product_id = " + product +
           " AND variant_id IS " + variant + ");";
}

// A movement counted in, or (sign -1) taken back out. Taking out a key's
// newest sale looks for the one before it in the ledger.
QByteArray count(const QByteArray &r, int sign)
{
    const QByteArray lastSale =
        sign > 0 ? QByteArray("CASE WHEN " + r + ".type = 'sale' AND (last_sale_at IS NULL OR " +
                              r + ".created_at > last_sale_at) THEN " + r +
                              ".created_at ELSE last_sale_at END")
                 : QByteArray("CASE WHEN " + r + ".type = 'sale' AND " + r +
                              ".created_at >= last_sale_at THEN (SELECT MAX(m.created_at) FROM "
                              "stock_movements AS m WHERE m.product_id = " +
                              r + ".product_id AND m.variant_id IS " + r +
                              ".variant_id AND m.type = 'sale') ELSE last_sale_at END");
    return (sign > 0 ? addKey(r + ".product_id", r + ".variant_id") : QByteArray()) +
           "UPDATE stock_balances SET qty = qty " + (sign > 0 ? "+ " : "- ") + r +
           ".qty_change, last_sale_at = " + lastSale + " WHERE product_id = " + r +
           ".product_id AND variant_id IS " + r + ".variant_id;";
}

// A product written: its own key, listed by its own columns, and its
// variants' keys, listed when it is a product with variants.
const QByteArray kProductWritten =
    addKey("NEW.id", "NULL") +
    " UPDATE stock_balances SET listed = CASE WHEN variant_id IS NULL THEN NEW.deleted_at IS NULL "
    "AND NEW.is_active = 1 AND NEW.has_variants = 0 ELSE NEW.deleted_at IS NULL AND "
    "NEW.is_active = 1 AND NEW.has_variants = 1 AND EXISTS (SELECT 1 FROM product_variants AS v "
    "WHERE v.id = stock_balances.variant_id AND v.product_id = NEW.id AND v.deleted_at IS NULL) "
    "END, cost = CASE WHEN variant_id IS NULL THEN NEW.cost_price ELSE cost END WHERE product_id "
    "= NEW.id;";
// A variant written: its key, listed when its product lists its variants.
const QByteArray kVariantWritten =
    addKey("NEW.product_id", "NEW.id") +
    " UPDATE stock_balances SET listed = NEW.deleted_at IS NULL AND EXISTS (SELECT 1 FROM "
    "products AS p WHERE p.id = NEW.product_id AND p.deleted_at IS NULL AND p.is_active = 1 AND "
    "p.has_variants = 1), cost = NEW.cost_price WHERE product_id = NEW.product_id AND variant_id "
    "= NEW.id;";

using schema_objects::Object;

Object trigger(const QByteArray &name, const QByteArray &event, const QByteArray &body)
{
    return {"trigger", name, "CREATE TRIGGER " + name + " " + event + " BEGIN " + body + " END"};
}

// The table, its index and its triggers, each by its exact text: a file whose
// table was made otherwise gets it made again. A key that the catalog no
// longer has is simply unlisted.
const schema_objects::Objects &objects()
{
    static const schema_objects::Objects all = {
        {"table", "stock_balances", kCreateTable},
        {"index", "idx_stock_balances_key", kCreateIndex},
        trigger("stock_balances_movement_insert", "AFTER INSERT ON stock_movements",
                count("NEW", 1)),
        trigger("stock_balances_movement_delete", "AFTER DELETE ON stock_movements",
                count("OLD", -1)),
        trigger("stock_balances_movement_update",
                "AFTER UPDATE OF product_id, variant_id, qty_change, type, created_at ON "
                "stock_movements",
                count("OLD", -1) + " " + count("NEW", 1)),
        trigger("stock_balances_product_insert", "AFTER INSERT ON products", kProductWritten),
        trigger("stock_balances_product_update",
                "AFTER UPDATE OF id, cost_price, is_active, deleted_at, has_variants ON products",
                "UPDATE stock_balances SET listed = 0 WHERE product_id = OLD.id AND OLD.id IS NOT "
                "NEW.id; " +
                    kProductWritten),
        trigger("stock_balances_product_delete", "AFTER DELETE ON products",
                "UPDATE stock_balances SET listed = 0 WHERE product_id = OLD.id;"),
        trigger("stock_balances_variant_insert", "AFTER INSERT ON product_variants",
                kVariantWritten),
        trigger("stock_balances_variant_update",
                "AFTER UPDATE OF id, product_id, cost_price, deleted_at ON product_variants",
                "UPDATE stock_balances SET listed = 0 WHERE product_id = OLD.product_id AND "
                "variant_id = OLD.id AND (OLD.product_id IS NOT NEW.product_id OR OLD.id IS NOT "
                "NEW.id); " +
                    kVariantWritten),
        trigger("stock_balances_variant_delete", "AFTER DELETE ON product_variants",
                "UPDATE stock_balances SET listed = 0 WHERE product_id = OLD.product_id AND "
                "variant_id = OLD.id;"),
    };
    return all;
}

// What the table should hold, from the ledger and the catalog: every key of
// either, with its sums and its place in the lists.
// What the table should hold, from the ledger and the catalog: every key of
// either, with its sums and its place in the lists. Without the newest sales
// the ledger's sums come from its index alone, a pass that costs a fraction
// of the one that reads every movement's type and time.
QByteArray expected(bool withLastSale)
{
    const QByteArray lastSale =
        withLastSale ? "MAX(CASE WHEN type = 'sale' THEN created_at END)" : "NULL";
    // The ledger's keys summed first (from its index), then put together with
    // the catalog's keys: one small grouping instead of a union of every
    // movement.
    return "SELECT g.product_id, g.variant_id, g.qty, g.last_sale_at, " +
           ofKey(kListed, "g.product_id", "g.variant_id") + " AS listed, " +
           ofKey(kCost, "g.product_id", "g.variant_id") +
           " AS cost FROM (WITH s AS MATERIALIZED (SELECT product_id, variant_id, "
           "SUM(qty_change) AS qty, " +
           lastSale +
           " AS last_sale_at FROM stock_movements GROUP BY product_id, variant_id) SELECT "
           "product_id, variant_id, SUM(qty) AS qty, MAX(last_sale_at) AS last_sale_at FROM "
           "(SELECT product_id, variant_id, qty, last_sale_at FROM s UNION ALL SELECT id, NULL, 0, "
           "NULL FROM products UNION ALL SELECT product_id, id, 0, NULL FROM product_variants) "
           "GROUP BY product_id, variant_id) AS g";
}

} // namespace

bool exists(SQLite::Database &db)
{
    return schema_objects::tableExists(db, kName);
}

bool usable(SQLite::Database &db)
{
    return schema_objects::tableAndTriggerExist(db, kName, "stock_balances_movement_insert");
}

bool isOwnTrigger(const char *name, const char *sql)
{
    return schema_objects::isOwnTrigger(objects(), name, sql);
}

bool inPlace(SQLite::Database &db)
{
    return schema_objects::inPlace(db, objects());
}

void dropTriggers(SQLite::Database &db)
{
    schema_objects::dropTriggers(db, objects());
}

void createTriggers(SQLite::Database &db)
{
    schema_objects::createTriggers(db, objects());
}

void rebuild(SQLite::Database &db)
{
    db.exec("DELETE FROM \"stock_balances\"");
    db.exec(QByteArray("INSERT INTO \"stock_balances\" (\"product_id\", \"variant_id\", \"qty\", "
                       "\"last_sale_at\", \"listed\", \"cost\") " +
                       expected(true))
                .constData());
}

void build(SQLite::Database &db)
{
    // The rows are counted afresh anyway: a table made otherwise goes whole.
    if (!schema_objects::inPlace(db, {objects().at(0)})) {
        db.exec("DROP TABLE IF EXISTS \"stock_balances\"");
        db.exec(kCreateTable);
    }
    if (!schema_objects::inPlace(db, {objects().at(1)})) {
        db.exec("DROP INDEX IF EXISTS \"idx_stock_balances_key\"");
        db.exec(kCreateIndex);
    }
    // A trigger of an older make is replaced; the rows are counted afresh,
    // since movements may have been written while it was missing.
    dropTriggers(db);
    createTriggers(db);
    rebuild(db);
}

long long wrongRows(SQLite::Database &db, bool withLastSale)
{
    // Compared as the readers take them: a key is listed or not (a NULL is
    // not), and its cost counts only while it is listed.
    const QByteArray columns =
        "SELECT product_id, variant_id, qty, " +
        QByteArray(withLastSale ? "last_sale_at" : "NULL AS last_sale_at") +
        ", IFNULL(listed, 0) AS listed, CASE WHEN listed = 1 THEN cost END AS cost FROM ";
    const QByteArray fromLedger = columns + "(" + expected(withLastSale) + ")";
    const QByteArray stored = columns + "stock_balances";
    // A row of a key that neither the ledger nor the catalog has is harmless
    // while it counts nothing (a movement written and taken back).
    const QByteArray idle =
        " WHERE NOT (qty = 0 AND last_sale_at IS NULL AND IFNULL(listed, 0) = 0)";
    // Each side read once.
    const QByteArray count =
        "WITH e AS MATERIALIZED (" + fromLedger + "), b AS MATERIALIZED (" + stored +
        ") SELECT (SELECT COUNT(*) FROM (SELECT * FROM e EXCEPT SELECT * FROM b)) + (SELECT "
        "COUNT(*) FROM (SELECT * FROM b" +
        idle +
        " EXCEPT SELECT * FROM e)) + (SELECT COUNT(*) FROM (SELECT 1 FROM stock_balances GROUP "
        "BY product_id, variant_id HAVING COUNT(*) > 1))";
    SQLite::Statement st(db, count.constData());
    st.executeStep();
    return st.getColumn(0).getInt64();
}

} // namespace warmika::StockBalancesTable
