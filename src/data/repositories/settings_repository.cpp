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

namespace {

// A whole decimal number, or nothing.
std::optional<int> parseWholeNumber(const std::optional<QString> &stored)
{
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const int value = stored->toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QFuture<std::optional<QString>> SettingsRepository::get(const QString &key)
{
    return m_db.run([key](SQLite::Database &db) { return readSetting(db, key); });
}

QFuture<void> SettingsRepository::set(const QString &key, const QString &value)
{
    return m_db.run([key, value](SQLite::Database &db) { writeSetting(db, key, value); });
}

QFuture<bool> SettingsRepository::hasDeviceSetup()
{
    return m_db.run([](SQLite::Database &db) {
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

QFuture<bool> SettingsRepository::hasOwnerPin()
{
    return m_db.run([](SQLite::Database &db) {
        const auto stored = readSetting(db, kOwnerPinHash);
        return stored.has_value() && !stored->isEmpty();
    });
}

QFuture<void> SettingsRepository::setOwnerPin(const QString &pin)
{
    return set(kOwnerPinHash, hashPin(pin));
}

QFuture<void> SettingsRepository::clearOwnerPin()
{
    return set(kOwnerPinHash, QString());
}

QFuture<bool> SettingsRepository::verifyOwnerPin(const QString &pin)
{
    const QString hash = hashPin(pin);
    return m_db.run([hash](SQLite::Database &db) {
        const auto stored = readSetting(db, kOwnerPinHash);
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
    touched.insert(QLatin1String(SettingsTable::kName));
    return m_db.run(
        [newOwnerUserId](SQLite::Database &db) {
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

int SettingsRepository::taxRateOrDefault(const std::optional<QString> &stored)
{
    return parseWholeNumber(stored).value_or(11);
}

int SettingsRepository::lowStockThresholdOrDefault(const std::optional<QString> &stored)
{
    return parseWholeNumber(stored).value_or(5);
}

} // namespace warmika
