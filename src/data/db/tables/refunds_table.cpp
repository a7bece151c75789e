/*
 * Turns rows of "refunds" into Refund records and partial records into named column values, and
 * describes the table. Rows are read by position but written by name, so the CREATE TABLE text,
 * the column list in info() and the field order of Refund have to stay in step.
 */
#include "data/db/tables/refunds_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

Refund Refund::fromRow(SQLite::Statement &s, int first)
{
    // Filled by position: the values at first + 0 to first + 16 go to the fields in the order
    // Refund declares them. With first = 17, id comes from column 17 and shiftId from column 33.
    // Many neighbours are plain integers, so two swapped amounts would still compile.
    return Refund{
        readText(s, first + 0),     readText(s, first + 1),     readText(s, first + 2),
        readInt(s, first + 3),      readInt(s, first + 4),      readInt(s, first + 5),
        readInt(s, first + 6),      readInt(s, first + 7),      readInt(s, first + 8),
        readInt(s, first + 9),      readText(s, first + 10),    readOptText(s, first + 11),
        readOptText(s, first + 12), readBool(s, first + 13),    readDateTime(s, first + 14),
        readText(s, first + 15),    readOptText(s, first + 16),
    };
}

ColumnValues RefundsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "refund_no", refundNo);
    addIfPresent(out, "transaction_id", transactionId);
    addIfPresent(out, "line_count", lineCount);
    addIfPresent(out, "subtotal", subtotal);
    addIfPresent(out, "tax", tax);
    addIfPresent(out, "total", total);
    addIfPresent(out, "cash_amount", cashAmount);
    addIfPresent(out, "debt_amount", debtAmount);
    addIfPresent(out, "points_taken", pointsTaken);
    addIfPresent(out, "reason", reason);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "owner_approved", ownerApproved);
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "shift_id", shiftId);
    return out;
}

const TableInfo &RefundsTable::info()
{
    // Built on the first call and kept, so the returned reference stays valid. The second name
    // list is the first without cashier_id, cashier_name and shift_id, the columns the SQL lets be
    // NULL. IF NOT EXISTS leaves a table already in the file as it is: editing this text does not
    // alter it.
    static const TableInfo table{
        kName,
        {"id", "refund_no", "transaction_id", "line_count", "subtotal", "tax", "total",
         "cash_amount", "debt_amount", "points_taken", "reason", "cashier_id", "cashier_name",
         "owner_approved", "created_at", "device_id", "shift_id"},
        {"id", "refund_no", "transaction_id", "line_count", "subtotal", "tax", "total",
         "cash_amount", "debt_amount", "points_taken", "reason", "owner_approved", "created_at",
         "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"refunds\" (\"id\" TEXT NOT NULL, \"refund_no\" TEXT NOT "
        "NULL, \"transaction_id\" TEXT NOT NULL, \"line_count\" INTEGER NOT NULL, \"subtotal\" "
        "INTEGER NOT NULL, \"tax\" INTEGER NOT NULL, \"total\" INTEGER NOT NULL, \"cash_amount\" "
        "INTEGER NOT NULL, \"debt_amount\" INTEGER NOT NULL, \"points_taken\" INTEGER NOT NULL, "
        "\"reason\" TEXT NOT NULL, \"cashier_id\" TEXT NULL, \"cashier_name\" TEXT NULL, "
        "\"owner_approved\" INTEGER NOT NULL CHECK (\"owner_approved\" IN (0, 1)), \"created_at\" "
        "INTEGER NOT NULL, \"device_id\" TEXT NOT NULL, \"shift_id\" TEXT NULL, PRIMARY KEY "
        "(\"id\"))",
    };
    return table;
}

} // namespace warmika
