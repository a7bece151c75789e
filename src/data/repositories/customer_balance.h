#pragma once

#include "data/db/tables/customers_table.h"

namespace warmika {

// A customer and what they owe the shop now (the sum of their debt ledger).
struct CustomerBalance
{
    Customer customer;
    qint64 balance = 0;

    bool operator==(const CustomerBalance &) const = default;
};

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::CustomerBalance, Q_RELOCATABLE_TYPE);
