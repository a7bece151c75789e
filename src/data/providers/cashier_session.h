#pragma once

#include "data/db/tables/cashiers_table.h"

#include <QObject>

#include <optional>

namespace warmika {

// Who is working now: a copy of the cashier as chosen, or nothing for the owner.
// Never stored; every start begins in owner mode.
class CashierSession : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<Cashier> &current() const { return m_current; }
    bool isOwner() const { return !m_current.has_value(); }

    void enterAsCashier(const Cashier &cashier);
    void enterAsOwner();

Q_SIGNALS:
    void changed();

private:
    std::optional<Cashier> m_current;
};

} // namespace warmika
