#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "sale_voids": a whole sale undone on the day it was made, written
// once and never changed. The sale's own row then reads `void`; this row says
// who did it, why, and what went back (the cash handed back, the debt taken
// off, the points taken back). A sale has at most one.
struct SaleVoid
{
    QString id;
    QString transactionId;
    QString reason;
    qint64 cashAmount{};
    qint64 debtAmount{};
    qint64 pointsTaken{};
    std::optional<QString> cashierId;   // none: the owner did it
    std::optional<QString> cashierName; // as the cashier was called then
    // The owner did it, or typed the owner PIN for the cashier who did.
    bool ownerApproved{};
    QDateTime createdAt;
    QString deviceId;
    // The shift open on this computer when it was made: the cash went out
    // of that drawer. None outside shifts.
    std::optional<QString> shiftId;

    bool operator==(const SaleVoid &) const = default;

    static SaleVoid fromRow(SQLite::Statement &s, int first = 0);
};

struct SaleVoidsCompanion
{
    Value<QString> id;
    Value<QString> transactionId;
    Value<QString> reason;
    Value<qint64> cashAmount;
    Value<qint64> debtAmount;
    Value<qint64> pointsTaken;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<bool> ownerApproved;
    Value<QDateTime> createdAt;
    Value<QString> deviceId;
    Value<std::optional<QString>> shiftId;

    bool operator==(const SaleVoidsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace SaleVoidsTable {
inline constexpr const char *kName = "sale_voids";
const TableInfo &info();
} // namespace SaleVoidsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::SaleVoid, Q_RELOCATABLE_TYPE);
