/*
 * Opens and closes this computer's shifts, records cash put in or taken out, and reads reports
 * back. The public methods that write first check what needs no database, then hand over one job
 * in which the helpers do the work. A shift is closed by adding its Z report row, not by changing
 * the shift's own row, so openOn() can follow closeOn() in a handover. An open shift's figures
 * come from shiftledger; a closed one is rebuilt from its row by storedReport(). Refused actions
 * raise std::invalid_argument; missing tables or an incomplete stored report raise
 * std::runtime_error.
 */
#include "data/repositories/shift_repository.h"

#include "core/clock.h"
#include "core/formatters.h"
#include "core/ids.h"
#include "core/money.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/z_reports_table.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_ledger.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

using Section = ShiftReportLine::Section;

// For use inside a job, where the throw also stops the steps after it; refused() gives the same
// kind of error before a job is started.
[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// Answers a future that has already failed, so the caller handles bad input through the future
// rather than as an exception thrown at the call.
template <typename T>
QFuture<T> refused(const QString &message)
{
    return QtFuture::makeExceptionalFuture<T>(
        std::make_exception_ptr(std::invalid_argument(message.toStdString())));
}

// No person means the owner: the row gets no id and no name, and "Pemilik" is filled in for the
// report instead.
std::optional<QString> idOf(const std::optional<Cashier> &person)
{
    return person ? std::optional<QString>(person->id) : std::nullopt;
}

// The name is stored beside the id, so a report can show it without looking the cashier up.
std::optional<QString> nameOf(const std::optional<Cashier> &person)
{
    return person ? std::optional<QString>(person->name) : std::nullopt;
}

// Checks the three tables before any work, so the person gets a message about the data file
// instead of an SQL error from the middle of a job.
void requireShiftTables(SQLite::Database &db)
{
    for (const char *table : {ShiftsTable::kName, "cash_movements", ZReportsTable::kName}) {
        if (!db.tableExists(table))
            throw std::runtime_error(ShiftRepository::kNoShiftTables.toStdString());
    }
}

// The shop's name the report is printed under: a missing or empty one as
// "Toko", like a new sale's receipt.
QString storeNameOn(SQLite::Database &db)
{
    const QString name = SettingsRepository::read<StoreIdentity>(db).name.value_or(QString());
    return name.isEmpty() ? u"Toko"_s : name;
}

// What the screens also check, checked again where it is stored.
QString cashProblem(qint64 amount, const std::optional<CashCount> &count)
{
    if (amount < 0)
        return ShiftRepository::kNegativeCash;
    // A count is optional, but when given it must add up: an amount of 105.000 with pieces worth
    // 150.000 is refused. An empty answer means no problem was found.
    if (count && count->total() != amount)
        return ShiftRepository::kCountMismatch;
    return {};
}

// Must run inside a transaction, so that the check for an open shift and the insert belong
// together. `previous` is the shift just closed in a handover, and none for an ordinary opening.
Shift openOn(SQLite::Database &db, const QString &deviceId, const ShiftRepository::Opening &opening,
             const QDateTime &now, const std::optional<QString> &previous)
{
    requireShiftTables(db);
    if (const std::optional<Shift> open = shiftledger::openShift(db, deviceId))
        refuse(ShiftRepository::alreadyOpenMessage(*open));
    ShiftsCompanion row;
    row.id = newId();
    row.deviceId = deviceId;
    row.cashierId = idOf(opening.onDuty);
    row.cashierName = nameOf(opening.onDuty);
    row.openingCash = opening.openingCash;
    row.openingCount =
        opening.count ? std::optional<QString>(opening.count->toStored()) : std::nullopt;
    row.openedAt = now;
    row.previousShiftId = previous;
    sql::insert(db, ShiftsTable::info(), row);
    // Reads the new row back, so the answer is what the table holds rather than what was sent.
    return readBackCreated<Shift>(db, ShiftsTable::info(), row.id.get());
}

// Builds the Count section: the two totals first, then a line for each denomination that has
// pieces. Three pieces of 50.000 give the key "count_50000" and the amount 150.000. The pieces
// stay in the label, because in `count` they would be printed as "transaksi".
QList<ShiftReportLine> countLines(const ShiftRepository::Closing &closing, qint64 expected)
{
    // ShiftReport looks for the key "difference" to word the amount as "Lebih", "Kurang" or "Pas",
    // so the key must not change. With 95.000 counted and 100.000 expected the amount is -5.000.
    QList<ShiftReportLine> lines{
        {Section::Count, u"counted"_s, u"Kas dihitung"_s, closing.countedCash, std::nullopt, true},
        {Section::Count, u"difference"_s, u"Selisih"_s,
         money::checked(money::subtract(closing.countedCash, expected)), std::nullopt, true},
    };
    if (closing.count) {
        for (qint64 denomination : CashCount::denominations()) {
            const qint64 pieces = closing.count->piecesOf(denomination);
            if (pieces == 0)
                continue;
            lines.append({Section::Count, u"count_"_s + QString::number(denomination),
                          formatRupiah(denomination) + u" × "_s + QString::number(pieces),
                          money::checked(money::multiply(denomination, pieces)), std::nullopt,
                          false});
        }
    }
    return lines;
}

// Numbers run separately for each computer: the first Z report gets 1, and after 12 comes 13. It
// must run in the transaction that inserts the report, or two closings could read the same
// maximum.
qint64 nextZNumber(SQLite::Database &db, const QString &deviceId)
{
    SQLite::Statement st(db, "SELECT COALESCE(MAX(\"z_number\"), 0) + 1 FROM \"z_reports\" WHERE "
                             "\"device_id\" = ?");
    sql::bind(st, 1, deviceId);
    // An aggregate without GROUP BY yields one row even from an empty table, so there is a row to
    // read.
    st.executeStep();
    return st.getColumn(0).getInt64();
}

// Must run inside a transaction: the figures, the Z number and the new row have to describe the
// same moment. The report is filled in first and the row copied from it, so the answer and the
// stored report carry the same figures.
ShiftReport closeOn(SQLite::Database &db, const QString &deviceId,
                    const ShiftRepository::Closing &closing, const QDateTime &now)
{
    requireShiftTables(db);
    const std::optional<Shift> shift = shiftledger::openShift(db, deviceId);
    if (!shift)
        refuse(ShiftRepository::kNoOpenShift);
    // The closing's time as the row keeps it: the report answered now and the
    // one read back later are the same.
    ShiftReport report =
        shiftledger::currentReport(db, *shift, fromStoredSeconds(toStoredSeconds(now)));
    report.kind = ShiftReport::Kind::Z;
    report.storeName = storeNameOn(db);
    report.zReportId = newId();
    report.zNumber = nextZNumber(db, deviceId);
    // Only the report gets "Pemilik"; the row below keeps an empty name for the owner, and
    // storedReport() puts the same word in when reading.
    report.countedBy = nameOf(closing.onDuty).value_or(u"Pemilik"_s);
    report.countedCash = closing.countedCash;
    report.countedCount = closing.count;
    // Added before the lines are turned into JSON below, so the count is stored with the rest. The
    // difference line uses the same expected cash as the row.
    report.lines += countLines(closing, report.expectedCash);

    ZReportsCompanion row;
    row.id = report.zReportId;
    row.shiftId = shift->id;
    row.deviceId = deviceId;
    row.zNumber = *report.zNumber;
    row.closedAt = now;
    row.cashierId = idOf(closing.onDuty);
    row.cashierName = nameOf(closing.onDuty);
    row.expectedCash = report.expectedCash;
    row.countedCash = closing.countedCash;
    // Has a value here because countedCash was set above.
    row.difference = *report.difference();
    row.countedCount =
        closing.count ? std::optional<QString>(closing.count->toStored()) : std::nullopt;
    row.salesCount = report.salesCount;
    row.salesTotal = report.salesTotal;
    row.firstInvoice = report.firstInvoice;
    row.lastInvoice = report.lastInvoice;
    row.lines = ShiftReport::linesToStored(report.lines);
    sql::insert(db, ZReportsTable::info(), row);
    return report;
}

// Takes the figures and lines from the row and computes nothing again, so later changes to the
// ledgers do not alter a past report. The shop's name is the exception: it is read from the
// settings now.
ShiftReport storedReport(SQLite::Database &db, const ZReportRow &row)
{
    const std::optional<Shift> shift = readById<Shift>(db, ShiftsTable::info(), row.shiftId);
    const std::optional<QList<ShiftReportLine>> lines = ShiftReport::linesFromStored(row.lines);
    // A report without its shift or with unreadable lines is not shown in part.
    if (!shift || !lines)
        throw std::runtime_error("Laporan Z ini tidak lengkap di berkas data.");
    ShiftReport report;
    report.kind = ShiftReport::Kind::Z;
    report.storeName = storeNameOn(db);
    report.shift = *shift;
    report.at = row.closedAt;
    report.zReportId = row.id;
    report.zNumber = row.zNumber;
    report.countedBy = row.cashierName.value_or(u"Pemilik"_s);
    report.countedCash = row.countedCash;
    if (row.countedCount)
        report.countedCount = CashCount::fromStored(*row.countedCount);
    report.expectedCash = row.expectedCash;
    report.salesCount = row.salesCount;
    report.salesTotal = row.salesTotal;
    report.firstInvoice = row.firstInvoice;
    report.lastInvoice = row.lastInvoice;
    report.lines = *lines;
    return report;
}

} // namespace

