/*
 * Computes the amounts offered for quick payment, and what counts as paid and as change for each
 * payment method.
 */
#include "features/cashier/payment_calculations.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace warmika::PaymentCalculations {

QList<qint64> quickAmounts(qint64 total)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    QList<qint64> amounts{total};
    if (total <= max - 4999) {
        // Integer division drops the remainder, so a total of 12.300 becomes 17.299 / 5000 = 3,
        // then 15.000; the guard above keeps the addition from overflowing.
        const qint64 rounded = (total + 4999) / 5000 * 5000;
        for (const qint64 extra : {qint64(0), qint64(10000), qint64(20000), qint64(50000)}) {
            if (rounded <= max - extra)
                amounts.append(rounded + extra);
        }
    }
    std::sort(amounts.begin(), amounts.end());
    // A total of 15.000 equals its own rounded value and would be offered twice; unique needs the
    // sorted order.
    amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
    return amounts;
}

qint64 paidFor(PaymentMethod method, qint64 fieldAmount, qint64 total)
{
    if (method == PaymentMethod::qris || method == PaymentMethod::edc)
        return total;
    return fieldAmount;
}

qint64 changeFor(PaymentMethod method, qint64 paid, qint64 total)
{
    if (method == PaymentMethod::qris || method == PaymentMethod::edc)
        return 0;
    // Negative when too little is paid; callers use the sign.
    return paid - total;
}

} // namespace warmika::PaymentCalculations
