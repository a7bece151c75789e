#pragma once

#include "data/providers/cart_item.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace warmika {

class CartNotifier;
class ElidedLabel;
class QtyStepper;

// One line of the cart: name, unit price, the quantity stepper and a delete
// button. It is updated in place, so a click on its stepper never deletes the
// button under the mouse.
class CartLineRow : public QWidget
{
    Q_OBJECT

public:
    CartLineRow(CartNotifier &cart, const CartItem &item, QWidget *parent = nullptr);

    QString lineKey() const { return m_item.lineKey(); }
    const CartItem &item() const { return m_item; }
    void setItem(const CartItem &item);

    QtyStepper *stepper() const { return m_stepper; }

private:
    CartNotifier &m_cart;
    CartItem m_item;
    ElidedLabel *m_name = nullptr;
    QLabel *m_price = nullptr;
    QtyStepper *m_stepper = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace warmika
