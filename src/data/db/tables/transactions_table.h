#pragma once

#include "data/db/tables/enums.h"
#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "transactions".
struct Transaction
{
    QString id;
    QString invoiceNo;
    std::optional<QString> cashierId;
    std::optional<QString> customerId;
    qint64 subtotal{};
    qint64 discount{};
    qint64 tax{};
    qint64 rounding{};
    qint64 total{};
    qint64 paid{};
    qint64 change{};
    PaymentMethod paymentMethod;
    TransactionStatus status;
    std::optional<QString> note;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString deviceId;
    std::optional<QDateTime> syncedAt;

    bool operator==(const Transaction &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Transaction fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "transactions" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct TransactionsCompanion
{
    Value<QString> id;
    Value<QString> invoiceNo;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> customerId;
    Value<qint64> subtotal;
    Value<qint64> discount;
    Value<qint64> tax;
    Value<qint64> rounding;
    Value<qint64> total;
    Value<qint64> paid;
    Value<qint64> change;
    Value<PaymentMethod> paymentMethod;
    Value<TransactionStatus> status;
    Value<std::optional<QString>> note;
    Value<QDateTime> createdAt;
    Value<QDateTime> updatedAt;
    Value<QString> deviceId;
    Value<std::optional<QDateTime>> syncedAt;
    // The open shift of this computer the row was made in (the column is
    // added on opening, see schema::addedColumns); left absent when no shift
    // was open, so the insert does not name the column.
    Value<std::optional<QString>> shiftId;

    bool operator==(const TransactionsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace TransactionsTable {
inline constexpr const char *kName = "transactions";
const TableInfo &info();
} // namespace TransactionsTable

} // namespace warmika

// Moved in memory as plain bytes, so long lists grow without copying every row.
Q_DECLARE_TYPEINFO(warmika::Transaction, Q_RELOCATABLE_TYPE);
