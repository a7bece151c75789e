#pragma once

#include "data/repositories/report_data.h"
#include "data/repositories/sales_summary.h"
#include "data/repositories/stock_value_entry.h"
#include "data/repositories/top_product_entry.h"

#include <QList>

namespace warmika {

SalesSummary computeSalesSummary(const ReportData &data);

// Sum of line total minus the cost saved with the line; tax is not in the lines.
// The refund lines of the range take back their margin (their whole price
// when they did not go back into stock).
qint64 computeGrossProfit(const ReportData &data);

// One entry per product-or-variant, by units sold less units returned in the
// range, most first; at most `limit`.
QList<TopProductEntry> computeTopProducts(const ReportData &data, qsizetype limit = 10);

// Sum of stock x cost price; negative stock lowers it.
qint64 totalInventoryValue(const QList<StockValueEntry> &entries);

} // namespace warmika
