#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// Cash put into the drawer or taken out of it outside a sale: "Kas masuk"
// (change brought from the bank) or "Kas keluar" (a supplier paid, the owner
// taking money). Stored as "in" and "out".
enum class CashDirection { in, out };

QString toStored(CashDirection direction);
// Throws NoSuchElementError on any other text.
CashDirection cashDirectionFromStored(const QString &text);

// One row of "cash_movements", always within an open shift of this computer.
// Written once, never changed; the amount is positive, the direction says
// which way it went.
struct CashMovement
{
    QString id;
    QString shiftId;
    QString deviceId;
    CashDirection direction = CashDirection::in;
    qint64 amount{};
    QString reason;
    std::optional<QString> cashierId;   // none: the owner
    std::optional<QString> cashierName; // as the cashier was called then
    QDateTime createdAt;

    bool operator==(const CashMovement &) const = default;

    static CashMovement fromRow(SQLite::Statement &s, int first = 0);
};

struct CashMovementsCompanion
{
    Value<QString> id;
    Value<QString> shiftId;
    Value<QString> deviceId;
    Value<CashDirection> direction;
    Value<qint64> amount;
    Value<QString> reason;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<QDateTime> createdAt;

    bool operator==(const CashMovementsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace CashMovementsTable {
inline constexpr const char *kName = "cash_movements";
const TableInfo &info();
} // namespace CashMovementsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::CashMovement, Q_RELOCATABLE_TYPE);
