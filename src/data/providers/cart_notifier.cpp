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
    qint64 sum = 0;
    for (const CartItem &item : m_items)
        sum += item.lineAmount();
    return sum;
}

qint64 CartNotifier::itemCount() const
{
    qint64 units = 0;
    for (const CartItem &item : m_items)
        units += item.qty;
    return units;
}

void CartNotifier::publish(QList<CartItem> items)
{
    m_items = std::move(items);
    Q_EMIT changed(m_items);
}

void CartNotifier::addProduct(const AddProduct &product)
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
    publish(std::move(next));
    if (m_sounds)
        m_sounds->playAdd();
}

void CartNotifier::setQty(const QString &lineKey, qint64 qty)
{
    if (qty <= 0) {
        removeItem(lineKey);
        return;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).lineKey() == lineKey) {
            QList<CartItem> next = m_items;
            next[i].qty = qty;
            publish(std::move(next));
            return;
        }
    }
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

void CartNotifier::removeSold(const QList<CartItem> &sold)
{
    QHash<QString, qint64> soldQty;
    for (const CartItem &item : sold)
        soldQty[item.lineKey()] += item.qty;
    QList<CartItem> next;
    for (CartItem item : std::as_const(m_items)) {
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
