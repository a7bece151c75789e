#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "shifts": a shift opened on one computer by the person on duty,
// with the cash put in the drawer to start with. Written once, never changed:
// the shift is closed by its Z report (z_reports), not by an update. Kept
// beside the numbered schema and emptied with the business data.
struct Shift
{
    QString id;
    QString deviceId;
    std::optional<QString> cashierId;   // none: the owner opened it
    std::optional<QString> cashierName; // as the cashier was called then
    qint64 openingCash{};
    // The notes and coins counted, when the float was counted piece by piece
    // (CashCount's stored text); none when only the total was typed.
    std::optional<QString> openingCount;
    QDateTime openedAt;
    // The shift this one took over from in a handover, when it did.
    std::optional<QString> previousShiftId;

    bool operator==(const Shift &) const = default;

    // "Pemilik" when the owner opened it.
    QString person() const;

    static Shift fromRow(SQLite::Statement &s, int first = 0);
};

struct ShiftsCompanion
{
    Value<QString> id;
    Value<QString> deviceId;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<qint64> openingCash;
    Value<std::optional<QString>> openingCount;
    Value<QDateTime> openedAt;
    Value<std::optional<QString>> previousShiftId;

    bool operator==(const ShiftsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace ShiftsTable {
inline constexpr const char *kName = "shifts";
const TableInfo &info();
} // namespace ShiftsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::Shift, Q_RELOCATABLE_TYPE);
