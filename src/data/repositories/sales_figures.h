#pragma once

#include "data/repositories/sales_summary.h"

namespace warmika {

// What the sales summary and the dashboard show of a date range: the totals of
// its sales and refunds, and the gross profit (line totals less the cost saved
// with each line; tax is not in the lines) less what the refunds of the range
// took back of it: a line back in stock its margin, a damaged one its whole
// price.
struct SalesFigures
{
    SalesSummary summary;
    qint64 grossProfit{};

    bool operator==(const SalesFigures &) const = default;
};

} // namespace warmika
