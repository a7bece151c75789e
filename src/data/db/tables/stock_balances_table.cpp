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
    "CREATE TABLE IF NOT EXISTS \"stock_balances\" (\"product_id\" TEXT, \"variant_id\" TEXT, "
    "\"qty\" INTEGER NOT NULL DEFAULT 0, \"last_sale_at\" INTEGER, \"listed\" INTEGER NOT NULL "
    "DEFAULT 0, \"cost\" INTEGER NOT NULL DEFAULT 0)";
constexpr const char *kCreateIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS \"idx_stock_balances_key\" ON \"stock_balances\" "
    "(\"product_id\", \"variant_id\")";

QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    return text.replace(from, to);
}

// Whether the key ({P}, {V}) is a line of the stock lists, and its cost price: the
// rules of the stock value and the low-stock list, in one place. Both are
// plain SQL, so a trigger built from them calls no function of this program.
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

const QByteArray kRowProduct = "\"stock_balances\".\"product_id\"";
const QByteArray kRowVariant = "\"stock_balances\".\"variant_id\"";

QByteArray keyIs(const QByteArray &product, const QByteArray &variant)
{
    return "\"product_id\" = " + product + " AND \"variant_id\" IS " + variant;
}

// Makes the row of a key the catalog or the ledger now has, when it is missing.
QByteArray addKey(const QByteArray &product, const QByteArray &variant)
{
    return "INSERT INTO \"stock_balances\" (\"product_id\", \"variant_id\", \"listed\", \"cost\") "
           "SELECT " +
           product + ", " + variant + ", " + ofKey(kListed, product, variant) + ", " +
           ofKey(kCost, product, variant) +
           " WHERE NOT EXISTS (SELECT 1 FROM \"stock_balances\" WHERE " + keyIs(product, variant) +
           ");";
}

// Reads listed and cost again for the rows that match `where`.
QByteArray relist(const QByteArray &where)
{
    return "UPDATE \"stock_balances\" SET \"listed\" = " +
           ofKey(kListed, kRowProduct, kRowVariant) +
           ", \"cost\" = " + ofKey(kCost, kRowProduct, kRowVariant) + " WHERE " + where + ";";
}

// A movement counted in, or (sign -1) taken back out. Taking out a key's
// newest sale looks for the one before it in the ledger.
QByteArray count(const char *row, int sign)
{
    const QByteArray r = row;
    const QByteArray key = keyIs(r + ".\"product_id\"", r + ".\"variant_id\"");
    const QByteArray lastSale =
        sign > 0
            ? QByteArray("CASE WHEN " + r + ".\"type\" = 'sale' AND (\"last_sale_at\" IS NULL OR " +
                         r + ".\"created_at\" > \"last_sale_at\") THEN " + r +
                         ".\"created_at\" ELSE \"last_sale_at\" END")
            : QByteArray(
                  "CASE WHEN " + r + ".\"type\" = 'sale' AND " + r +
                  ".\"created_at\" >= \"last_sale_at\" THEN (SELECT MAX(m.\"created_at\") FROM "
                  "\"stock_movements\" AS m WHERE m.\"product_id\" = " +
                  r + ".\"product_id\" AND m.\"variant_id\" IS " + r +
                  ".\"variant_id\" AND m.\"type\" = 'sale') ELSE \"last_sale_at\" END");
    return (sign > 0 ? addKey(r + ".\"product_id\"", r + ".\"variant_id\"") : QByteArray()) +
           "UPDATE \"stock_balances\" SET \"qty\" = \"qty\" " + (sign > 0 ? "+ " : "- ") + r +
           ".\"qty_change\", \"last_sale_at\" = " + lastSale + " WHERE " + key + ";";
}

using schema_objects::Object;

Object trigger(const QByteArray &name, const QByteArray &event, const QByteArray &body)
{
    return {"trigger", name,
            "CREATE TRIGGER \"" + name + "\" " + event + " BEGIN " + body + " END"};
}

