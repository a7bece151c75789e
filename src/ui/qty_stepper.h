#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace warmika {

// "−", the quantity, "+". It keeps no quantity of its own: it shows what it is
// given and asks the owner for quantity ± 1; the owner answers with setQty.
// "−" is disabled at 0 or below, so it never proposes a negative quantity;
// "+" has no upper limit.
class QtyStepper : public QWidget
{
    Q_OBJECT

public:
    using OnChanged = std::function<void(int)>;

    explicit QtyStepper(int qty = 0, OnChanged onChanged = {}, QWidget *parent = nullptr);

    int qty() const { return m_qty; }
    void setQty(int qty);
    void setOnChanged(OnChanged onChanged) { m_onChanged = std::move(onChanged); }

    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }

Q_SIGNALS:
    // Emitted with the proposed quantity, after the callback.
    void qtyRequested(int qty);

private:
    void request(int qty);

    int m_qty = 0;
    OnChanged m_onChanged;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_value = nullptr;
};

} // namespace warmika
