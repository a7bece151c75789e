#include "data/repositories/report_repository.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/stock_balances_table.h"

#include <QHash>

#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// What the inventory value needs of a product or a variant: a whole record per
// row would cost more than the ledger sums on a large catalog.
struct CostedName
{
    QString id;
    QString name;
    qint64 costPrice = 0;
    bool hasVariants = false;
};

// Products the catalog offers for sale, in the order they were added.
QList<CostedName> listedProducts(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT \"id\", \"name\", \"cost_price\", \"has_variants\""
                             " FROM \"products\" WHERE \"deleted_at\" IS NULL AND"
                             " \"is_active\" = 1 ORDER BY rowid");
    QList<CostedName> products;
    while (st.executeStep())
        products.append({readText(st, 0), readText(st, 1), readInt(st, 2), readBool(st, 3)});
    return products;
}

// Variants still in use, grouped by product, each group in the order added.
QHash<QString, QList<CostedName>> variantsByProduct(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT \"id\", \"product_id\", \"name\", \"cost_price\""
                             " FROM \"product_variants\" WHERE \"deleted_at\" IS NULL"
                             " ORDER BY rowid");
    QHash<QString, QList<CostedName>> variants;
    while (st.executeStep())
        variants[readText(st, 1)].append({readText(st, 0), readText(st, 2), readInt(st, 3)});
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

// From this share of the file's sales in a range on (one in 25), its lines are
// read with the sales taken in the order of their id: one pass over the id
// index of every sale, each line page read once. Fewer sales are found through
// the date index one by one, which costs one random page of the lines per sale
// but nothing per sale outside the range. A fixed count would send the month
// of a shop of ten years through all its sales.
constexpr qint64 kIdOrderShare = 25;
constexpr const char *kIdOrderIndex = "idx_transactions_id_status_created_at";

bool indexExists(SQLite::Database &db, const char *name)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    st.bind(1, name);
    return st.executeStep();
}

// The completed sales of [from, until) joined to their lines, as t and i, with
// three parameters: the status, from and until. The index is named only when
// the file has it: a file that could not take its speed indexes still reports.
QString completedSalesWithLines(SQLite::Database &db, qint64 from, qint64 until)
{
    bool idOrder = false;
    if (indexExists(db, kIdOrderIndex)) {
        // Sales are never deleted in daily use, so the highest rowid counts
        // the file's sales without a pass over them.
        SQLite::Statement count(db, "SELECT COUNT(*), (SELECT IFNULL(MAX(rowid), 0) FROM"
                                    " \"transactions\") FROM \"transactions\""
                                    " WHERE \"created_at\" >= ? AND \"created_at\" < ?");
        sql::bindAll(count, {from, until});
        idOrder = count.executeStep() && readInt(count, 0) * kIdOrderShare >= readInt(count, 1);
    }
    return u" FROM \"transactions\" AS t"_s +
           (idOrder ? u" INDEXED BY "_s + QString::fromLatin1(kIdOrderIndex) : QString()) +
           u" CROSS JOIN \"transaction_items\" AS i ON i.\"transaction_id\" = t.\"id\""
           u" WHERE t.\"status\" = ? AND t.\"created_at\" >= ? AND t.\"created_at\" < ?"_s;
}

// A sum of amounts as the file holds it. SQLite turns a product past the
// 64-bit range into a floating-point value and fails a sum past it with
// "integer overflow"; both become the program's own refusal, never a wrong
// figure.
qint64 readAmount(SQLite::Statement &st, int index)
{
    if (st.getColumn(index).isFloat())
        money::throwTooLarge();
    return readInt(st, index);
}

template <typename Job>
auto withCheckedSums(Job job)
{
    return [job = std::move(job)](SQLite::Database &db) {
        try {
            return job(db);
        } catch (const SQLite::Exception &e) {
            if (QByteArray(e.what()).contains("integer overflow"))
                money::throwTooLarge();
            throw;
        }
    };
}

