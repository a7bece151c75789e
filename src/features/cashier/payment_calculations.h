#pragma once

#include "data/db/tables/enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace warmika {

// The arithmetic of the payment sheet, apart from any widget.
namespace PaymentCalculations {

// T, T rounded up to 5.000, and that plus 10.000, 20.000 and 50.000; without
// duplicates, ascending. Candidates past the largest amount are left out.
QList<qint64> quickAmounts(qint64 total);

// QRIS and EDC are paid in full on their own terminals; the others pay what
// the field says.
qint64 paidFor(PaymentMethod method, qint64 fieldAmount, qint64 total);
qint64 changeFor(PaymentMethod method, qint64 paid, qint64 total);

} // namespace PaymentCalculations

} // namespace warmika
