#pragma once

#include "data/repositories/sales_summary.h"

namespace warmika {

// What the sales summary and the dashboard show of a date range: the totals of
// its completed sales and their gross profit (line totals less the cost saved
// with each line; tax is not in the lines).
struct SalesFigures
{
    SalesSummary summary;
    qint64 grossProfit{};

    bool operator==(const SalesFigures &) const = default;
};

} // namespace warmika
