#pragma once

#include "core/money.h"
#include "data/repositories/sale_item_input.h"

#include <QList>
#include <QString>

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
    qint64 lineAmount() const { return money::multiply(price, qty).value_or(0); }
};

// Sum of price × qty over `items`, or nothing when it leaves the money range.
inline std::optional<qint64> subtotalOf(const QList<CartItem> &items)
{
    return money::sum(items,
                      [](const CartItem &item) { return money::multiply(item.price, item.qty); });
}

// Units, not lines, or nothing when they leave the range.
inline std::optional<qint64> unitsOf(const QList<CartItem> &items)
{
    return money::sum(items, [](const CartItem &item) { return std::optional<qint64>(item.qty); });
}

// The cart line as a sale line, field for field.
SaleItemInput toSaleItemInput(const CartItem &item);
QList<SaleItemInput> toSaleItemInputs(const QList<CartItem> &items);

} // namespace warmika
