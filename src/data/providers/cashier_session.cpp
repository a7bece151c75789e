/*
 * Stores the new state before emitting changed(), and emits even when the same person is chosen
 * again.
 */
#include "data/providers/cashier_session.h"

namespace warmika {

QString CashierSession::displayName() const
{
    return m_current ? m_current->name : QStringLiteral("Pemilik");
}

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
