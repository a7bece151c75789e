#pragma once

#include "data/repositories/sale_returns.h"

#include <QWidget>

class QLabel;

namespace warmika {

class QtyStepper;
class ToggleSwitch;

// One line of the sale on the return screen: its name, price as sold and what
// is left to return, how many units come back now (never more than are left)
// and whether they go back into stock ("Kembali ke stok"; off for damaged
// goods).
class ReturnLineRow : public QWidget
{
    Q_OBJECT

public:
    explicit ReturnLineRow(const ReturnableLine &line, QWidget *parent = nullptr);

    const ReturnableLine &line() const { return m_line; }
    ReturnLineRequest request() const;
    // Clamped to what is left.
    void setQty(qint64 qty);
    void setRestock(bool restock);

    QtyStepper *stepper() const { return m_stepper; }
    ToggleSwitch *restockSwitch() const { return m_restock; }

Q_SIGNALS:
    void changed();

private:
    ReturnableLine m_line;
    qint64 m_qty = 0;
    QtyStepper *m_stepper = nullptr;
    ToggleSwitch *m_restock = nullptr;
};

} // namespace warmika
