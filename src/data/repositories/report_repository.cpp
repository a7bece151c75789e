#include "data/repositories/report_repository.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/stock_balances_table.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"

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

// The sales of [from, until) that count joined to their lines, as t and i,
// with four parameters: the two statuses that count (completed, and returned
// since: its refunds count in their own ranges), from and until. The index is
// named only when the file has it: a file that could not take its speed
// indexes still reports.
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
           u" WHERE t.\"status\" IN (?, ?) AND t.\"created_at\" >= ? AND t.\"created_at\" < ?"_s;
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

// The two statuses a sale counts in the reports with: completed, and
// returned in full since (its refunds are subtracted in their own ranges, so
// the day it was sold keeps its figures). Void sales never count.
struct CountedStatuses
{
    QString completed = toStored(TransactionStatus::completed);
    QString refunded = toStored(TransactionStatus::refunded);
};

// Binds the range's four values (the two statuses that count, from, until),
// then the person's when it has one, then `more`.
void bindRange(SQLite::Statement &st, const CountedStatuses &counted, qint64 from, qint64 until,
               const SalesPerson &person, std::initializer_list<SqlValue> more = {})
{
    sql::bindAll(st, {counted.completed, counted.refunded, from, until});
    int at = 5;
    for (const SqlValue &value : person.parameters())
        sql::bind(st, at++, value);
    for (const SqlValue &value : more)
        sql::bind(st, at++, value);
}

// One product or variant of the best sellers with what it sold, earned and
// made, and where it was first seen (the rank among equal units).
struct SoldGroup
{
    QString key;
    qint64 sold = 0;
    qint64 revenue = 0;
    qint64 profit = 0;
    QString name;
};

// Binds a refund range's two values, then the person's and the computer's
// when chosen: a refund counts for the person who made it, on its computer.
void bindRefundRange(SQLite::Statement &st, qint64 from, qint64 until, const SalesPerson &person)
{
    sql::bindAll(st, {from, until});
    int at = 3;
    for (const SqlValue &value : person.parameters())
        sql::bind(st, at++, value);
}

// The refunds of [from, until) (of one person, or all): how many and what
// they gave back.
void readRefundTotals(SQLite::Database &db, qint64 from, qint64 until, const SalesPerson &person,
                      SalesSummary &summary)
{
    SQLite::Statement st =
        sql::prepare(db, u"SELECT COUNT(*), COALESCE(SUM(\"total\"), 0) FROM \"refunds\""
                         u" WHERE \"created_at\" >= ? AND \"created_at\" < ?"_s +
                             person.condition(u"\"cashier_id\""_s));
    bindRefundRange(st, from, until, person);
    if (st.executeStep()) {
        summary.refundCount = readInt(st, 0);
        summary.refundTotal = readAmount(st, 1);
    }
}

// The refund lines of [from, until) by product and variant, first returned
// first: units and money as negatives, and the profit they take back (the
// margin of a line back in stock, the whole price of a damaged one).
QList<SoldGroup> readReturnedGroups(SQLite::Database &db, qint64 from, qint64 until,
                                    const SalesPerson &person)
{
    SQLite::Statement st = sql::prepare(
        db, u"WITH g AS MATERIALIZED (SELECT ri.\"product_id\" || '|' ||"
            u" IFNULL(ri.\"variant_id\", '') AS k, SUM(ri.\"qty\") AS q,"
            u" SUM(ri.\"line_total\") AS r, SUM(ri.\"line_total\" - CASE WHEN ri.\"restock\" = 1"
            u" THEN ri.\"cost_snapshot\" * ri.\"qty\" ELSE 0 END) AS p, MIN(ri.rowid) AS first"
            u" FROM \"refunds\" AS f JOIN \"refund_items\" AS ri ON ri.\"refund_id\" = f.\"id\""
            u" WHERE f.\"created_at\" >= ? AND f.\"created_at\" < ?"_s +
                person.condition(u"f.\"cashier_id\""_s) +
                u" GROUP BY ri.\"product_id\", IFNULL(ri.\"variant_id\", ''))"
                u" SELECT g.k, g.q, g.r, g.p,"
                u" (SELECT \"name_snapshot\" FROM \"refund_items\" WHERE rowid = g.first)"
                u" FROM g ORDER BY g.first"_s);
    bindRefundRange(st, from, until, person);
    QList<SoldGroup> groups;
    while (st.executeStep()) {
        groups.append({readText(st, 0), -readAmount(st, 1), -readAmount(st, 2), -readAmount(st, 3),
                       readText(st, 4)});
    }
    return groups;
}

