#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "drawer_openings": the cash drawer opened from the counter
// without a sale, with who was on duty. Kept beside the numbered schema (it
// is made whenever the file is opened), and emptied with the business data.
struct DrawerOpening
{
    QString id;
    QDateTime openedAt;
    std::optional<QString> cashierId;   // none: the owner was on duty
    std::optional<QString> cashierName; // as the cashier was called then
    QString deviceId;

    bool operator==(const DrawerOpening &) const = default;

    // "Pemilik" when the owner was on duty.
    QString onDuty() const;

    static DrawerOpening fromRow(SQLite::Statement &s, int first = 0);
};

struct DrawerOpeningsCompanion
{
    Value<QString> id;
    Value<QDateTime> openedAt;
    Value<std::optional<QString>> cashierId;
    Value<std::optional<QString>> cashierName;
    Value<QString> deviceId;
    // The open shift of this computer the row was made in (the column is
    // added on opening, see schema::addedColumns); left absent when no shift
    // was open, so the insert does not name the column.
    Value<std::optional<QString>> shiftId;

    bool operator==(const DrawerOpeningsCompanion &) const = default;
    ColumnValues toColumns() const;
};

namespace DrawerOpeningsTable {
inline constexpr const char *kName = "drawer_openings";
const TableInfo &info();
} // namespace DrawerOpeningsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::DrawerOpening, Q_RELOCATABLE_TYPE);
