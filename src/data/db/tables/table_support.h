#pragma once

#include <QDateTime>
#include <QString>

#include "data/db/tables/enums.h"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace SQLite {
class Statement;
}

namespace warmika {

// A value as SQLite stores it; monostate is NULL.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// One field of a partial row: absent, or given. For a nullable column T is an
// std::optional, so "given as NULL" is a given empty optional.
template <typename T>
class Value
{
public:
    Value() = default;
    // clang-format 14 cannot lay out requires-clauses; the NOLINTs stay on their lines.
    // clang-format off
    Value(T value) : m_value(std::move(value)) {} // NOLINT: implicit on purpose, like a plain field
    template <typename U>
        requires std::is_constructible_v<T, U &&> && (!std::is_same_v<std::decay_t<U>, Value>)
    Value(U &&value) : m_value(T(std::forward<U>(value))) // NOLINT
    {
    }
    // clang-format on

    static Value absent() { return Value(); }
    bool present() const { return m_value.has_value(); }
    const T &get() const { return *m_value; }

    bool operator==(const Value &) const = default;

private:
    std::optional<T> m_value;
};

struct ColumnValue
{
    const char *column;
    SqlValue value;
};
using ColumnValues = std::vector<ColumnValue>;

// What the generic insert and update need to know about a table.
struct TableInfo
{
    const char *name;
    std::vector<const char *> columns;  // in creation order
    std::vector<const char *> required; // NOT NULL without a default
    const char *primaryKey;
    const char *createSql;
};

inline SqlValue toSql(const QString &v)
{
    return v;
}
inline SqlValue toSql(qint64 v)
{
    return v;
}
inline SqlValue toSql(int v)
{
    return qint64(v);
}
inline SqlValue toSql(bool v)
{
    return qint64(v ? 1 : 0);
}
inline SqlValue toSql(const QDateTime &v)
{
    return qint64(v.toSecsSinceEpoch());
}
// clang-format off
template <typename E>
    requires std::is_enum_v<E>
SqlValue toSql(E v)
{
    return toStored(v);
}
// clang-format on
template <typename T>
SqlValue toSql(const std::optional<T> &v)
{
    return v ? toSql(*v) : SqlValue{};
}

template <typename T>
void addIfPresent(ColumnValues &out, const char *column, const Value<T> &field)
{
    if (field.present())
        out.push_back({column, toSql(field.get())});
}

// Row readers by column index.
QString readText(SQLite::Statement &s, int index);
std::optional<QString> readOptText(SQLite::Statement &s, int index);
qint64 readInt(SQLite::Statement &s, int index);
std::optional<qint64> readOptInt(SQLite::Statement &s, int index);
bool readBool(SQLite::Statement &s, int index);
QDateTime readDateTime(SQLite::Statement &s, int index);
std::optional<QDateTime> readOptDateTime(SQLite::Statement &s, int index);

// "a", "b", "c" or with a prefix: t."a", t."b"; for SELECT lists in column order.
QString selectList(const TableInfo &table, const QString &alias = {});

} // namespace warmika
