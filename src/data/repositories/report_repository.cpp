#include "data/repositories/report_repository.h"

#include "core/clock.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/product_variants_table.h"

#include <QHash>

#include <utility>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Products the catalog offers for sale, in the order they were added.
QList<Product> listedProducts(SQLite::Database &db)
{
    SQLite::Statement st = sql::prepare(
        db, u"SELECT "_s + selectList(ProductsTable::info()) +
                u" FROM \"products\" WHERE \"deleted_at\" IS NULL AND \"is_active\" = 1"
                u" ORDER BY rowid"_s);
    QList<Product> products;
    while (st.executeStep())
        products.append(Product::fromRow(st));
    return products;
}

// Variants still in use, grouped by product, each group in the order added.
QHash<QString, QList<ProductVariant>> variantsByProduct(SQLite::Database &db)
{
    SQLite::Statement st = sql::prepare(
        db, u"SELECT "_s + selectList(ProductVariantsTable::info()) +
                u" FROM \"product_variants\" WHERE \"deleted_at\" IS NULL ORDER BY rowid"_s);
    QHash<QString, QList<ProductVariant>> variants;
    while (st.executeStep()) {
        ProductVariant variant = ProductVariant::fromRow(st);
        variants[variant.productId].append(std::move(variant));
    }
    return variants;
}

// Stock on hand of every key in one pass over the ledger: a product's own stock
// (movements without a variant) and each variant's stock are kept apart.
struct StockOnHand
{
    QHash<QString, qint64> own;
    QHash<std::pair<QString, QString>, qint64> variants;
};

StockOnHand stockOnHand(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT \"product_id\", \"variant_id\", SUM(\"qty_change\")"
                             " FROM \"stock_movements\" GROUP BY \"product_id\", \"variant_id\"");
    StockOnHand stock;
    while (st.executeStep()) {
        const QString productId = readText(st, 0);
        const std::optional<QString> variantId = readOptText(st, 1);
        const qint64 sum = readInt(st, 2);
        if (variantId)
            stock.variants.insert({productId, *variantId}, sum);
        else
            stock.own.insert(productId, sum);
    }
    return stock;
}

} // namespace

QFuture<ReportData> ReportRepository::fetchReportData(const QDateTime &start, const QDateTime &end)
{
    const qint64 from = toStoredSeconds(start);
    const qint64 until = toStoredSeconds(end);
    const QString completed = toStored(TransactionStatus::completed);
    return m_db.run([from, until, completed](SQLite::Database &db) {
        ReportData data;
        SQLite::Statement sales = sql::prepare(
            db, u"SELECT "_s + selectList(TransactionsTable::info()) +
                    u" FROM \"transactions\" WHERE \"status\" = ?"
                    u" AND \"created_at\" >= ? AND \"created_at\" < ?"_s);
        sql::bindAll(sales, {completed, from, until});
        while (sales.executeStep())
            data.transactions.append(Transaction::fromRow(sales));
        if (data.transactions.isEmpty())
            return data;

        // The lines are selected by the same range condition instead of a list of
        // sale ids, so a range of any size stays within SQLite's parameter limit.
        // Both reads run in one job: no write can slip in between them.
        SQLite::Statement lines = sql::prepare(
            db, u"SELECT "_s + selectList(TransactionItemsTable::info(), u"i"_s) +
                    u" FROM \"transaction_items\" AS i"
                    u" JOIN \"transactions\" AS t ON t.\"id\" = i.\"transaction_id\""
                    u" WHERE t.\"status\" = ? AND t.\"created_at\" >= ? AND t.\"created_at\" < ?"
                    u" ORDER BY i.rowid"_s);
        sql::bindAll(lines, {completed, from, until});
        while (lines.executeStep())
            data.items.append(TransactionItem::fromRow(lines));
        return data;
    });
}

QFuture<ReportData> ReportRepository::fetchReportData(const DateRange &range)
{
    return fetchReportData(range.start, range.end);
}

QFuture<QList<StockValueEntry>> ReportRepository::stockValueEntries()
{
    return m_db.run([](SQLite::Database &db) {
        const QList<Product> products = listedProducts(db);
        const QHash<QString, QList<ProductVariant>> variants = variantsByProduct(db);
        const StockOnHand stock = stockOnHand(db);

        QList<StockValueEntry> entries;
        for (const Product &product : products) {
            if (!product.hasVariants) {
                entries.append({product.name, stock.own.value(product.id, 0), product.costPrice});
                continue;
            }
            // A product sold through variants has no entry of its own.
            for (const ProductVariant &variant : variants.value(product.id)) {
                entries.append({QString(product.name + u" - "_s + variant.name),
                                stock.variants.value({product.id, variant.id}, 0),
                                variant.costPrice});
            }
        }
        return entries;
    });
}

QFuture<QList<Product>> ReportRepository::slowMovingProducts(const QDateTime &now)
{
    const qint64 cutOff = toStoredSeconds(now) - kSlowMovingSeconds;
    const QString sale = toStored(StockMovementType::sale);
    return m_db.run([cutOff, sale](SQLite::Database &db) {
        const QList<Product> products = listedProducts(db);

        // Only sales count as movement: stock in, adjustments and stock-takes do not.
        SQLite::Statement st(db, "SELECT \"product_id\", MAX(\"created_at\")"
                                 " FROM \"stock_movements\" WHERE \"type\" = ?"
                                 " GROUP BY \"product_id\"");
        sql::bind(st, 1, sale);
        QHash<QString, qint64> lastSale;
        while (st.executeStep())
            lastSale.insert(readText(st, 0), readInt(st, 1));

        QList<Product> slow;
        for (const Product &product : products) {
            const auto it = lastSale.constFind(product.id);
            if (it == lastSale.cend() || *it < cutOff)
                slow.append(product);
        }
        return slow;
    });
}

QFuture<QList<Product>> ReportRepository::slowMovingProducts()
{
    return slowMovingProducts(nowUtc());
}

} // namespace warmika
