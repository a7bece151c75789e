/*
 * Maps "shifts" to and from its records, and names the person who opened one. Reading depends on
 * column order and writing on column names, so the struct, the reader and the SQL in info() change
 * together.
 */
#include "data/db/tables/shifts_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

QString Shift::person() const
{
    // The fallback applies only when there is no name at all; a stored empty name comes back
    // empty.
    return cashierName.value_or(QStringLiteral("Pemilik"));
}

Shift Shift::fromRow(SQLite::Statement &s, int first)
{
    // Eight columns in the field order of Shift: with first = 8, id is column 8 and
    // previousShiftId column 15.
    return Shift{
        readText(s, first + 0),     readText(s, first + 1),    readOptText(s, first + 2),
        readOptText(s, first + 3),  readInt(s, first + 4),     readOptText(s, first + 5),
        readDateTime(s, first + 6), readOptText(s, first + 7),
    };
}

ColumnValues ShiftsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "opening_cash", openingCash);
    addIfPresent(out, "opening_count", openingCount);
    addIfPresent(out, "opened_at", openedAt);
    addIfPresent(out, "previous_shift_id", previousShiftId);
    return out;
}

const TableInfo &ShiftsTable::info()
{
    // The second list holds the four NOT NULL columns; the other four may be NULL, as for a shift
    // the owner opened with only a total typed.
    static const TableInfo table{
        kName,
        {"id", "device_id", "cashier_id", "cashier_name", "opening_cash", "opening_count",
         "opened_at", "previous_shift_id"},
        {"id", "device_id", "opening_cash", "opened_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"shifts\" (\"id\" TEXT NOT NULL, \"device_id\" TEXT NOT "
        "NULL, \"cashier_id\" TEXT NULL, \"cashier_name\" TEXT NULL, \"opening_cash\" INTEGER "
        "NOT NULL, \"opening_count\" TEXT NULL, \"opened_at\" INTEGER NOT NULL, "
        "\"previous_shift_id\" TEXT NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
