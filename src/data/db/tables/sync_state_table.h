#pragma once

#include "data/db/tables/table_support.h"

#include <QString>

namespace warmika {

// "sync_state": what the sync keeps about this file, key by value. Emptied by
// the wipe for a new owner, so a file taken over by another shop starts over.
namespace SyncStateTable {
inline constexpr const char *kName = "sync_state";
const TableInfo &info();

// The owner account (the shop) this file's rows are shared with; absent
// until the file first joins a shop. Nothing is sent or taken in for any
// other account.
inline const QString kShopId = QStringLiteral("shop_id");
// "true" once every table has been read to the server's end at least once:
// the counter of a computer joining a shop with data opens after that.
inline const QString kJoined = QStringLiteral("joined");
// "false" while the owner turned sharing off for this computer.
inline const QString kSharing = QStringLiteral("sharing");
// This computer's name among the shop's computers ("Kasir 1").
inline const QString kDeviceName = QStringLiteral("device_name");
// Present only inside the transaction that applies rows pulled from the
// server: the outbox triggers leave those rows alone.
inline const QString kApplying = QStringLiteral("applying");
} // namespace SyncStateTable

} // namespace warmika
