/*
 * Changes the cart by building a new list beside the current one and handing it to publish(),
 * which swaps it in and emits changed(). Adding a unit and setting a quantity first put the new
 * list through fitsLimits(), so a refused change never reaches the stored lines. Lines are matched
 * by their text key throughout, also when a finished sale is taken out.
 */
#include "data/providers/cart_notifier.h"

#include "platform/sounds.h"

#include <QHash>

namespace warmika {

CartNotifier::CartNotifier(std::shared_ptr<Sounds> sounds, QObject *parent)
    : QObject(parent)
    , m_sounds(std::move(sounds))
{
}

CartNotifier::~CartNotifier() = default;

qint64 CartNotifier::subtotal() const
{
    // Never past the range: every change was checked by fitsLimits().
    return subtotalOf(m_items).value_or(0);
}

qint64 CartNotifier::itemCount() const
{
    return unitsOf(m_items).value_or(0);
}

bool CartNotifier::fitsLimits(const QList<CartItem> &items)
{
    return subtotalOf(items) && unitsOf(items);
}

void CartNotifier::publish(QList<CartItem> items)
{
    // Stored before the signal, so a listener that reads the cart from its slot already sees the
    // new lines.
    m_items = std::move(items);
    Q_EMIT changed(m_items);
}

bool CartNotifier::addProduct(const AddProduct &product)
{
    const QString key = CartItem::lineKeyOf(product.productId, product.variantId);
    QList<CartItem> next = m_items;
    bool merged = false;
    for (CartItem &line : next) {
        if (line.lineKey() == key) {
            // The line keeps the price it was first added at.
            ++line.qty;
            merged = true;
            break;
        }
    }
    if (!merged) {
        next.append(CartItem{product.productId, product.variantId, product.name, product.sku,
                             product.price, product.costPrice, 1});
    }
    // The unit was added to the copy, so returning here leaves the cart as it was.
    if (!fitsLimits(next)) {
        Q_EMIT limitReached();
        return false;
    }
    publish(std::move(next));
    if (m_sounds)
        m_sounds->playAdd();
    return true;
}

bool CartNotifier::setQty(const QString &lineKey, qint64 qty)
{
    // Counts as success even for an unknown key; removeItem() then publishes an equal list.
    if (qty <= 0) {
        removeItem(lineKey);
        return true;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).lineKey() == lineKey) {
            QList<CartItem> next = m_items;
            next[i].qty = qty;
            if (!fitsLimits(next)) {
                // Shown again as it was, so a stepper that moved on its own
                // goes back to the quantity the cart holds.
                publish(m_items);
                Q_EMIT limitReached();
                return false;
            }
            publish(std::move(next));
            return true;
        }
    }
    return true;
}

void CartNotifier::removeItem(const QString &lineKey)
{
    QList<CartItem> next;
    for (const CartItem &item : std::as_const(m_items)) {
        if (item.lineKey() != lineKey)
            next.append(item);
    }
    publish(std::move(next));
}

void CartNotifier::clear()
{
    publish({});
}

void CartNotifier::removeSold(const QList<SaleItemInput> &sold)
{
    // Summed by key first, so two sale lines of the same product are both taken from its cart
    // line.
    QHash<QString, qint64> soldQty;
    for (const SaleItemInput &item : sold)
        soldQty[CartItem::lineKeyOf(item.productId, item.variantId)] += item.qty;
    QList<CartItem> next;
    for (CartItem item : std::as_const(m_items)) {
        // A key that was not sold subtracts 0. With 5 in the cart and 3 sold, 2 stay; with 2 in
        // the cart and 3 sold, the result is -1 and the line goes.
        item.qty -= soldQty.value(item.lineKey());
        if (item.qty > 0)
            next.append(item);
    }
    publish(std::move(next));
}

void CartNotifier::replaceItems(const QList<CartItem> &items)
{
    publish(items);
}

} // namespace warmika
