/*
 * Moves shift closing reports between the z_reports table and memory, and describes the table to
 * the generic insert and update. fromRow relies on the column order that info() lists, while
 * toColumns pairs each given field with its name. The figures are stored as they are handed over:
 * difference is not worked out here from expected_cash and counted_cash.
 */
#include "data/db/tables/z_reports_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

// Offsets 0 to 15 must match the sixteen names in info(). The optional readers stand at the
// nullable columns, 5, 6, 10, 13 and 14, so a NULL there stays apart from an empty text.
ZReportRow ZReportRow::fromRow(SQLite::Statement &s, int first)
{
    return ZReportRow{
        readText(s, first + 0),    readText(s, first + 1),     readText(s, first + 2),
        readInt(s, first + 3),     readDateTime(s, first + 4), readOptText(s, first + 5),
        readOptText(s, first + 6), readInt(s, first + 7),      readInt(s, first + 8),
        readInt(s, first + 9),     readOptText(s, first + 10), readInt(s, first + 11),
        readInt(s, first + 12),    readOptText(s, first + 13), readOptText(s, first + 14),
        readText(s, first + 15),
    };
}

ColumnValues ZReportsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "shift_id", shiftId);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "z_number", zNumber);
    addIfPresent(out, "closed_at", closedAt);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "expected_cash", expectedCash);
    addIfPresent(out, "counted_cash", countedCash);
    addIfPresent(out, "difference", difference);
    // Unlike counted_cash and sales_count beside it, this column is nullable text, not a required
    // integer.
    addIfPresent(out, "counted_count", countedCount);
    addIfPresent(out, "sales_count", salesCount);
    addIfPresent(out, "sales_total", salesTotal);
    addIfPresent(out, "first_invoice", firstInvoice);
    addIfPresent(out, "last_invoice", lastInvoice);
    addIfPresent(out, "lines", lines);
    return out;
}

// The five nullable columns are left out of the required list, which leaves eleven. SQLite by
// itself lets NULL into a TEXT primary key, so the NOT NULL on id is what keeps out a row without
// one.
const TableInfo &ZReportsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "shift_id", "device_id", "z_number", "closed_at", "cashier_id", "cashier_name",
         "expected_cash", "counted_cash", "difference", "counted_count", "sales_count",
         "sales_total", "first_invoice", "last_invoice", "lines"},
        {"id", "shift_id", "device_id", "z_number", "closed_at", "expected_cash", "counted_cash",
         "difference", "sales_count", "sales_total", "lines"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"z_reports\" (\"id\" TEXT NOT NULL, \"shift_id\" TEXT NOT "
        "NULL, \"device_id\" TEXT NOT NULL, \"z_number\" INTEGER NOT NULL, \"closed_at\" INTEGER "
        "NOT NULL, \"cashier_id\" TEXT NULL, \"cashier_name\" TEXT NULL, \"expected_cash\" "
        "INTEGER NOT NULL, \"counted_cash\" INTEGER NOT NULL, \"difference\" INTEGER NOT NULL, "
        "\"counted_count\" TEXT NULL, \"sales_count\" INTEGER NOT NULL, \"sales_total\" INTEGER "
        "NOT NULL, \"first_invoice\" TEXT NULL, \"last_invoice\" TEXT NULL, \"lines\" TEXT NOT "
        "NULL, PRIMARY KEY (\"id\"))",
    };
    // The table description is built on the first call and lives until the program ends, so
    // callers may keep the reference.
    return table;
}

} // namespace warmika
