#pragma once

#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

#include <QList>

namespace warmika {

// The completed sales of one date range and all of their lines, in database order.
struct ReportData
{
    QList<Transaction> transactions;
    QList<TransactionItem> items;

    bool operator==(const ReportData &) const = default;
};

} // namespace warmika
