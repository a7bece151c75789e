#pragma once

#include "data/db/tables/table_support.h"

#include <QString>

#include <optional>

namespace warmika {

// One row of "refund_items": how many units of one line of the sale came back
// in a refund, at the price and cost they were sold at, and whether they went
// back into stock (`restock`; a damaged item does not).
struct RefundItem
{
    QString id;
    QString refundId;
    QString transactionId;
    QString transactionItemId;
    QString productId;
    std::optional<QString> variantId;
    QString nameSnapshot;
    qint64 priceSnapshot{};
    qint64 costSnapshot{};
    qint64 qty{};
    qint64 lineTotal{}; // priceSnapshot × qty
    bool restock{};

    bool operator==(const RefundItem &) const = default;

    static RefundItem fromRow(SQLite::Statement &s, int first = 0);
};

struct RefundItemsCompanion
{
    Value<QString> id;
    Value<QString> refundId;
    Value<QString> transactionId;
    Value<QString> transactionItemId;
    Value<QString> productId;
    Value<std::optional<QString>> variantId;
    Value<QString> nameSnapshot;
    Value<qint64> priceSnapshot;
    Value<qint64> costSnapshot;
    Value<qint64> qty;
    Value<qint64> lineTotal;
    Value<bool> restock;

    bool operator==(const RefundItemsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace RefundItemsTable {
inline constexpr const char *kName = "refund_items";
const TableInfo &info();
} // namespace RefundItemsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::RefundItem, Q_RELOCATABLE_TYPE);