// Binds the range's three values, then the person's when it has one, then
// `more`.
void bindRange(SQLite::Statement &st, const QString &completed, qint64 from, qint64 until,
               const SalesPerson &person, std::initializer_list<SqlValue> more = {})
{
    sql::bindAll(st, {completed, from, until});
    int at = 4;
    for (const SqlValue &value : person.parameters())
        sql::bind(st, at++, value);
    for (const SqlValue &value : more)
        sql::bind(st, at++, value);
}

// The figures of the completed sales of a range (of one person, or all) and,
// unless `topLimit` is 0, its best sellers (all of them for a negative limit).
SalesReport readSalesReport(SQLite::Database &db, const QString &completed, qint64 from,
                            qint64 until, qsizetype topLimit, const SalesPerson &person)
{
    SalesReport report;
    SalesSummary &summary = report.figures.summary;
    SQLite::Statement sales = sql::prepare(
        db, u"SELECT COALESCE(SUM(\"total\"), 0), COUNT(*) FROM \"transactions\" WHERE "
            u"\"status\" = ? AND \"created_at\" >= ? AND \"created_at\" < ?"_s +
                person.condition(u"\"cashier_id\""_s));
    bindRange(sales, completed, from, until, person);
    if (sales.executeStep()) {
        summary.totalSales = readAmount(sales, 0);
        summary.transactionCount = readInt(sales, 1);
    }
    if (summary.transactionCount == 0)
        return report;
    // Integer division truncates toward zero, also for a negative total.
    summary.averagePerTransaction = summary.totalSales / summary.transactionCount;

    const QString lines =
        completedSalesWithLines(db, from, until) + person.condition(u"t.\"cashier_id\""_s);
    if (topLimit == 0) {
        SQLite::Statement profit = sql::prepare(
            db, u"SELECT COALESCE(SUM(i.\"line_total\" - i.\"cost_snapshot\" * i.\"qty\"), 0)"_s +
                    lines);
        bindRange(profit, completed, from, until, person);
        if (profit.executeStep())
            report.figures.grossProfit = readAmount(profit, 0);
        return report;
    }

    // One group per product without a variant and per variant, with its
    // profit, so one pass over the lines gives both the best sellers and the
    // gross profit. The first line of a group (the lowest rowid: lines are
    // written in sale order) gives its name and breaks ties in units, as the
    // list in written order would.
    SQLite::Statement st = sql::prepare(
        db, u"WITH g AS MATERIALIZED (SELECT SUM(i.\"qty\") AS sold,"
            u" SUM(i.\"line_total\") AS revenue,"
            u" SUM(i.\"line_total\" - i.\"cost_snapshot\" * i.\"qty\") AS profit,"
            u" MIN(i.rowid) AS first"_s +
                lines +
                u" GROUP BY i.\"product_id\", IFNULL(i.\"variant_id\", ''))"
                u" SELECT (SELECT COALESCE(SUM(profit), 0) FROM g), g.sold, g.revenue,"
                u" (SELECT \"name_snapshot\" FROM \"transaction_items\" WHERE rowid = g.first)"
                u" FROM g ORDER BY g.sold DESC, g.first LIMIT ?"_s);
    bindRange(st, completed, from, until, person, {qint64(topLimit < 0 ? -1 : topLimit)});
    while (st.executeStep()) {
        report.figures.grossProfit = readAmount(st, 0);
        report.topProducts.append({readText(st, 3), readAmount(st, 1), readAmount(st, 2)});
    }
    return report;
}

// The listed products without a sale at or after `cutOff`, in catalog order,
// with the given columns. Slow means no sale since then: the balances keep
// every key's newest sale, and without them a range of recent sale movements
// answers. Only sales count as movement: stock in, adjustments and
// stock-takes do not.
SQLite::Statement slowMovers(SQLite::Database &db, const QString &columns, qint64 cutOff)
{
    const bool balances = StockBalancesTable::usable(db);
    SQLite::Statement st = sql::prepare(
        db, u"SELECT "_s + columns +
                u" FROM \"products\" WHERE \"deleted_at\" IS NULL AND \"is_active\" = 1"
                u" AND \"id\" NOT IN ("_s +
                (balances ? u"SELECT \"product_id\" FROM \"stock_balances\" WHERE"
                            u" \"last_sale_at\" >= ?2"_s
                          : u"SELECT \"product_id\" FROM \"stock_movements\""
                            u" WHERE \"type\" = ?1 AND \"created_at\" >= ?2"_s) +
                u") ORDER BY rowid"_s);
    if (!balances)
        sql::bind(st, 1, toStored(StockMovementType::sale));
    sql::bind(st, 2, cutOff);
    return st;
}

} // namespace

