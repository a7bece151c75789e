#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "cashiers".
struct Cashier
{
    QString id;
    QString name;
    QString pinHash;
    bool active{};
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Cashier &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Cashier fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "cashiers" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct CashiersCompanion
{
    Value<QString> id;
    Value<QString> name;
    Value<QString> pinHash;
    Value<bool> active;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<std::optional<QDateTime>> deletedAt;

    bool operator==(const CashiersCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace CashiersTable {
inline constexpr const char *kName = "cashiers";
const TableInfo &info();
} // namespace CashiersTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::Cashier, Q_RELOCATABLE_TYPE);
