/*
 * Moves sales between the transactions table and memory, and describes the table to the generic
 * insert and update. Reading depends on position, writing on column names, and both have to agree
 * with the list in info(). The one difference is shift_id, which can be written here but is
 * neither listed nor read back. The amounts pass through as given: nothing here works out total or
 * change from the other figures.
 */
#include "data/db/tables/transactions_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

// Offsets 0 to 17 follow the eighteen names in info(). With first = 11, as after the columns of a
// transaction item, invoice_no comes from column 12 and synced_at from column 28. The payment
// method and the status are stored as text and turned back into their enums here.
Transaction Transaction::fromRow(SQLite::Statement &s, int first)
{
    return Transaction{
        readText(s, first + 0),
        readText(s, first + 1),
        readOptText(s, first + 2),
        readOptText(s, first + 3),
        readInt(s, first + 4),
        readInt(s, first + 5),
        readInt(s, first + 6),
        readInt(s, first + 7),
        readInt(s, first + 8),
        readInt(s, first + 9),
        readInt(s, first + 10),
        paymentMethodFromStored(readText(s, first + 11)),
        transactionStatusFromStored(readText(s, first + 12)),
        readOptText(s, first + 13),
        readDateTime(s, first + 14),
        readDateTime(s, first + 15),
        readText(s, first + 16),
        readOptDateTime(s, first + 17),
    };
}

ColumnValues TransactionsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "invoice_no", invoiceNo);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "customer_id", customerId);
    addIfPresent(out, "subtotal", subtotal);
    addIfPresent(out, "discount", discount);
    addIfPresent(out, "tax", tax);
    addIfPresent(out, "rounding", rounding);
    addIfPresent(out, "total", total);
    addIfPresent(out, "paid", paid);
    addIfPresent(out, "change", change);
    addIfPresent(out, "payment_method", paymentMethod);
    addIfPresent(out, "status", status);
    addIfPresent(out, "note", note);
    // Dates are stored as whole seconds since the epoch, so the milliseconds of a given time are
    // lost and two sales within one second can have equal created_at values.
    addIfPresent(out, "created_at", createdAt);
    addIfPresent(out, "updated_at", updatedAt);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "synced_at", syncedAt);
    // This column is not part of the CREATE text below, so a file must have had it added before a
    // row with a shift is written.
    addIfPresent(out, "shift_id", shiftId);
    return out;
}

// The required list is the eighteen columns less the four nullable ones (cashier_id, customer_id,
// note and synced_at), which leaves fourteen. A column made nullable or given a default has to
// leave that list too.
const TableInfo &TransactionsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "invoice_no", "cashier_id", "customer_id", "subtotal", "discount", "tax", "rounding",
         "total", "paid", "change", "payment_method", "status", "note", "created_at", "updated_at",
         "device_id", "synced_at"},
        {"id", "invoice_no", "subtotal", "discount", "tax", "rounding", "total", "paid", "change",
         "payment_method", "status", "created_at", "updated_at", "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"transactions\" (\"id\" TEXT NOT NULL, \"invoice_no\" TEXT "
        "NOT NULL, \"cashier_id\" TEXT NULL, \"customer_id\" TEXT NULL, \"subtotal\" INTEGER NOT "
        "NULL, \"discount\" INTEGER NOT NULL, \"tax\" INTEGER NOT NULL, \"rounding\" INTEGER NOT "
        "NULL, \"total\" INTEGER NOT NULL, \"paid\" INTEGER NOT NULL, \"change\" INTEGER NOT NULL, "
        "\"payment_method\" TEXT NOT NULL, \"status\" TEXT NOT NULL, \"note\" TEXT NULL, "
        "\"created_at\" INTEGER NOT NULL, \"updated_at\" INTEGER NOT NULL, \"device_id\" TEXT NOT "
        "NULL, \"synced_at\" INTEGER NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
