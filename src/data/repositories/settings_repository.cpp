/*
 * Runs the reads and writes of settings as jobs on the database and hands back futures. Single
 * values go through readSetting and writeSetting, typed records through readValues and
 * writeValues, which are static so that a job already running can use them on its own connection.
 * Writes that must be stored together use a transaction instead of a plain run. The owner PIN is
 * kept and compared as a hash, and an empty stored hash counts as no PIN, just like a missing row.
 */
#include "data/repositories/settings_repository.h"

#include "core/ids.h"
#include "core/pin_hash.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/repositories/repository_support.h"

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<std::optional<QString>> SettingsRepository::get(const QString &key)
{
    return m_db.run([key](SQLite::Database &db) { return readSetting(db, key); });
}

QFuture<void> SettingsRepository::set(const QString &key, const QString &value)
{
    return m_db.run([key, value](SQLite::Database &db) { writeSetting(db, key, value); });
}

QFuture<void> SettingsRepository::setMany(const SettingValues &values)
{
    return m_db.transaction([values](SQLite::Database &db) { writeValues(db, values); });
}

QFuture<StoreSettings> SettingsRepository::storeSettings()
{
    return m_db.run([](SQLite::Database &db) { return read<StoreSettings>(db); });
}

QFuture<void> SettingsRepository::saveStoreSettings(const StoreSettings &settings)
{
    // The record becomes key and value pairs before the job starts, so the job holds its own copy
    // and not a reference to the caller's settings.
    SettingValues values;
    settings.toValues(values);
    return setMany(values);
}

QFuture<CheckoutSettings> SettingsRepository::checkoutSettings()
{
    return m_db.run([](SQLite::Database &db) { return read<CheckoutSettings>(db); });
}

QFuture<bool> SettingsRepository::hasDeviceSetup()
{
    return m_db.run([](SQLite::Database &db) {
        // Only the exact text "true" counts. A missing row gives an empty optional, which compares
        // unequal, so it reads as not set up.
        return readSetting(db, kHasDeviceSetup) == std::optional<QString>(u"true"_s);
    });
}

QFuture<void> SettingsRepository::markDeviceSetup()
{
    return set(kHasDeviceSetup, u"true"_s);
}

QFuture<void> SettingsRepository::clearDeviceSetup()
{
    return set(kHasDeviceSetup, u"false"_s);
}

QFuture<std::optional<QString>> SettingsRepository::ownerUserId()
{
    return get(kOwnerUserId);
}

QFuture<void> SettingsRepository::setOwnerUserId(const QString &userId)
{
    return set(kOwnerUserId, userId);
}

QFuture<bool> SettingsRepository::changeOwnerPin(const std::optional<QString> &oldPin,
                                                 const QString &newPin)
{
    // Checked and written in one job, so nothing can change the PIN in between.
    const QString expected = oldPin ? hashPin(*oldPin) : QString();
    const QString hash = hashPin(newPin);
    return m_db.transaction([expected, hash](SQLite::Database &db) {
        // With no old PIN the expected value is the empty string, which matches both a row never
        // written and one emptied by clearOwnerPin. An old PIN given while none is stored does not
        // match, and nothing is written.
        if (readSetting(db, kOwnerPinHash).value_or(QString()) != expected)
            return false;
        writeSetting(db, kOwnerPinHash, hash);
        return true;
    });
}

QFuture<bool> SettingsRepository::hasOwnerPin()
{
    return m_db.run([](SQLite::Database &db) {
        const auto stored = readSetting(db, kOwnerPinHash);
        return stored.has_value() && !stored->isEmpty();
    });
}

QFuture<void> SettingsRepository::setOwnerPin(const QString &pin)
{
    // Replaces whatever PIN is stored without comparing it first; changeOwnerPin is the one that
    // asks for the old PIN.
    return set(kOwnerPinHash, hashPin(pin));
}

