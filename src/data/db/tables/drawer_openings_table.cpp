/*
 * Converts "drawer_openings" rows to and from C++, defines the table, and gives the name to show
 * for whoever was on duty.
 */
#include "data/db/tables/drawer_openings_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

QString DrawerOpening::onDuty() const
{
    // Only the name decides: a row without cashier_name gives "Pemilik" whatever its cashier_id,
    // and a name that is present but empty is returned as it is.
    return cashierName.value_or(QStringLiteral("Pemilik"));
}

DrawerOpening DrawerOpening::fromRow(SQLite::Statement &s, int first)
{
    return DrawerOpening{
        readText(s, first + 0),    readDateTime(s, first + 1), readOptText(s, first + 2),
        readOptText(s, first + 3), readText(s, first + 4),
    };
}

ColumnValues DrawerOpeningsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "opened_at", openedAt);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "device_id", deviceId);
    // DrawerOpening has no field for this column and info does not list it, so a shift written
    // here is not read back by fromRow.
    addIfPresent(out, "shift_id", shiftId);
    return out;
}

const TableInfo &DrawerOpeningsTable::info()
{
    static const TableInfo table{
        kName,
        {"id", "opened_at", "cashier_id", "cashier_name", "device_id"},
        {"id", "opened_at", "device_id"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"drawer_openings\" (\"id\" TEXT NOT NULL, \"opened_at\" "
        "INTEGER NOT NULL, \"cashier_id\" TEXT NULL, \"cashier_name\" TEXT NULL, \"device_id\" "
        "TEXT NOT NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
