#pragma once

#include "data/providers/cart_item.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class Sounds;

// The one cart at the counter, in memory only. Lines keep the order in which
// they were first added; every change publishes a new list, so a copy taken
// earlier (a held cart) never changes.
class CartNotifier : public QObject
{
    Q_OBJECT

public:
    struct AddProduct
    {
        QString productId{};
        std::optional<QString> variantId{};
        QString name{};
        std::optional<QString> sku{};
        qint64 price = 0;
        qint64 costPrice = 0;
    };

    // Without sounds the cart stays silent.
    explicit CartNotifier(std::shared_ptr<Sounds> sounds = {}, QObject *parent = nullptr);
    ~CartNotifier() override;

    const QList<CartItem> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Sum of price × qty; 0 for an empty cart. It always fits the money
    // type: a change that would take it past the range is refused.
    qint64 subtotal() const;
    // Units, not lines.
    qint64 itemCount() const;

    // Whether `items` can be a cart: every line amount, their sum and the
    // units all fit the money type.
    static bool fitsLimits(const QList<CartItem> &items);

    // One more unit: a new line at the end, or +1 on the line with the same key
    // (whose name and prices stay as first added). Beeps every time. Returns
    // false, changes nothing and emits limitReached() when the cart's sum
    // would no longer fit.
    bool addProduct(const AddProduct &product);
    // 0 or less removes the line; an unknown key changes nothing. A quantity
    // whose amount would not fit is refused as addProduct() refuses one.
    bool setQty(const QString &lineKey, qint64 qty);
    void removeItem(const QString &lineKey);
    void clear();
    // Takes the sold quantities out, line by line; what was added since the
    // sale was taken stays. The cart as it was sold ends up empty.
    void removeSold(const QList<SaleItemInput> &sold);
    // Makes `items` the cart's content as it is (a resumed held cart).
    void replaceItems(const QList<CartItem> &items);

Q_SIGNALS:
    void changed(const QList<warmika::CartItem> &items);
    // A change was refused because the amounts would no longer fit.
    void limitReached();

private:
    void publish(QList<CartItem> items);

    std::shared_ptr<Sounds> m_sounds;
    QList<CartItem> m_items;
};

} // namespace warmika