QFuture<void> SettingsRepository::clearOwnerPin()
{
    // The row stays with an empty value, which is why the readers test for empty as well as for
    // missing.
    return set(kOwnerPinHash, QString());
}

QFuture<bool> SettingsRepository::verifyOwnerPin(const QString &pin)
{
    const QString hash = hashPin(pin);
    return m_db.run([hash](SQLite::Database &db) {
        const auto stored = readSetting(db, kOwnerPinHash);
        // The test for empty comes before the comparison, so a cleared PIN verifies nothing.
        return stored.has_value() && !stored->isEmpty() && *stored == hash;
    });
}

QFuture<void> SettingsRepository::clearOwnerPinAndDeviceSetup()
{
    return m_db.transaction([](SQLite::Database &db) {
        writeSetting(db, kOwnerPinHash, QString());
        writeSetting(db, kHasDeviceSetup, u"false"_s);
    });
}

QFuture<void> SettingsRepository::wipeForNewOwner(const QString &newOwnerUserId)
{
    // One worker job, three steps: the wipe commits on its own, then the two
    // settings writes follow it with nothing in between.
    TableSet touched = AppDatabase::businessTables();
    // The job also writes the PIN and the owner, so the settings table joins the business tables
    // in the set.
    touched.insert(QLatin1String(SettingsTable::kName));
    return m_db.run(
        [newOwnerUserId](SQLite::Database &db) {
            // The wipe goes first: if it throws, the old PIN and owner are still in place.
            AppDatabase::wipeBusinessTables(db);
            writeSetting(db, kOwnerPinHash, QString());
            writeSetting(db, kOwnerUserId, newOwnerUserId);
        },
        touched);
}

QFuture<QString> SettingsRepository::deviceId()
{
    return m_db.run([](SQLite::Database &db) { return deviceIdOn(db); });
}

QFuture<QString> SettingsRepository::unseenBackupFailure()
{
    return m_db.run([](SQLite::Database &db) {
        return readSetting(db, SettingKeys::kBackupFailure).value_or(QString());
    });
}

QFuture<void> SettingsRepository::setUnseenBackupFailure(const QString &text)
{
    return set(SettingKeys::kBackupFailure, text);
}

QString SettingsRepository::readBackupFolder(SQLite::Database &db)
{
    return readSetting(db, SettingKeys::kBackupFolder).value_or(QString());
}

void SettingsRepository::writeBackupFolder(SQLite::Database &db, const QString &folder)
{
    writeSetting(db, SettingKeys::kBackupFolder, folder);
}

void SettingsRepository::forgetBackupFailure(SQLite::Database &db)
{
    writeSetting(db, SettingKeys::kBackupFailure, QString());
}

SettingValues SettingsRepository::readValues(SQLite::Database &db, const QStringList &keys)
{
    SettingValues values;
    // Without this return, an empty list would still build one placeholder with no key to bind to
    // it.
    if (keys.isEmpty())
        return values;
    // Starts with one mark and adds one for each further key, so three keys give "?, ?, ?".
    QString marks = u"?"_s;
    for (qsizetype i = 1; i < keys.size(); ++i)
        marks += u", ?"_s;
    SQLite::Statement st = sql::prepare(
        db, u"SELECT \"key\", \"value\" FROM \"settings\" WHERE \"key\" IN ("_s + marks + u')');
    // SQLite numbers its parameters from 1, the list from 0.
    for (qsizetype i = 0; i < keys.size(); ++i)
        sql::bind(st, int(i + 1), keys.at(i));
    while (st.executeStep())
        values.insert(readText(st, 0), readText(st, 1));
    return values;
}

void SettingsRepository::writeValues(SQLite::Database &db, const SettingValues &values)
{
    // Opens no transaction of its own: the writes are all or nothing only when the caller's job
    // runs in one, as setMany's does.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        writeSetting(db, it.key(), it.value());
}

} // namespace warmika
