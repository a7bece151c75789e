#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "customers".
struct Customer
{
    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> note;
    qint64 points{};
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Customer &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Customer fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "customers" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct CustomersCompanion
{
    Value<QString> id;
    Value<QString> name;
    Value<std::optional<QString>> phone;
    Value<std::optional<QString>> note;
    Value<qint64> points;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<std::optional<QDateTime>> deletedAt;

    bool operator==(const CustomersCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace CustomersTable {
inline constexpr const char *kName = "customers";
const TableInfo &info();
// A sale earns one point per whole amount of this many Rupiah of its total.
inline constexpr qint64 kRupiahPerPoint = 10000;
} // namespace CustomersTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::Customer, Q_RELOCATABLE_TYPE);