// The table, its index (made with IF NOT EXISTS, so any text) and its triggers.
const schema_objects::Objects &objects()
{
    static const schema_objects::Objects all = {
        {"table", "stock_balances", {}},
        {"index", "idx_stock_balances_key", {}},
        trigger("stock_balances_movement_insert", "AFTER INSERT ON \"stock_movements\"",
                count("NEW", 1)),
        trigger("stock_balances_movement_delete", "AFTER DELETE ON \"stock_movements\"",
                count("OLD", -1)),
        trigger("stock_balances_movement_update",
                "AFTER UPDATE OF \"product_id\", \"variant_id\", \"qty_change\", \"type\", "
                "\"created_at\" ON \"stock_movements\"",
                count("OLD", -1) + " " + count("NEW", 1)),
        // A product's own key, and its variants' keys, which it lists or not.
        trigger("stock_balances_product_insert", "AFTER INSERT ON \"products\"",
                addKey("NEW.\"id\"", "NULL") + " " + relist("\"product_id\" = NEW.\"id\"")),
        trigger("stock_balances_product_update",
                "AFTER UPDATE OF \"id\", \"cost_price\", \"is_active\", \"deleted_at\", "
                "\"has_variants\" ON \"products\"",
                addKey("NEW.\"id\"", "NULL") + " " +
                    relist("\"product_id\" IN (OLD.\"id\", NEW.\"id\")")),
        trigger("stock_balances_product_delete", "AFTER DELETE ON \"products\"",
                relist("\"product_id\" = OLD.\"id\"")),
        trigger("stock_balances_variant_insert", "AFTER INSERT ON \"product_variants\"",
                addKey("NEW.\"product_id\"", "NEW.\"id\"") + " " +
                    relist(keyIs("NEW.\"product_id\"", "NEW.\"id\""))),
        trigger("stock_balances_variant_update",
                "AFTER UPDATE OF \"id\", \"product_id\", \"cost_price\", \"deleted_at\" ON "
                "\"product_variants\"",
                addKey("NEW.\"product_id\"", "NEW.\"id\"") + " " +
                    relist("(" + keyIs("OLD.\"product_id\"", "OLD.\"id\"") + ") OR (" +
                           keyIs("NEW.\"product_id\"", "NEW.\"id\"") + ")")),
        trigger("stock_balances_variant_delete", "AFTER DELETE ON \"product_variants\"",
                relist(keyIs("OLD.\"product_id\"", "OLD.\"id\""))),
    };
    return all;
}

// What the table should hold, from the ledger and the catalog: every key of
// either, with its sums and its place in the lists.
const QByteArray kExpected =
    "SELECT k.\"product_id\", k.\"variant_id\", IFNULL(s.\"qty\", 0) AS \"qty\", "
    "s.\"last_sale_at\", " +
    ofKey(kListed, "k.\"product_id\"", "k.\"variant_id\"") + " AS \"listed\", " +
    ofKey(kCost, "k.\"product_id\"", "k.\"variant_id\"") +
    " AS \"cost\" FROM (SELECT \"product_id\", \"variant_id\" FROM \"stock_movements\" UNION "
    "SELECT \"id\", NULL FROM \"products\" UNION SELECT \"product_id\", \"id\" FROM "
    "\"product_variants\") AS k LEFT JOIN (SELECT \"product_id\", \"variant_id\", "
    "SUM(\"qty_change\") AS \"qty\", MAX(CASE WHEN \"type\" = 'sale' THEN \"created_at\" END) "
    "AS \"last_sale_at\" FROM \"stock_movements\" GROUP BY \"product_id\", \"variant_id\") AS s "
    "ON s.\"product_id\" = k.\"product_id\" AND s.\"variant_id\" IS k.\"variant_id\"";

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
                       kExpected)
                .constData());
}

void build(SQLite::Database &db)
{
    db.exec(kCreateTable);
    db.exec(kCreateIndex);
    // A trigger of an older make is replaced; the rows are counted afresh,
    // since movements may have been written while it was missing.
    dropTriggers(db);
    createTriggers(db);
    rebuild(db);
}

long long wrongRows(SQLite::Database &db)
{
    const QByteArray stored = "SELECT \"product_id\", \"variant_id\", \"qty\", "
                              "\"last_sale_at\", \"listed\", \"cost\" FROM \"stock_balances\"";
    // A row of a key that neither the ledger nor the catalog has is harmless
    // while it counts nothing (a movement written and taken back).
    const QByteArray idle = " WHERE NOT (\"qty\" = 0 AND \"last_sale_at\" IS NULL AND "
                            "\"listed\" = 0)";
    const QByteArray count =
        "SELECT (SELECT COUNT(*) FROM (" + kExpected + " EXCEPT " + stored +
        ")) + (SELECT COUNT(*) FROM (" + stored + idle + " EXCEPT " + kExpected +
        ")) + (SELECT COUNT(*) FROM (SELECT 1 FROM \"stock_balances\" GROUP BY \"product_id\", "
        "\"variant_id\" HAVING COUNT(*) > 1))";
    SQLite::Statement st(db, count.constData());
    st.executeStep();
    return st.getColumn(0).getInt64();
}

} // namespace warmika::StockBalancesTable
