#pragma once

#include "data/db/tables/stock_movements_table.h"

namespace warmika {

// One line of a stock card: a movement and the stock of its key right after it.
struct StockCardRow
{
    StockMovement movement;
    qint64 balance = 0;

    bool operator==(const StockCardRow &) const = default;
};

} // namespace warmika
