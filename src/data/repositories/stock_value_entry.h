#pragma once

#include <QString>

namespace warmika {

// One line of the inventory value: a product without variants, or one variant.
struct StockValueEntry
{
    QString name;
    qint64 stock{}; // may be negative
    qint64 costPrice{};

    qint64 value() const { return stock * costPrice; }

    bool operator==(const StockValueEntry &) const = default;
};

} // namespace warmika