// Every group of the range's sales, most units first, equal units in the
// order first sold, with the same names as the grouped query below.
QList<SoldGroup> readSoldGroups(SQLite::Database &db, const QString &lines,
                                const CountedStatuses &counted, qint64 from, qint64 until,
                                const SalesPerson &person)
{
    SQLite::Statement st = sql::prepare(
        db, u"WITH g AS MATERIALIZED (SELECT i.\"product_id\" || '|' ||"
            u" IFNULL(i.\"variant_id\", '') AS k, SUM(i.\"qty\") AS sold,"
            u" SUM(i.\"line_total\") AS revenue,"
            u" SUM(i.\"line_total\" - i.\"cost_snapshot\" * i.\"qty\") AS profit,"
            u" MIN(i.rowid) AS first"_s +
                lines +
                u" GROUP BY i.\"product_id\", IFNULL(i.\"variant_id\", ''))"
                u" SELECT g.k, g.sold, g.revenue, g.profit,"
                u" (SELECT \"name_snapshot\" FROM \"transaction_items\" WHERE rowid = g.first)"
                u" FROM g ORDER BY g.sold DESC, g.first"_s);
    bindRange(st, counted, from, until, person);
    QList<SoldGroup> groups;
    while (st.executeStep()) {
        groups.append({readText(st, 0), readAmount(st, 1), readAmount(st, 2), readAmount(st, 3),
                       readText(st, 4)});
    }
    return groups;
}

// The best sellers and the gross profit of a range with refunds in it: the
// sold groups less the returned ones, ranked again by the units left; a
// product only returned in the range comes after those sold in it.
void mergeReturns(SalesReport &report, QList<SoldGroup> groups, const QList<SoldGroup> &returned,
                  qsizetype topLimit)
{
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < groups.size(); ++i)
        byKey.insert(groups.at(i).key, i);
    for (const SoldGroup &back : returned) {
        auto it = byKey.constFind(back.key);
        if (it == byKey.cend()) {
            it = byKey.insert(back.key, groups.size());
            groups.append({back.key, 0, 0, 0, back.name});
        }
        SoldGroup &group = groups[*it];
        group.sold = money::checked(money::add(group.sold, back.sold));
        group.revenue = money::checked(money::add(group.revenue, back.revenue));
        group.profit = money::checked(money::add(group.profit, back.profit));
    }
    qint64 profit = 0;
    for (const SoldGroup &group : groups)
        profit = money::checked(money::add(profit, group.profit));
    report.figures.grossProfit = profit;
    if (topLimit == 0)
        return;
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SoldGroup &a, const SoldGroup &b) { return a.sold > b.sold; });
    if (topLimit > 0 && groups.size() > topLimit)
        groups.resize(topLimit);
    for (const SoldGroup &group : groups)
        report.topProducts.append({group.name, group.sold, group.revenue});
}

