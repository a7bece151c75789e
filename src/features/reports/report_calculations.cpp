#include "features/reports/report_calculations.h"

#include "core/money.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

SalesSummary computeSalesSummary(const ReportData &data)
{
    SalesSummary summary;
    for (const Transaction &sale : data.transactions)
        summary.totalSales = money::checked(money::add(summary.totalSales, sale.total));
    summary.transactionCount = data.transactions.size();
    // Integer division truncates toward zero, also for a negative total.
    if (summary.transactionCount > 0)
        summary.averagePerTransaction = summary.totalSales / summary.transactionCount;
    for (const Refund &refund : data.refunds)
        summary.refundTotal = money::checked(money::add(summary.refundTotal, refund.total));
    summary.refundCount = data.refunds.size();
    return summary;
}

qint64 computeGrossProfit(const ReportData &data)
{
    qint64 profit = 0;
    for (const TransactionItem &line : data.items)
        profit = money::checked(money::add(
            profit,
            money::checked(money::subtract(
                line.lineTotal, money::checked(money::multiply(line.costSnapshot, line.qty))))));
    // A line back in stock gives back its margin; a damaged one its whole
    // price, since its cost is not recovered.
    for (const RefundItem &line : data.refundItems) {
        const qint64 cost =
            line.restock ? money::checked(money::multiply(line.costSnapshot, line.qty)) : 0;
        profit = money::checked(
            money::subtract(profit, money::checked(money::subtract(line.lineTotal, cost))));
    }
    return profit;
}

QList<TopProductEntry> computeTopProducts(const ReportData &data, qsizetype limit)
{
    // Entries in the order their key was first seen; the name is the first line's
    // name even when later lines were sold under another name.
    QList<TopProductEntry> entries;
    QHash<QString, qsizetype> indexByKey;
    const auto count = [&](const QString &productId, const std::optional<QString> &variantId,
                           const QString &name, qint64 qty, qint64 revenue) {
        const QString key = productId + u'|' + variantId.value_or(QString());
        auto it = indexByKey.constFind(key);
        if (it == indexByKey.cend()) {
            it = indexByKey.insert(key, entries.size());
            entries.append({name, 0, 0});
        }
        TopProductEntry &entry = entries[*it];
        entry.qtySold = money::checked(money::add(entry.qtySold, qty));
        entry.revenue = money::checked(money::add(entry.revenue, revenue));
    };
    for (const TransactionItem &line : data.items)
        count(line.productId, line.variantId, line.nameSnapshot, line.qty, line.lineTotal);
    // What came back in the range counts against it, after the sales, also
    // for goods sold in another range.
    for (const RefundItem &line : data.refundItems)
        count(line.productId, line.variantId, line.nameSnapshot, -line.qty, -line.lineTotal);
    // Units sold alone decide the rank; the stable sort keeps ties in the order seen.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TopProductEntry &a, const TopProductEntry &b) { return a.qtySold > b.qtySold; });
    if (limit >= 0 && entries.size() > limit)
        entries.resize(limit);
    return entries;
}

qint64 totalInventoryValue(const QList<StockValueEntry> &entries)
{
    qint64 total = 0;
    for (const StockValueEntry &entry : entries)
        total = money::checked(money::add(total, entry.value()));
    return total;
}

} // namespace warmika
