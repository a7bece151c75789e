#pragma once

#include "core/money.h"

#include <QString>

namespace warmika {

// One line of the inventory value: a product without variants, or one variant.
struct StockValueEntry
{
    QString name;
    qint64 stock{}; // may be negative
    qint64 costPrice{};

    // Stock × cost; past the money type's range it fails instead of wrapping.
    qint64 value() const { return money::checked(money::multiply(stock, costPrice)); }

    bool operator==(const StockValueEntry &) const = default;
};

} // namespace warmika
