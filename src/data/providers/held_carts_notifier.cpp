/*
 * Keeps the parked carts as a list that is replaced as a whole on each change. Holding appends an
 * entry, while resuming and discarding both publish the list without the given id; only resuming
 * hands the lines back.
 */
#include "data/providers/held_carts_notifier.h"

#include "core/clock.h"
#include "core/ids.h"
#include "platform/sounds.h"

#include <algorithm>

namespace warmika {

HeldCartsNotifier::HeldCartsNotifier(std::shared_ptr<Sounds> sounds, QObject *parent)
    : QObject(parent)
    , m_sounds(std::move(sounds))
{
}

HeldCartsNotifier::~HeldCartsNotifier() = default;

void HeldCartsNotifier::publish(QList<HeldCart> heldCarts)
{
    m_heldCarts = std::move(heldCarts);
    Q_EMIT changed(m_heldCarts);
}

QList<HeldCart> HeldCartsNotifier::without(const QString &id) const
{
    QList<HeldCart> out;
    for (const HeldCart &cart : m_heldCarts) {
        if (cart.id != id)
            out.append(cart);
    }
    return out;
}

void HeldCartsNotifier::hold(const QList<CartItem> &items)
{
    QList<HeldCart> next = m_heldCarts;
    // Appending is what keeps the oldest cart first; the new id is what resume() and discard()
    // find it by later.
    next.append(HeldCart{newId(), nowUtc(), items});
    publish(std::move(next));
    if (m_sounds)
        m_sounds->playHold();
}

std::optional<QList<CartItem>> HeldCartsNotifier::resume(const QString &id)
{
    // The oldest held cart with that id.
    const auto found = std::find_if(m_heldCarts.cbegin(), m_heldCarts.cend(),
                                    [&id](const HeldCart &cart) { return cart.id == id; });
    // Leaves before publish(), so an unknown id emits no changed().
    if (found == m_heldCarts.cend())
        return std::nullopt;
    // Copied out before publish() replaces the list, after which the iterator would no longer be
    // valid.
    const QList<CartItem> items = found->items;
    publish(without(id));
    if (m_sounds)
        m_sounds->playResume();
    return items;
}

void HeldCartsNotifier::discard(const QString &id)
{
    // An unknown id still emits changed(), with an equal list.
    publish(without(id));
}

} // namespace warmika
