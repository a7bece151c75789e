/*
 * Maps "sale_voids" between result rows, partial records and its table description. A row is read
 * by column position and written by column name, so a new column has to be added to the struct,
 * the reader, the writer and both the lists and the SQL in info() together.
 */
#include "data/db/tables/sale_voids_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

SaleVoid SaleVoid::fromRow(SQLite::Statement &s, int first)
{
    // The order is that of the fields in SaleVoid, twelve columns from first + 0 to first + 11. In
    // a joined result where another table takes the first 5 columns, first = 5 reads id from
    // column 5 and shiftId from column 16.
    return SaleVoid{
        readText(s, first + 0),     readText(s, first + 1),    readText(s, first + 2),
        readInt(s, first + 3),      readInt(s, first + 4),     readInt(s, first + 5),
        readOptText(s, first + 6),  readOptText(s, first + 7), readBool(s, first + 8),
        readDateTime(s, first + 9), readText(s, first + 10),   readOptText(s, first + 11),
    };
}

ColumnValues SaleVoidsCompanion::toColumns() const
{
    // Collected under the column names of the SQL in info(); a name spelled otherwise here would
    // only show when the statement runs.
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "transaction_id", transactionId);
    addIfPresent(out, "reason", reason);
    addIfPresent(out, "cash_amount", cashAmount);
    addIfPresent(out, "debt_amount", debtAmount);
    addIfPresent(out, "points_taken", pointsTaken);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "owner_approved", ownerApproved);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "shift_id", shiftId);
    return out;
}

const TableInfo &SaleVoidsTable::info()
{
    // UNIQUE on the sale: a second void of one sale cannot be stored, whatever
    // screen or computer it comes from.
    static const TableInfo table{
        kName,
        {"id", "transaction_id", "reason", "cash_amount", "debt_amount", "points_taken",
         "cashier_id", "cashier_name", "owner_approved", "created_at", "device_id", "shift_id"},
        {"id", "transaction_id", "reason", "cash_amount", "debt_amount", "points_taken",
         "owner_approved", "created_at", "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"sale_voids\" (\"id\" TEXT NOT NULL, \"transaction_id\" TEXT "
        "NOT NULL UNIQUE, \"reason\" TEXT NOT NULL, \"cash_amount\" INTEGER NOT NULL, "
        "\"debt_amount\" INTEGER NOT NULL, \"points_taken\" INTEGER NOT NULL, \"cashier_id\" TEXT "
        "NULL, \"cashier_name\" TEXT NULL, \"owner_approved\" INTEGER NOT NULL CHECK "
        "(\"owner_approved\" IN (0, 1)), \"created_at\" INTEGER NOT NULL, \"device_id\" TEXT NOT "
        "NULL, \"shift_id\" TEXT NULL, PRIMARY KEY (\"id\"))",
    };
    // The same object on every call, as it is a function-local static.
    return table;
}

} // namespace warmika
