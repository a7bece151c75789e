/*
 * Converts rows of "customer_debt_payments" to and from C++ and holds the table's definition.
 * Writing covers one column more than reading: toColumns can name shift_id, which fromRow does not
 * read and info does not list.
 */
#include "data/db/tables/customer_debt_payments_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

CustomerDebtPayment CustomerDebtPayment::fromRow(SQLite::Statement &s, int first)
{
    // Seven columns are read, first + 0 to first + 6, so in a joined row another table's columns
    // can start at first + 7.
    return CustomerDebtPayment{
        readText(s, first + 0), readText(s, first + 1),    readOptText(s, first + 2),
        readInt(s, first + 3),  readOptText(s, first + 4), readDateTime(s, first + 5),
        readText(s, first + 6),
    };
}

ColumnValues CustomerDebtPaymentsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "customer_id", customerId);
    addIfPresent(out, "transaction_id", transactionId);
    addIfPresent(out, "amount", amount);
    addIfPresent(out, "note", note);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "device_id", deviceId);
    // The CREATE statement below has no shift_id, so a present value needs a table that has
    // already been given that column.
    addIfPresent(out, "shift_id", shiftId);
    return out;
}

const TableInfo &CustomerDebtPaymentsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "customer_id", "transaction_id", "amount", "note", "created_at", "device_id"},
        {"id", "customer_id", "amount", "created_at", "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"customer_debt_payments\" (\"id\" TEXT NOT NULL, "
        "\"customer_id\" TEXT NOT NULL, \"transaction_id\" TEXT NULL, \"amount\" INTEGER NOT NULL, "
        "\"note\" TEXT NULL, \"created_at\" INTEGER NOT NULL, \"device_id\" TEXT NOT NULL, PRIMARY "
        "KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