// The figures of the counted sales of a range (of one person, or all) and
// the refunds made in it and, unless `topLimit` is 0, its best sellers (all
// of them for a negative limit).
SalesReport readSalesReport(SQLite::Database &db, qint64 from, qint64 until, qsizetype topLimit,
                            const SalesPerson &person)
{
    const CountedStatuses counted;
    SalesReport report;
    SalesSummary &summary = report.figures.summary;
    SQLite::Statement sales = sql::prepare(
        db, u"SELECT COALESCE(SUM(\"total\"), 0), COUNT(*) FROM \"transactions\" WHERE "
            u"\"status\" IN (?, ?) AND \"created_at\" >= ? AND \"created_at\" < ?"_s +
                person.condition(u"\"cashier_id\""_s));
    bindRange(sales, counted, from, until, person);
    if (sales.executeStep()) {
        summary.totalSales = readAmount(sales, 0);
        summary.transactionCount = readInt(sales, 1);
    }
    readRefundTotals(db, from, until, person, summary);
    if (summary.transactionCount == 0 && summary.refundCount == 0)
        return report;
    // Integer division truncates toward zero, also for a negative total.
    if (summary.transactionCount > 0)
        summary.averagePerTransaction = summary.totalSales / summary.transactionCount;

    const QString lines =
        completedSalesWithLines(db, from, until) + person.condition(u"t.\"cashier_id\""_s);
    if (summary.refundCount > 0) {
        mergeReturns(report, readSoldGroups(db, lines, counted, from, until, person),
                     readReturnedGroups(db, from, until, person), topLimit);
        return report;
    }
    if (topLimit == 0) {
        SQLite::Statement profit = sql::prepare(
            db, u"SELECT COALESCE(SUM(i.\"line_total\" - i.\"cost_snapshot\" * i.\"qty\"), 0)"_s +
                    lines);
        bindRange(profit, counted, from, until, person);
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
    bindRange(st, counted, from, until, person, {qint64(topLimit < 0 ? -1 : topLimit)});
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
    return m_db.run(withCheckedSums([from, until, person](SQLite::Database &db) {
        return readSalesReport(db, from, until, 0, person).figures;
    }));
}

QFuture<SalesReport> ReportRepository::fetchSalesReport(const DateRange &range, qsizetype topLimit,
                                                        const SalesPerson &person)
{
    const qint64 from = toStoredSeconds(range.start);
    const qint64 until = toStoredSeconds(range.end);
    return m_db.run(withCheckedSums([from, until, topLimit, person](SQLite::Database &db) {
        return readSalesReport(db, from, until, topLimit, person);
    }));
}

QFuture<ReportData> ReportRepository::fetchReportData(const QDateTime &start, const QDateTime &end)
{
    const qint64 from = toStoredSeconds(start);
    const qint64 until = toStoredSeconds(end);
    return m_db.run([from, until](SQLite::Database &db) {
        const CountedStatuses counted;
        ReportData data;
        SQLite::Statement refunds = sql::prepare(
            db, selectFrom(RefundsTable::info()) +
                    u"WHERE \"created_at\" >= ? AND \"created_at\" < ? ORDER BY rowid"_s);
        sql::bindAll(refunds, {from, until});
        data.refunds = readRecords<Refund>(refunds);
        if (!data.refunds.isEmpty()) {
            SQLite::Statement returned = sql::prepare(
                db,
                u"SELECT "_s + selectList(RefundItemsTable::info(), u"ri"_s) +
                    u" FROM \"refund_items\" AS ri JOIN \"refunds\" AS f"
                    u" ON f.\"id\" = ri.\"refund_id\""
                    u" WHERE f.\"created_at\" >= ? AND f.\"created_at\" < ? ORDER BY ri.rowid"_s);
            sql::bindAll(returned, {from, until});
            data.refundItems = readRecords<RefundItem>(returned);
        }

        SQLite::Statement sales =
            sql::prepare(db, u"SELECT "_s + selectList(TransactionsTable::info()) +
                                 u" FROM \"transactions\" WHERE \"status\" IN (?, ?)"
                                 u" AND \"created_at\" >= ? AND \"created_at\" < ?"_s);
        sql::bindAll(sales, {counted.completed, counted.refunded, from, until});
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
                u" WHERE t.\"status\" IN (?, ?) AND t.\"created_at\" >= ? AND t.\"created_at\" < ?"_s);
        sql::bindAll(lines, {counted.completed, counted.refunded, from, until});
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
