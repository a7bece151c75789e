#pragma once

#include <QString>
#include <QtNumeric>

#include <stdexcept>

namespace warmika {

// One line of the inventory value: a product without variants, or one variant.
struct StockValueEntry
{
    QString name;
    qint64 stock{}; // may be negative
    qint64 costPrice{};

    // Stock × cost; past the money type's range it fails instead of wrapping.
    qint64 value() const
    {
        qint64 product = 0;
        if (qMulOverflow(stock, costPrice, &product))
            throw std::overflow_error("Jumlah transaksi terlalu besar");
        return product;
    }

    bool operator==(const StockValueEntry &) const = default;
};

} // namespace warmika
