#pragma once

#include "data/db/tables/refund_items_table.h"
#include "data/db/tables/refunds_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"

#include <QList>

namespace warmika {

// The sales of one date range that count (completed, or returned since) and
// all of their lines, and the refunds made in the range with theirs, in
// database order.
struct ReportData
{
    QList<Transaction> transactions;
    QList<TransactionItem> items;
    QList<Refund> refunds;
    QList<RefundItem> refundItems;

    bool operator==(const ReportData &) const = default;
};

} // namespace warmika
