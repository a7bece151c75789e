#pragma once

#include "data/repositories/sales_figures.h"
#include "data/repositories/top_product_entry.h"

#include <QList>

namespace warmika {

// The sales report of one date range, as the sales summary and the best
// sellers show and export it: the figures, and the best sellers by units sold.
struct SalesReport
{
    SalesFigures figures;
    QList<TopProductEntry> topProducts;

    bool operator==(const SalesReport &) const = default;
};

} // namespace warmika
