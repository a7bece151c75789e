#pragma once

#include "data/repositories/customer_balance.h"

#include <QList>

namespace warmika {

// Who owes the shop what: the customers whose debt is above zero, largest
// first, and the shop's total over all of them.
struct Receivables
{
    // Those that match the search text (all of them without one).
    QList<CustomerBalance> debtors;
    // Over every customer who owes, whatever the search.
    qint64 total = 0;
    int debtorCount = 0;

    bool operator==(const Receivables &) const = default;
};

} // namespace warmika
