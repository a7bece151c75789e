/*
 * Totals a parked cart's amounts and units by plain addition, giving 0 for both when it has no
 * lines.
 */
#include "data/providers/held_cart.h"

namespace warmika {

qint64 HeldCart::subtotal() const
{
    qint64 sum = 0;
    for (const CartItem &item : items)
        sum += item.lineAmount();
    return sum;
}

qint64 HeldCart::itemCount() const
{
    qint64 units = 0;
    for (const CartItem &item : items)
        units += item.qty;
    return units;
}

} // namespace warmika
