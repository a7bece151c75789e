#pragma once

#include "data/db/tables/shifts_table.h"
#include "data/repositories/shift_report.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

// A shift's figures read from the ledgers, inside the caller's job (so a
// closing computes them in the transaction that stores them). A row belongs
// to a shift by the shift id written on it when it was made, never by its
// time: a computer's clock may be set back or a day off. And only rows of the
// shift's own computer count: another computer's sale was never in this
// drawer.
namespace warmika::shiftledger {

// The shift of computer `deviceId` that has no Z report yet, or none.
std::optional<Shift> openShift(SQLite::Database &db, const QString &deviceId);
// The open shift of computer `deviceId`, for a write that stamps its rows
// with it; none while no shift is open (or the file could not take the
// shifts' tables when it was opened: it still sells, outside any shift).
std::optional<Shift> shiftToStamp(SQLite::Database &db, const QString &deviceId);
// The same for this computer, its id only.
std::optional<QString> openShiftIdOn(SQLite::Database &db);

// The cash that should be in the drawer, one term per line, in print order:
// opening cash, cash taken on cash sales (paid minus change), the cash part
// of credit sales, debt repayments, cash in, minus cash out, minus the cash
// refunds and voids handed back. A new kind of cash leaving or entering the
// drawer is one more line here.
QList<ShiftReportLine> cashTerms(SQLite::Database &db, const Shift &shift);
// The sum of the terms; fails past the money range.
qint64 expectedCash(const QList<ShiftReportLine> &terms);

// The shift's report as it stands (a "Laporan X"): sales by method, the
// expected cash with its terms, what was taken but is not cash, every cash
// movement, the drawer opened without a sale.
ShiftReport currentReport(SQLite::Database &db, const Shift &shift, const QDateTime &at);

} // namespace warmika::shiftledger