QFuture<SalesFigures> ReportRepository::fetchSalesFigures(const DateRange &range,
                                                          const SalesPerson &person)
{
    const qint64 from = toStoredSeconds(range.start);
    const qint64 until = toStoredSeconds(range.end);
    const QString completed = toStored(TransactionStatus::completed);
    return m_db.run(withCheckedSums([from, until, completed, person](SQLite::Database &db) {
        return readSalesReport(db, completed, from, until, 0, person).figures;
    }));
}

QFuture<SalesReport> ReportRepository::fetchSalesReport(const DateRange &range, qsizetype topLimit,
                                                        const SalesPerson &person)
{
    const qint64 from = toStoredSeconds(range.start);
    const qint64 until = toStoredSeconds(range.end);
    const QString completed = toStored(TransactionStatus::completed);
    return m_db.run(
        withCheckedSums([from, until, completed, topLimit, person](SQLite::Database &db) {
            return readSalesReport(db, completed, from, until, topLimit, person);
        }));
}

QFuture<ReportData> ReportRepository::fetchReportData(const QDateTime &start, const QDateTime &end)
{
    const qint64 from = toStoredSeconds(start);
    const qint64 until = toStoredSeconds(end);
    const QString completed = toStored(TransactionStatus::completed);
    return m_db.run([from, until, completed](SQLite::Database &db) {
        ReportData data;
        SQLite::Statement sales =
            sql::prepare(db, u"SELECT "_s + selectList(TransactionsTable::info()) +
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
        // The lines keep the order they were written in (rowid). They are put in
        // that order here rather than by the statement: on a long range SQLite
        // would sort the whole rows through temporary files.
        SQLite::Statement lines = sql::prepare(
            db,
            u"SELECT i.rowid, "_s + selectList(TransactionItemsTable::info(), u"i"_s) +
                u" FROM \"transaction_items\" AS i"
                u" JOIN \"transactions\" AS t ON t.\"id\" = i.\"transaction_id\""
                u" WHERE t.\"status\" = ? AND t.\"created_at\" >= ? AND t.\"created_at\" < ?"_s);
        sql::bindAll(lines, {completed, from, until});
        std::vector<qint64> rowids;
        while (lines.executeStep()) {
            rowids.push_back(readInt(lines, 0));
            data.items.append(TransactionItem::fromRow(lines, 1));
        }
        if (!std::is_sorted(rowids.begin(), rowids.end())) {
            std::vector<qsizetype> order(rowids.size());
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(),
                      [&rowids](qsizetype a, qsizetype b) { return rowids[a] < rowids[b]; });
            QList<TransactionItem> sorted;
            sorted.reserve(data.items.size());
            for (qsizetype i : order)
                sorted.append(std::move(data.items[i]));
            data.items = std::move(sorted);
        }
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
        if (StockBalancesTable::usable(db)) {
            // The listed balances with their cost, named, in catalog order:
            // the product's place, then the variant's.
            SQLite::Statement st(
                db, "SELECT p.\"name\", v.\"name\", b.\"qty\", b.\"cost\" FROM"
                    " \"stock_balances\" AS b CROSS JOIN \"products\" AS p ON p.\"id\" ="
                    " b.\"product_id\" LEFT JOIN \"product_variants\" AS v ON b.\"variant_id\" IS"
                    " NOT NULL AND v.\"id\" = b.\"variant_id\" WHERE b.\"listed\" = 1"
                    " ORDER BY p.rowid, v.rowid");
            QList<StockValueEntry> entries;
            while (st.executeStep()) {
                const std::optional<QString> variant = readOptText(st, 1);
                const QString product = readText(st, 0);
                entries.append({variant ? QString(product + u" - "_s + *variant) : product,
                                readInt(st, 2), readInt(st, 3)});
            }
            return entries;
        }
        const QList<CostedName> products = listedProducts(db);
        const QHash<QString, QList<CostedName>> variants = variantsByProduct(db);
        const StockOnHand stock = stockOnHand(db);

        QList<StockValueEntry> entries;
        for (const CostedName &product : products) {
            if (!product.hasVariants) {
                entries.append({product.name, stock.own.value(product.id, 0), product.costPrice});
                continue;
            }
            // A product sold through variants has no entry of its own.
            for (const CostedName &variant : variants.value(product.id)) {
                entries.append({QString(product.name + u" - "_s + variant.name),
                                stock.variants.value({product.id, variant.id}, 0),
                                variant.costPrice});
            }
        }
        return entries;
    });
}

