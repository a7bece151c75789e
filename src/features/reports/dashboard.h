#pragma once

#include "features/reports/dashboard_data.h"

#include <QDate>
#include <QFuture>

namespace warmika {

class ReportRepository;
class StockRepository;

// Today's sales figures together with the length of the low-stock list, which
// the stock ledger computes. Either read failing fails the whole value.
QFuture<DashboardData> loadDashboard(ReportRepository &reports, QFuture<qsizetype> lowStockCount,
                                     QDate today = QDate::currentDate());

// The same, with the low-stock list of the stock ledger at its saved threshold.
QFuture<DashboardData> loadDashboard(ReportRepository &reports, StockRepository &stock,
                                     QDate today = QDate::currentDate());

} // namespace warmika
