#include "features/reports/dashboard.h"

#include "core/date_range.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/reports/report_calculations.h"

#include <QList>

#include <variant>

namespace warmika {

QFuture<DashboardData> loadDashboard(ReportRepository &reports, QFuture<qsizetype> lowStockCount,
                                     QDate today)
{
    QFuture<ReportData> todaysSales = reports.fetchReportData(lastNDaysRangeUtc(1, today));
    // Waits for both without blocking any thread.
    return QtFuture::whenAll(todaysSales, lowStockCount)
        .then([](const QList<std::variant<QFuture<ReportData>, QFuture<qsizetype>>> &done) {
            // result() rethrows a failed read into the returned future.
            const ReportData data = std::get<QFuture<ReportData>>(done.at(0)).result();
            const qsizetype lowStock = std::get<QFuture<qsizetype>>(done.at(1)).result();
            return DashboardData{computeSalesSummary(data), computeGrossProfit(data), lowStock};
        });
}

QFuture<DashboardData> loadDashboard(ReportRepository &reports, StockRepository &stock,
                                     QDate today)
{
    // The threshold is read first; the list query is queued once it is known.
    // Both repositories live in the registry for the whole run.
    QFuture<qsizetype> lowStockCount =
        stock.lowStockThreshold()
            .then([&stock](int threshold) { return stock.lowStockEntries(threshold); })
            .unwrap()
            .then([](const QList<LowStockEntry> &entries) { return entries.size(); });
    return loadDashboard(reports, lowStockCount, today);
}

} // namespace warmika
