#include "features/reports/dashboard.h"

#include "core/date_range.h"
#include "data/repositories/report_repository.h"
#include "features/reports/report_calculations.h"

#include <QList>

#include <variant>

namespace warmika {

QFuture<DashboardData> loadDashboard(ReportRepository &reports, QFuture<qsizetype> lowStockCount,
                                     QDate today)
{
    QFuture<ReportData> todaysSales = reports.fetchReportData(lastNDaysRangeUtc(1, today));
    // Both reads are already queued; waiting for both blocks nobody.
    return QtFuture::whenAll(todaysSales, lowStockCount)
        .then([](const QList<std::variant<QFuture<ReportData>, QFuture<qsizetype>>> &done) {
            // result() rethrows a failed read into the returned future.
            const ReportData data = std::get<QFuture<ReportData>>(done.at(0)).result();
            const qsizetype lowStock = std::get<QFuture<qsizetype>>(done.at(1)).result();
            return DashboardData{computeSalesSummary(data), computeGrossProfit(data), lowStock};
        });
}

} // namespace warmika
