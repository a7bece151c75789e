#pragma once

#include "data/repositories/sales_summary.h"

namespace warmika {

// Today's figures on the reports dashboard.
struct DashboardData
{
    SalesSummary summary;
    qint64 grossProfit{};
    qint64 lowStockCount{};

    bool operator==(const DashboardData &) const = default;
};

} // namespace warmika
