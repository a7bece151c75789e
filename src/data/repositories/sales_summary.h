#pragma once

#include <QtGlobal>

namespace warmika {

// The sales of a date range and the refunds made in it. A sale counts in the
// range it was made in, a refund in the range it was made in, whichever sale
// it returns goods of: the figures of a day already closed never change.
struct SalesSummary
{
    qint64 totalSales{}; // includes tax
    qint64 transactionCount{};
    qint64 averagePerTransaction{}; // truncated toward zero; 0 without sales
    qint64 refundCount{};
    qint64 refundTotal{}; // the money the refunds gave back, tax included

    bool operator==(const SalesSummary &) const = default;

    // "Penjualan Bersih": the sales less the refunds of the same range.
    qint64 netSales() const { return totalSales - refundTotal; }
};

} // namespace warmika