QString ShiftRepository::alreadyOpenMessage(const Shift &open)
{
    return u"Shift sudah dibuka oleh %1 sejak %2."_s.arg(open.person(),
                                                         formatTanggalJam(open.openedAt));
}

QString ShiftRepository::moreThanInDrawerMessage(qint64 inDrawer)
{
    return u"Kas keluar melebihi uang di laci (%1)."_s.arg(formatRupiah(inDrawer));
}

QFuture<std::optional<Shift>> ShiftRepository::getOpenShift()
{
    return m_db.run(
        [](SQLite::Database &db) { return shiftledger::openShift(db, deviceIdOn(db)); });
}

std::unique_ptr<LiveQuery<std::optional<Shift>>> ShiftRepository::watchOpenShift(QObject *parent)
{
    // Both tables are watched, because an opening adds a row to the shifts and a closing adds one
    // only to the Z reports.
    return std::make_unique<LiveQuery<std::optional<Shift>>>(
        &m_db, TableSet{QLatin1String(ShiftsTable::kName), QLatin1String(ZReportsTable::kName)},
        [](SQLite::Database &db) {
            requireShiftTables(db);
            return shiftledger::openShift(db, deviceIdOn(db));
        },
        parent);
}

QFuture<Shift> ShiftRepository::openShift(const Opening &opening)
{
    if (const QString problem = cashProblem(opening.openingCash, opening.count); !problem.isEmpty())
        return refused<Shift>(problem);
    // Taken at the call, not in the job, so waiting behind other work does not move the opening
    // time.
    const QDateTime now = nowUtc();
    return m_db.transaction([opening, now](SQLite::Database &db) {
        return openOn(db, deviceIdOn(db), opening, now, std::nullopt);
    });
}

