/*
 * Builds the text key that tells cart lines apart and turns cart lines into sale lines, keeping
 * their order.
 */
#include "data/providers/cart_item.h"

namespace warmika {

QString CartItem::lineKeyOf(const QString &productId, const std::optional<QString> &variantId)
{
    // Product "p1" without a variant gives "p1|", and an empty variant id gives the same key.
    return productId + u'|' + variantId.value_or(QString());
}

SaleItemInput toSaleItemInput(const CartItem &item)
{
    return SaleItemInput{item.productId, item.variantId, item.name, item.sku,
                         item.price,     item.costPrice, item.qty};
}

QList<SaleItemInput> toSaleItemInputs(const QList<CartItem> &items)
{
    QList<SaleItemInput> lines;
    lines.reserve(items.size());
    for (const CartItem &item : items)
        lines.append(toSaleItemInput(item));
    return lines;
}

} // namespace warmika
