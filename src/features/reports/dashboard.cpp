#include "features/reports/dashboard.h"

#include "core/date_range.h"
#include "core/guarded_future.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/stock_repository.h"

#include <QList>

#include <variant>

namespace warmika {

QFuture<DashboardData> loadDashboard(ReportRepository &reports, QFuture<qsizetype> lowStockCount,
                                     QDate today)
{
    QFuture<SalesFigures> todaysSales = reports.fetchSalesFigures(lastNDaysRangeUtc(1, today));
    // Waits for both without blocking any thread.
    return guarded::then(
        QtFuture::whenAll(todaysSales, lowStockCount),
        [](const QList<std::variant<QFuture<SalesFigures>, QFuture<qsizetype>>> &done) {
            // result() rethrows a failed read into the returned future.
            const SalesFigures figures = std::get<QFuture<SalesFigures>>(done.at(0)).result();
            const qsizetype lowStock = std::get<QFuture<qsizetype>>(done.at(1)).result();
            return DashboardData{figures.summary, figures.grossProfit, lowStock};
        });
}

QFuture<DashboardData> loadDashboard(ReportRepository &reports, StockRepository &stock, QDate today)
{
    // The threshold is read inside the list's own job.
    QFuture<qsizetype> lowStockCount =
        guarded::then(stock.lowStockEntries(),
                      [](const QList<LowStockEntry> &entries) { return entries.size(); });
    return loadDashboard(reports, lowStockCount, today);
}

} // namespace warmika
