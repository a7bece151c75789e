/*
 * Reads and writes cashier rows through jobs handed to the database object, with results coming
 * back as futures or live queries. The lists share one query builder and differ only in which rows
 * they let through. Ids, times and PIN hashes are worked out before a job is queued, and the jobs
 * capture them by value. Removing a cashier only stamps the row, so it can still be listed and its
 * PIN still checked.
 */
#include "data/repositories/cashier_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "core/pin_hash.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

enum class Which { Active, NotRemoved, Every };

QList<Cashier> readCashiers(SQLite::Database &db, Which which)
{
    QString text = u"SELECT "_s + selectList(CashiersTable::info()) + u" FROM cashiers"_s;
    if (which != Which::Every)
        text += u" WHERE deleted_at IS NULL"_s;
    // This AND relies on the WHERE added above, which is there for each value but Every.
    if (which == Which::Active)
        text += u" AND active = 1"_s;
    text += u" ORDER BY name"_s;
    SQLite::Statement st = sql::prepare(db, text);
    QList<Cashier> out;
    while (st.executeStep())
        out.append(Cashier::fromRow(st));
    return out;
}

} // namespace

std::unique_ptr<LiveQuery<QList<Cashier>>> CashierRepository::watchActiveCashiers(QObject *parent)
{
    // The query names the cashiers table as the one it depends on; its reader runs on the
    // connection it is given and captures nothing.
    return std::make_unique<LiveQuery<QList<Cashier>>>(
        &m_db, TableSet{QLatin1String(CashiersTable::kName)},
        [](SQLite::Database &db) { return readCashiers(db, Which::Active); }, parent);
}

std::unique_ptr<LiveQuery<QList<Cashier>>> CashierRepository::watchAllCashiers(QObject *parent)
{
    return std::make_unique<LiveQuery<QList<Cashier>>>(
        &m_db, TableSet{QLatin1String(CashiersTable::kName)},
        [](SQLite::Database &db) { return readCashiers(db, Which::NotRemoved); }, parent);
}

QFuture<QList<Cashier>> CashierRepository::getEveryCashier()
{
    return m_db.run([](SQLite::Database &db) { return readCashiers(db, Which::Every); });
}

QFuture<QString> CashierRepository::createCashier(const QString &name, const QString &pin)
{
    const QDateTime now = nowUtc();
    CashiersCompanion row;
    row.id = newId();
    row.name = name;
    // Only the hash goes into the row; the PIN itself is not stored.
    row.pinHash = hashPin(pin);
    row.createdAt = now;
    row.updatedAt = now;
    return m_db.run([row](SQLite::Database &db) {
        sql::insert(db, CashiersTable::info(), row);
        // The new id is returned from inside the job, so the future delivers it only after the
        // insert has run.
        return row.id.get();
    });
}

QFuture<void> CashierRepository::update(const QString &id, CashiersCompanion changes)
{
    // Stamped here for the name, active and PIN changes alike, replacing any time the caller had
    // set.
    changes.updatedAt = nowUtc();
    return m_db.run([id, changes](SQLite::Database &db) {
        sql::updateByKey(db, CashiersTable::info(), changes.toColumns(), id);
    });
}

QFuture<void> CashierRepository::updateName(const QString &id, const QString &name)
{
    CashiersCompanion c;
    c.name = name;
    return update(id, c);
}

QFuture<void> CashierRepository::setActive(const QString &id, bool active)
{
    CashiersCompanion c;
    c.active = active;
    return update(id, c);
}

QFuture<void> CashierRepository::resetPin(const QString &id, const QString &pin)
{
    CashiersCompanion c;
    c.pinHash = hashPin(pin);
    return update(id, c);
}

QFuture<void> CashierRepository::softDeleteCashier(const QString &id)
{
    // One reading of the clock serves both columns, so the removal time and the update time are
    // equal; going through update() would read it a second time.
    const QDateTime now = nowUtc();
    CashiersCompanion c;
    c.deletedAt = std::optional<QDateTime>(now);
    c.updatedAt = now;
    return m_db.run([id, c](SQLite::Database &db) {
        sql::updateByKey(db, CashiersTable::info(), c.toColumns(), id);
    });
}

QFuture<bool> CashierRepository::verifyPin(const QString &id, const QString &pin)
{
    const QString hash = hashPin(pin);
    return m_db.run([id, hash](SQLite::Database &db) {
        SQLite::Statement st(db, "SELECT pin_hash FROM cashiers WHERE id = ?");
        sql::bind(st, 1, id);
        // An id with no row yields false, because executeStep() finds nothing and the column is
        // then not read.
        return st.executeStep() && readText(st, 0) == hash;
    });
}

} // namespace warmika
