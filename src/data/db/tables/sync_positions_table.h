#pragma once

#include "data/db/tables/table_support.h"

namespace warmika {

// "sync_positions": per shared table, how far this computer has come with the
// shop's server. `pulled_seq` is the largest server position taken in (the next
// pull asks for what comes after it). `backfill_rowid` and `backfill_end` cover
// the rows the file already held when it first joined the shop: those rowids up
// to `backfill_end` are sent from the table itself, in rowid order, and
// `backfill_rowid` is the last one the server acknowledged.
namespace SyncPositionsTable {
inline constexpr const char *kName = "sync_positions";
const TableInfo &info();
} // namespace SyncPositionsTable

} // namespace warmika
