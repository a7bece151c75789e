#pragma once

#include "data/repositories/sale_item_input.h"

#include <QString>
#include <QtNumeric>

#include <optional>

namespace warmika {

// One line of the cart. Its name, code and prices are fixed when the line is
// first added; adding the same key again only raises the quantity.
struct CartItem
{
    QString productId{};
    std::optional<QString> variantId{};
    QString name{}; // "product" or "product - variant"
    std::optional<QString> sku{};
    qint64 price = 0;     // unit price charged, Rupiah
    qint64 costPrice = 0; // unit cost, Rupiah
    qint64 qty = 0;       // at least 1 while in the cart

    bool operator==(const CartItem &) const = default;

    // "productId|variantId", with nothing after "|" for a product's own line.
    static QString lineKeyOf(const QString &productId, const std::optional<QString> &variantId);
    QString lineKey() const { return lineKeyOf(productId, variantId); }
    // Fits the money type for every line of a cart (the cart refuses one that
    // would not).
    qint64 lineAmount() const
    {
        qint64 amount = 0;
        return qMulOverflow(price, qty, &amount) ? 0 : amount;
    }
};

// The cart line as a sale line, field for field.
SaleItemInput toSaleItemInput(const CartItem &item);

} // namespace warmika
