#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "categories".
struct Category
{
    QString id;
    QString name;
    qint64 sortOrder{};
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Category &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Category fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "categories" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct CategoriesCompanion
{
    Value<QString> id;
    Value<QString> name;
    Value<qint64> sortOrder;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<std::optional<QDateTime>> deletedAt;

    bool operator==(const CategoriesCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace CategoriesTable {
inline constexpr const char *kName = "categories";
const TableInfo &info();
} // namespace CategoriesTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::Category, Q_RELOCATABLE_TYPE);
