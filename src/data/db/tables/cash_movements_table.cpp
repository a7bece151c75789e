/*
 * Maps cash movements between typed fields and SQLite columns, with the direction kept as text.
 * The column order in info() and the offsets in fromRow must change together.
 */
#include "data/db/tables/cash_movements_table.h"

#include <SQLiteCpp/Statement.h>

namespace warmika {

QString toStored(CashDirection direction)
{
    // A further enumerator would be stored as "out" until it gets its own branch here and in
    // cashDirectionFromStored.
    return direction == CashDirection::in ? QStringLiteral("in") : QStringLiteral("out");
}

CashDirection cashDirectionFromStored(const QString &text)
{
    if (text == QLatin1String("in"))
        return CashDirection::in;
    if (text == QLatin1String("out"))
        return CashDirection::out;
    // The match is exact, so "In" ends here too, and fromRow then fails for the whole row.
    throw NoSuchElementError("Arah kas tidak dikenal: " + text.toStdString());
}

CashMovement CashMovement::fromRow(SQLite::Statement &s, int first)
{
    // Fields are filled by position, so the order here must follow the struct's. With first = 2
    // the direction is read from column 5 and the amount from column 6.
    return CashMovement{
        readText(s, first + 0),     readText(s, first + 1),
        readText(s, first + 2),     cashDirectionFromStored(readText(s, first + 3)),
        readInt(s, first + 4),      readText(s, first + 5),
        readOptText(s, first + 6),  readOptText(s, first + 7),
        readDateTime(s, first + 8),
    };
}

ColumnValues CashMovementsCompanion::toColumns() const
{
    ColumnValues out;
    addIfPresent(out, "id", id);
    addIfPresent(out, "shift_id", shiftId);
    addIfPresent(out, "device_id", deviceId);
    addIfPresent(out, "direction", direction);
    addIfPresent(out, "amount", amount);
    addIfPresent(out, "reason", reason);
    addIfPresent(out, "cashier_id", cashierId);
    addIfPresent(out, "cashier_name", cashierName);
    addIfPresent(out, "created_at", createdAt);
    return out;
}

const TableInfo &CashMovementsTable::info()
{
    // Built on the first call and shared afterwards. The second list is what insertRow insists on;
    // it leaves out cashier_id and cashier_name, which may be NULL. IF NOT EXISTS leaves an
    // existing table as it is, so editing this text alone does not alter older files.
    static const TableInfo table{
        kName,
        {"id", "shift_id", "device_id", "direction", "amount", "reason", "cashier_id",
         "cashier_name", "created_at"},
        {"id", "shift_id", "device_id", "direction", "amount", "reason", "created_at"},
        "id",
        "CREATE TABLE IF NOT EXISTS \"cash_movements\" (\"id\" TEXT NOT NULL, \"shift_id\" TEXT "
        "NOT NULL, \"device_id\" TEXT NOT NULL, \"direction\" TEXT NOT NULL, \"amount\" INTEGER "
        "NOT NULL, \"reason\" TEXT NOT NULL, \"cashier_id\" TEXT NULL, \"cashier_name\" TEXT "
        "NULL, \"created_at\" INTEGER NOT NULL, PRIMARY KEY (\"id\"))",
    };
    return table;
}

} // namespace warmika
