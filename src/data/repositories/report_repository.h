#pragma once

#include "core/date_range.h"
#include "data/db/tables/products_table.h"
#include "data/repositories/report_data.h"
#include "data/repositories/sales_figures.h"
#include "data/repositories/sales_person.h"
#include "data/repositories/sales_report.h"
#include "data/repositories/stock_value_entry.h"
#include "data/repositories/top_product_entry.h"

#include <QDateTime>
#include <QFuture>
#include <QList>

namespace warmika {

class AppDatabase;

// Read-only queries behind the owner's reports. Every call reads afresh; nothing
// is cached.
class ReportRepository
{
public:
    // Sales older than this count as no movement for the slow-moving list.
    static constexpr qint64 kSlowMovingSeconds = 30LL * 24 * 60 * 60;

    explicit ReportRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // The sales with `start` <= created_at < `end` that count and their lines,
    // and the refunds made in the same range with theirs. A void sale never
    // counts; a sale returned in full counts where it was sold, its refunds
    // where they were made.
    QFuture<ReportData> fetchReportData(const QDateTime &start, const QDateTime &end);
    QFuture<ReportData> fetchReportData(const DateRange &range);

    // The figures of the same sales, summed by the database: the same results
    // as the calculations over fetchReportData without reading every line.
    // Only `person`'s sales when it names one.
    QFuture<SalesFigures> fetchSalesFigures(const DateRange &range,
                                            const SalesPerson &person = SalesPerson::everyone());
    // The figures and the best sellers of the range in one read: the lines
    // are grouped by product and variant, most units first, equal units in
    // the order first sold, each named as its first line in the range was
    // sold; at most `topLimit` of them (negative: all). The gross profit is
    // summed from the same groups.
    QFuture<SalesReport> fetchSalesReport(const DateRange &range, qsizetype topLimit = 10,
                                          const SalesPerson &person = SalesPerson::everyone());

    // Active, not hidden products in catalog order: one entry per product without
    // variants, one per variant still in use otherwise.
    QFuture<QList<StockValueEntry>> stockValueEntries();
    // Sum of stock x cost price over the same entries, summed by the database.
    QFuture<qint64> totalInventoryValue();

    // Active, not hidden products without a sale since `now` minus 30 days,
    // in catalog order.
    QFuture<QList<Product>> slowMovingProducts(const QDateTime &now);
    QFuture<QList<Product>> slowMovingProducts();
    // Their names alone, which is what the stock report lists: a large
    // catalog's slow movers are most of it.
    QFuture<QStringList> slowMovingNames(const QDateTime &now);
    QFuture<QStringList> slowMovingNames();

private:
    AppDatabase &m_db;
};

} // namespace warmika
