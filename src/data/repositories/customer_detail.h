#pragma once

#include "data/db/tables/customers_table.h"
#include "data/db/tables/transactions_table.h"

#include <QList>
#include <QString>

namespace warmika {

// What a customer's page shows, read in one job so the history and the
// balance agree with each other.
struct CustomerDetail
{
    Customer customer;
    // Every sale linked to the customer, any status, newest first.
    QList<Transaction> history;
    // The sum of the customer's debt ledger; below zero when more was repaid.
    qint64 outstandingDebt = 0;
    // The shop's name from the settings, for a reminder; empty when not set.
    QString storeName;

    bool operator==(const CustomerDetail &) const = default;
};

} // namespace warmika
