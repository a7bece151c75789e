/*
 * Reads the printer setup through the settings and keeps a log of cash drawer openings. Recording
 * an opening checks the setup, writes the row and returns that same setup in one transaction, so
 * the caller acts on the settings that were checked.
 */
#include "data/repositories/printer_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_ledger.h"

#include <stdexcept>

namespace warmika {

namespace {

PrinterSetup readSetup(SQLite::Database &db)
{
    return SettingsRepository::read<PrinterSetup>(db);
}

} // namespace

QFuture<PrinterSetup> PrinterRepository::getSetup()
{
    return m_db.run([](SQLite::Database &db) { return readSetup(db); });
}

QFuture<PrinterSetup> PrinterRepository::recordDrawerOpening(const std::optional<Cashier> &onDuty)
{
    // Taken before the job is queued, so the row carries the time of the request and not the time
    // the job got its turn.
    const QString id = newId();
    const QDateTime now = nowUtc();
    return m_db.transaction([id, now, onDuty](SQLite::Database &db) {
        const PrinterSetup setup = readSetup(db);
        // This check has to stand on its own, because problem() is also empty when no printer is
        // chosen. Both throws come before the insert, so a refused opening leaves no row.
        if (!setup.isSetUp())
            throw std::runtime_error(kNoPrinter.toStdString());
        if (const QString problem = setup.problem(); !problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        DrawerOpeningsCompanion row;
        row.id = id;
        row.openedAt = now;
        row.cashierId = onDuty ? std::optional<QString>(onDuty->id) : std::nullopt;
        row.cashierName = onDuty ? std::optional<QString>(onDuty->name) : std::nullopt;
        row.deviceId = deviceIdOn(db);
        // Without an open shift the field stays unset and the opening is still recorded.
        if (const std::optional<QString> shift = shiftledger::openShiftIdOn(db))
            row.shiftId = std::optional<QString>(shift);
        sql::insert(db, DrawerOpeningsTable::info(), row);
        return setup;
    });
}

std::unique_ptr<LiveQuery<QList<DrawerOpening>>>
PrinterRepository::watchDrawerOpenings(QObject *parent)
{
    return std::make_unique<LiveQuery<QList<DrawerOpening>>>(
        &m_db, TableSet{QLatin1String(DrawerOpeningsTable::kName)},
        [](SQLite::Database &db) {
            SQLite::Statement st =
                sql::prepare(db, selectFrom(DrawerOpeningsTable::info()) +
                                     QStringLiteral("ORDER BY \"opened_at\" DESC, rowid DESC"));
            return readRecords<DrawerOpening>(st);
        },
        parent);
}

} // namespace warmika