QFuture<qint64> ReportRepository::totalInventoryValue()
{
    return m_db.run(withCheckedSums([](SQLite::Database &db) {
        // The entries of stockValueEntries are the listed balances, each kept
        // with its cost price.
        if (StockBalancesTable::usable(db)) {
            SQLite::Statement st(db, "SELECT COALESCE(SUM(\"qty\" * \"cost\"), 0) FROM"
                                     " \"stock_balances\" WHERE \"listed\" = 1");
            return st.executeStep() ? readAmount(st, 0) : qint64(0);
        }
        // Without them, each stock summed from the ledger's index: a
        // product's own movements (no variant) or one variant's.
        SQLite::Statement st(
            db, "SELECT COALESCE(SUM(e.stock * e.cost), 0) FROM ("
                " SELECT p.\"cost_price\" AS cost, (SELECT COALESCE(SUM(m.\"qty_change\"), 0)"
                "  FROM \"stock_movements\" AS m WHERE m.\"product_id\" = p.\"id\""
                "  AND m.\"variant_id\" IS NULL) AS stock"
                " FROM \"products\" AS p WHERE p.\"deleted_at\" IS NULL AND p.\"is_active\" = 1"
                " AND p.\"has_variants\" = 0"
                " UNION ALL"
                " SELECT v.\"cost_price\", (SELECT COALESCE(SUM(m.\"qty_change\"), 0)"
                "  FROM \"stock_movements\" AS m WHERE m.\"product_id\" = p.\"id\""
                "  AND m.\"variant_id\" = v.\"id\")"
                " FROM \"products\" AS p JOIN \"product_variants\" AS v"
                " ON v.\"product_id\" = p.\"id\" AND v.\"deleted_at\" IS NULL"
                " WHERE p.\"deleted_at\" IS NULL AND p.\"is_active\" = 1"
                " AND p.\"has_variants\" = 1) AS e");
        return st.executeStep() ? readAmount(st, 0) : qint64(0);
    }));
}

QFuture<QList<Product>> ReportRepository::slowMovingProducts(const QDateTime &now)
{
    const qint64 cutOff = toStoredSeconds(now) - kSlowMovingSeconds;
    return m_db.run([cutOff](SQLite::Database &db) {
        SQLite::Statement st = slowMovers(db, selectList(ProductsTable::info()), cutOff);
        QList<Product> slow;
        while (st.executeStep())
            slow.append(Product::fromRow(st));
        return slow;
    });
}

QFuture<QStringList> ReportRepository::slowMovingNames(const QDateTime &now)
{
    const qint64 cutOff = toStoredSeconds(now) - kSlowMovingSeconds;
    return m_db.run([cutOff](SQLite::Database &db) {
        SQLite::Statement st = slowMovers(db, u"\"name\""_s, cutOff);
        QStringList names;
        while (st.executeStep())
            names.append(readText(st, 0));
        return names;
    });
}

QFuture<QStringList> ReportRepository::slowMovingNames()
{
    return slowMovingNames(nowUtc());
}

QFuture<QList<Product>> ReportRepository::slowMovingProducts()
{
    return slowMovingProducts(nowUtc());
}

} // namespace warmika
