/*
 * Carries one cart line by value, with the name, SKU, price and cost that createSale copies into
 * the records.
 */
#pragma once

#include <QString>

#include <optional>

namespace warmika {

// One line handed to SaleRepository::createSale.
struct SaleItemInput
{
    QString productId{};
    std::optional<QString> variantId{};
    QString name{};
    std::optional<QString> sku{};
    qint64 price = 0;
    qint64 costPrice = 0;
    qint64 qty = 0;

    bool operator==(const SaleItemInput &) const = default;
};

} // namespace warmika
