#pragma once

#include <QtGlobal>

namespace warmika {

struct SalesSummary
{
    qint64 totalSales{}; // includes tax
    qint64 transactionCount{};
    qint64 averagePerTransaction{}; // truncated toward zero; 0 without sales

    bool operator==(const SalesSummary &) const = default;
};

} // namespace warmika
