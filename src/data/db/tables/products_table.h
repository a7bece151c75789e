#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "products".
struct Product
{
    QString id;
    QString name;
    std::optional<QString> sku;
    std::optional<QString> categoryId;
    QString unit;
    qint64 costPrice{};
    qint64 sellPrice{};
    std::optional<qint64> discountPrice;
    bool hasVariants{};
    std::optional<QString> imagePath;
    bool isActive{};
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Product &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Product fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "products" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct ProductsCompanion
{
    Value<QString> id;
    Value<QString> name;
    Value<std::optional<QString>> sku;
    Value<std::optional<QString>> categoryId;
    Value<QString> unit;
    Value<qint64> costPrice;
    Value<qint64> sellPrice;
    Value<std::optional<qint64>> discountPrice;
    Value<bool> hasVariants;
    Value<std::optional<QString>> imagePath;
    Value<bool> isActive;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<std::optional<QDateTime>> deletedAt;

    bool operator==(const ProductsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace ProductsTable {
inline constexpr const char *kName = "products";
const TableInfo &info();
} // namespace ProductsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::Product, Q_RELOCATABLE_TYPE);
