#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QString>

namespace warmika {

// One row of "sync_refusals": a row of this computer that the shop's server
// refused (a 4xx answer), set aside with the server's reason so it no longer
// holds up the rows behind it, and shown to the owner. Also a row pulled from
// the server that this file could not take in.
struct SyncRefusal
{
    QString id;
    QString tableName;
    QString rowId;
    // "push" for a row the server refused, "pull" for one this file refused.
    QString direction;
    int status = 0; // the HTTP status; 0 for a pulled row
    QString code;   // the server's error code (SQLSTATE or PGRST...), may be empty
    QString message;
    QDateTime refusedAt;

    bool operator==(const SyncRefusal &) const = default;

    static SyncRefusal fromRow(SQLite::Statement &s, int first = 0);
};

namespace SyncRefusalsTable {
inline constexpr const char *kName = "sync_refusals";
const TableInfo &info();
} // namespace SyncRefusalsTable

} // namespace warmika

Q_DECLARE_TYPEINFO(warmika::SyncRefusal, Q_RELOCATABLE_TYPE);
