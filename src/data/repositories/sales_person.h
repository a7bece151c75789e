#pragma once

#include "data/db/tables/table_support.h"

#include <QList>
#include <QString>

#include <optional>

namespace warmika {

// Whose sales a report or the history shows: everyone's, the owner's (sold
// with no cashier on duty) or one cashier's, by the cashier a sale records;
// and on which of the shop's computers, by the device id a sale records
// (none: on every one).
struct SalesPerson
{
    enum class Kind { Everyone, Owner, Cashier };

    Kind kind = Kind::Everyone;
    QString cashierId; // for Kind::Cashier
    std::optional<QString> deviceId{};

    static SalesPerson everyone() { return {}; }
    static SalesPerson owner() { return {Kind::Owner, {}}; }
    static SalesPerson cashier(const QString &id) { return {Kind::Cashier, id}; }
    // The same person's sales on one computer only (none: on every one).
    SalesPerson onComputer(const std::optional<QString> &device) const
    {
        SalesPerson out = *this;
        out.deviceId = device;
        return out;
    }

    bool operator==(const SalesPerson &) const = default;

    // " AND <column> IS NULL", " AND <column> = ?" or nothing, for a WHERE
    // on the sales' cashier column (`column` as the statement names it,
    // "cashier_id" or "t"."cashier_id"), then " AND <device column> = ?" for
    // one computer (the same name with "device_id").
    QString condition(const QString &column) const;
    // The values for the condition's parameters, in their order.
    QList<SqlValue> parameters() const;
};

} // namespace warmika
