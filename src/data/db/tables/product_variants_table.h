#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "product_variants".
struct ProductVariant
{
    QString id;
    QString productId;
    QString name;
    std::optional<QString> sku;
    qint64 costPrice{};
    qint64 sellPrice{};
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const ProductVariant &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static ProductVariant fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "product_variants" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct ProductVariantsCompanion
{
    Value<QString> id;
    Value<QString> productId;
    Value<QString> name;
    Value<std::optional<QString>> sku;
    Value<qint64> costPrice;
    Value<qint64> sellPrice;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<std::optional<QDateTime>> deletedAt;

    bool operator==(const ProductVariantsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace ProductVariantsTable {
inline constexpr const char *kName = "product_variants";
const TableInfo &info();
} // namespace ProductVariantsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::ProductVariant, Q_RELOCATABLE_TYPE);
