#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "transaction_items".
struct TransactionItem
{
    QString id;
    QString transactionId;
    QString productId;
    std::optional<QString> variantId;
    QString nameSnapshot;
    std::optional<QString> skuSnapshot;
    qint64 priceSnapshot{};
    qint64 costSnapshot{};
    qint64 qty{};
    qint64 discount{};
    qint64 lineTotal{};

    bool operator==(const TransactionItem &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static TransactionItem fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "transaction_items" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct TransactionItemsCompanion
{
    Value<QString> id;
    Value<QString> transactionId;
    Value<QString> productId;
    Value<std::optional<QString>> variantId;
    Value<QString> nameSnapshot;
    Value<std::optional<QString>> skuSnapshot;
    Value<qint64> priceSnapshot;
    Value<qint64> costSnapshot;
    Value<qint64> qty;
    Value<qint64> discount;
    Value<qint64> lineTotal;

    bool operator==(const TransactionItemsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace TransactionItemsTable {
inline constexpr const char *kName = "transaction_items";
const TableInfo &info();
} // namespace TransactionItemsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::TransactionItem, Q_RELOCATABLE_TYPE);
