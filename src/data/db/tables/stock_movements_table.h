#pragma once

#include "data/db/tables/enums.h"
#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "stock_movements".
struct StockMovement
{
    QString id;
    QString productId;
    std::optional<QString> variantId;
    qint64 qtyChange{};
    StockMovementType type;
    std::optional<QString> refType;
    std::optional<QString> refId;
    std::optional<QString> note;
    QDateTime createdAt;
    QString deviceId;

    bool operator==(const StockMovement &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static StockMovement fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "stock_movements" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct StockMovementsCompanion
{
    Value<QString> id;
    Value<QString> productId;
    Value<std::optional<QString>> variantId;
    Value<qint64> qtyChange;
    Value<StockMovementType> type;
    Value<std::optional<QString>> refType;
    Value<std::optional<QString>> refId;
    Value<std::optional<QString>> note;
    Value<QDateTime> createdAt;
    Value<QString> deviceId;

    bool operator==(const StockMovementsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace StockMovementsTable {
inline constexpr const char *kName = "stock_movements";
const TableInfo &info();
} // namespace StockMovementsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::StockMovement, Q_RELOCATABLE_TYPE);
