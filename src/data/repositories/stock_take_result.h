#pragma once

#include <QtGlobal>

namespace warmika {

// What a stock take found: the stock recorded at the moment of saving and the
// difference written (0 when the count matched and nothing was written).
struct StockTakeResult
{
    qint64 recorded = 0;
    qint64 difference = 0;

    bool operator==(const StockTakeResult &) const = default;
};

} // namespace warmika
