#pragma once

#include "data/repositories/low_stock_entry.h"

#include <QList>

namespace warmika {

// The low-stock list together with the threshold it was drawn up with, read
// in one job so the two always agree.
struct LowStockList
{
    qint64 threshold = 0;
    QList<LowStockEntry> entries;

    bool operator==(const LowStockList &) const = default;
};

} // namespace warmika
