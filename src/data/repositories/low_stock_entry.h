#pragma once

#include <QString>

namespace warmika {

// One line of the low-stock list: the product's name, or "product - variant",
// and its stock on hand.
struct LowStockEntry
{
    QString name;
    qint64 stock = 0;

    bool operator==(const LowStockEntry &) const = default;
};

} // namespace warmika
