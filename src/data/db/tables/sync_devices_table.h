#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One row of "sync_devices": a computer of the shop as the shop's server
// knows it (its `devices` table), this one among them. `last_seen_at` is the
// server's clock, never a computer's.
struct SyncDevice
{
    QString id; // the computer's device id
    QString name;
    std::optional<QDateTime> lastSeenAt;
    qint64 rowsWaiting = 0;
    QDateTime updatedAt;

    bool operator==(const SyncDevice &) const = default;

    static SyncDevice fromRow(SQLite::Statement &s, int first = 0);
};

namespace SyncDevicesTable {
inline constexpr const char *kName = "sync_devices";
const TableInfo &info();
} // namespace SyncDevicesTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::SyncDevice, Q_RELOCATABLE_TYPE);
