#pragma once

#include "data/providers/held_cart.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class Sounds;

// The parked carts, oldest first, in memory only. Holding does not empty the
// cart and resuming does not fill it: the caller does both.
class HeldCartsNotifier : public QObject
{
    Q_OBJECT

public:
    explicit HeldCartsNotifier(std::shared_ptr<Sounds> sounds = {}, QObject *parent = nullptr);
    ~HeldCartsNotifier() override;

    const QList<HeldCart> &heldCarts() const { return m_heldCarts; }

    // Appends a new held cart with `items`; beeps.
    void hold(const QList<CartItem> &items);
    // Takes the held cart out and returns its lines; nothing (and no sound)
    // when no held cart has that id.
    std::optional<QList<CartItem>> resume(const QString &id);
    // Drops the held cart, silently.
    void discard(const QString &id);

Q_SIGNALS:
    void changed(const QList<warmika::HeldCart> &heldCarts);

private:
    void publish(QList<HeldCart> heldCarts);
    QList<HeldCart> without(const QString &id) const;

    std::shared_ptr<Sounds> m_sounds;
    QList<HeldCart> m_heldCarts;
};

} // namespace warmika
