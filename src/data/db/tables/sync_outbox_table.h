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
// The lookup of one row's entry, made with the table.
inline constexpr const char *kRowIndexSql =
    "CREATE INDEX IF NOT EXISTS \"idx_sync_outbox_row\" ON \"sync_outbox\" (\"table_name\", "
    "\"row_id\")";
} // namespace SyncOutboxTable

} // namespace warmika
