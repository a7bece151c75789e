#pragma once

#include "data/providers/cart_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace warmika {

// A parked cart: its lines exactly as they were when it was held.
struct HeldCart
{
    QString id;
    QDateTime heldAt; // UTC
    QList<CartItem> items;

    bool operator==(const HeldCart &) const = default;

    // Sum of price × qty over the lines.
    qint64 subtotal() const;
    // Units, not lines.
    qint64 itemCount() const;
};

} // namespace warmika
