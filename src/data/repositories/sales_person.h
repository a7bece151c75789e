#pragma once

#include "data/db/tables/table_support.h"

#include <QString>

#include <optional>

namespace warmika {

// Whose sales a report or the history shows: everyone's, the owner's (sold
// with no cashier on duty) or one cashier's, by the cashier a sale records.
struct SalesPerson
{
    enum class Kind { Everyone, Owner, Cashier };

    Kind kind = Kind::Everyone;
    QString cashierId; // for Kind::Cashier

    static SalesPerson everyone() { return {}; }
    static SalesPerson owner() { return {Kind::Owner, {}}; }
    static SalesPerson cashier(const QString &id) { return {Kind::Cashier, id}; }

    bool operator==(const SalesPerson &) const = default;

    // " AND <column> IS NULL", " AND <column> = ?" or nothing, for a WHERE
    // on the sales' cashier column (`column` as the statement names it).
    QString condition(const QString &column) const;
    // The value for the condition's one parameter, when it has one.
    std::optional<SqlValue> parameter() const;
};

} // namespace warmika
