#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace warmika {

// The stock on hand of every key (product, optional variant) of a set of
// products, read together. A product of the set without movements has 0 on
// each of its keys; a product outside the set has no figure.
struct StockByKey
{
    QSet<QString> products;
    // Movements without a variant, by product.
    QHash<QString, qint64> own;
    QHash<std::pair<QString, QString>, qint64> variants;

    bool covers(const QString &productId) const { return products.contains(productId); }

    // The stock of one key; without a variant the product's own stock, also
    // for a product with variants (it never includes the variants' stock).
    std::optional<qint64> stockOf(const QString &productId,
                                  const std::optional<QString> &variantId = std::nullopt) const
    {
        if (!covers(productId))
            return std::nullopt;
        return variantId ? variants.value({productId, *variantId}, 0) : own.value(productId, 0);
    }

    bool operator==(const StockByKey &) const = default;
};

} // namespace warmika