QFuture<CashMovement> ShiftRepository::recordCashMovement(const NewCashMovement &movement)
{
    // Trimmed before the check, so a reason of spaces alone is refused, and the trimmed text is
    // what gets stored.
    const QString reason = movement.reason.trimmed();
    if (movement.amount <= 0)
        return refused<CashMovement>(kNoAmount);
    if (reason.isEmpty())
        return refused<CashMovement>(kNoReason);
    const QDateTime now = nowUtc();
    return m_db.transaction([movement, reason, now](SQLite::Database &db) {
        requireShiftTables(db);
        const QString deviceId = deviceIdOn(db);
        const std::optional<Shift> shift = shiftledger::openShift(db, deviceId);
        if (!shift)
            refuse(kNoOpenShift);
        if (movement.direction == CashDirection::out) {
            // Nothing can leave a drawer that does not hold it: a slip of the
            // keys (one zero too many) is caught here, not at the count.
            const qint64 inDrawer = shiftledger::expectedCash(shiftledger::cashTerms(db, *shift));
            // Taking out the whole drawer is allowed: with 20.000 expected, 20.000 passes and
            // 200.000 is refused.
            if (movement.amount > inDrawer)
                refuse(moreThanInDrawerMessage(inDrawer));
        }
        CashMovementsCompanion row;
        row.id = newId();
        row.shiftId = shift->id;
        row.deviceId = deviceId;
        row.direction = movement.direction;
        row.amount = movement.amount;
        row.reason = reason;
        row.cashierId = idOf(movement.onDuty);
        row.cashierName = nameOf(movement.onDuty);
        row.createdAt = now;
        sql::insert(db, CashMovementsTable::info(), row);
        return readBackCreated<CashMovement>(db, CashMovementsTable::info(), row.id.get());
    });
}

