#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace warmika {

// The own stock (movements without a variant) of a set of products, read
// together; for a product with variants it never includes the variants'
// stock. A product of the set without such movements has 0; a product outside
// the set has no figure.
struct StockByProduct
{
    QSet<QString> products;
    // Every product of the set that was read, with 0 when it has no movements.
    QHash<QString, qint64> own;

    bool covers(const QString &productId) const { return products.contains(productId); }

    std::optional<qint64> ownStock(const QString &productId) const
    {
        if (!covers(productId))
            return std::nullopt;
        return own.value(productId, 0);
    }

    bool operator==(const StockByProduct &) const = default;
};

} // namespace warmika
