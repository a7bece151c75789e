#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "customer_debt_payments".
struct CustomerDebtPayment
{
    QString id;
    QString customerId;
    std::optional<QString> transactionId;
    qint64 amount{};
    std::optional<QString> note;
    QDateTime createdAt;
    QString deviceId;

    bool operator==(const CustomerDebtPayment &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static CustomerDebtPayment fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "customer_debt_payments" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct CustomerDebtPaymentsCompanion
{
    Value<QString> id;
    Value<QString> customerId;
    Value<std::optional<QString>> transactionId;
    Value<qint64> amount;
    Value<std::optional<QString>> note;
    Value<QDateTime> createdAt;
    Value<QString> deviceId;
    // The open shift of this computer the row was made in (the column is
    // added on opening, see schema::addedColumns); left absent when no shift
    // was open, so the insert does not name the column.
    Value<std::optional<QString>> shiftId;

    bool operator==(const CustomerDebtPaymentsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace CustomerDebtPaymentsTable {
inline constexpr const char *kName = "customer_debt_payments";
const TableInfo &info();
} // namespace CustomerDebtPaymentsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::CustomerDebtPayment, Q_RELOCATABLE_TYPE);
