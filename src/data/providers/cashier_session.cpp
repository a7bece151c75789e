/*
 * Sets or clears the cashier on duty, emitting changed() even when nothing differs.
 */
#include "data/providers/cashier_session.h"

namespace warmika {

void CashierSession::enterAsCashier(const Cashier &cashier)
{
    m_current = cashier;
    Q_EMIT changed();
}

void CashierSession::enterAsOwner()
{
    m_current.reset();
    Q_EMIT changed();
}

} // namespace warmika
