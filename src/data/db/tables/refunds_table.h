#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "refunds": goods of a past sale brought back, with their own
// number and time, written once and never changed. Its lines are in
// "refund_items" (`lineCount` of them). The money went back as `cashAmount`
// in cash and `debtAmount` off the customer's debt; together they are
// `total`, the lines' `subtotal` and the part of the sale's tax they carried.
struct Refund
{
    QString id;
    QString refundNo;
    QString transactionId;
    qint64 lineCount{};
    qint64 subtotal{};
    qint64 tax{};
    qint64 total{};
    qint64 cashAmount{};
    qint64 debtAmount{};
    qint64 pointsTaken{};
    QString reason;
    std::optional<QString> cashierId;   // none: the owner did it
    std::optional<QString> cashierName; // as the cashier was called then
    // The owner did it, or typed the owner PIN for the cashier who did.
    bool ownerApproved{};
    QDateTime createdAt;
    QString deviceId;
    // The shift open on this computer when it was made: the cash went out
    // of that drawer. None outside shifts.
    std::optional<QString> shiftId;

    bool operator==(const Refund &) const = default;

    static Refund fromRow(SQLite::Statement &s, int first = 0);
};

struct RefundsCompanion
{
    Value<QString> id;
    Value<QString> refundNo;
    Value<QString> transactionId;
    Value<qint64> lineCount;
    Value<qint64> subtotal;
    Value<qint64> tax;
    Value<qint64> total;
    Value<qint64> cashAmount;
    Value<qint64> debtAmount;
    Value<qint64> pointsTaken;
    Value<QString> reason;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<bool> ownerApproved;
    Value<QDateTime> createdAt;
    Value<QString> deviceId;
    Value<std::optional<QString>> shiftId;

    bool operator==(const RefundsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace RefundsTable {
inline constexpr const char *kName = "refunds";
const TableInfo &info();
} // namespace RefundsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::Refund, Q_RELOCATABLE_TYPE);