QFuture<ShiftReport> ShiftRepository::getCurrentReport()
{
    const QDateTime now = nowUtc();
    return m_db.run([now](SQLite::Database &db) {
        requireShiftTables(db);
        const std::optional<Shift> shift = shiftledger::openShift(db, deviceIdOn(db));
        if (!shift)
            refuse(kNoOpenShift);
        ShiftReport report = shiftledger::currentReport(db, *shift, now);
        // The name is set here from the settings, as closeOn() does for a Z report.
        report.storeName = storeNameOn(db);
        return report;
    });
}

QFuture<ShiftReport> ShiftRepository::closeShift(const Closing &closing)
{
    if (const QString problem = cashProblem(closing.countedCash, closing.count); !problem.isEmpty())
        return refused<ShiftReport>(problem);
    const QDateTime now = nowUtc();
    return m_db.transaction(
        [closing, now](SQLite::Database &db) { return closeOn(db, deviceIdOn(db), closing, now); });
}

// The closing must come first: openOn() refuses while a shift is open, and it needs the closed
// shift's id as the link to the previous one. Both halves use the same `now`, so no gap lies
// between the two shifts.
QFuture<ShiftRepository::Handover> ShiftRepository::handOver(const Closing &closing,
                                                             const std::optional<Cashier> &incoming)
{
    if (const QString problem = cashProblem(closing.countedCash, closing.count); !problem.isEmpty())
        return refused<Handover>(problem);
    const QDateTime now = nowUtc();
    return m_db.transaction([closing, incoming, now](SQLite::Database &db) {
        const QString deviceId = deviceIdOn(db);
        Handover out;
        out.closed = closeOn(db, deviceId, closing, now);
        // The next person starts with exactly what was counted.
        out.opened = openOn(db, deviceId, {closing.countedCash, closing.count, incoming}, now,
                            out.closed.shift.id);
        return out;
    });
}

// The LEFT JOIN keeps a report in the list even when its shift row is absent; the opener then
// reads "Pemilik" and the opening time is an invalid QDateTime. Reports closed at the same second
// are ordered by their number, highest first.
QFuture<QList<ShiftRepository::ZReportEntry>> ShiftRepository::getZReports()
{
    return m_db.run([](SQLite::Database &db) {
        requireShiftTables(db);
        SQLite::Statement st(
            db, "SELECT z.\"id\", z.\"z_number\", z.\"device_id\" = ?, s.\"cashier_name\", "
                "s.\"opened_at\", z.\"closed_at\", z.\"sales_total\", z.\"difference\" FROM "
                "\"z_reports\" z LEFT JOIN \"shifts\" s ON s.\"id\" = z.\"shift_id\" ORDER BY "
                "z.\"closed_at\" DESC, z.\"z_number\" DESC");
        // This parameter sits in the select list: it does not filter, it only marks which reports
        // are this computer's.
        sql::bind(st, 1, deviceIdOn(db));
        QList<ZReportEntry> out;
        while (st.executeStep()) {
            // The values fill ZReportEntry by position, so the columns of the SELECT, the indexes
            // here and the order of the struct's fields must change together.
            out.append({readText(st, 0), readInt(st, 1), readBool(st, 2),
                        readOptText(st, 3).value_or(u"Pemilik"_s),
                        readOptDateTime(st, 4).value_or(QDateTime()), readDateTime(st, 5),
                        readInt(st, 6), readInt(st, 7)});
        }
        return out;
    });
}

// An unknown id is refused with kNoSuchReport, while a row that is found but cannot be rebuilt
// fails in storedReport() with a different kind of error.
QFuture<ShiftReport> ShiftRepository::getZReport(const QString &id)
{
    return m_db.run([id](SQLite::Database &db) {
        requireShiftTables(db);
        const std::optional<ZReportRow> row = readById<ZReportRow>(db, ZReportsTable::info(), id);
        if (!row)
            refuse(kNoSuchReport);
        return storedReport(db, *row);
    });
}

} // namespace warmika
