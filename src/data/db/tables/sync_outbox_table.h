#pragma once

#include "data/db/tables/table_support.h"

namespace warmika {

// "sync_outbox": the rows written on this computer that the shop's server has
// not acknowledged yet, one entry per row (per change for the records changed in
// place, folded to the latest), in the order they were committed. Filled by the
// triggers of the shared tables inside the writing transaction; an entry goes
// only once the server has the row. `seq` is AUTOINCREMENT so a number is never
// handed out twice: an acknowledgement names the entries it covers by number.
namespace SyncOutboxTable {
inline constexpr const char *kName = "sync_outbox";
const TableInfo &info();
// The lookup of one row's entry, for the records changed in place only (made
// with the triggers, from the list of shared tables): a sale's entries are
// never looked up, and a sale does not pay for them in the index.
inline constexpr const char *kRowIndexName = "idx_sync_outbox_changed";
// The lookup of every row's entry, in files written before.
inline constexpr const char *kOldRowIndexName = "idx_sync_outbox_row";
} // namespace SyncOutboxTable

} // namespace warmika
