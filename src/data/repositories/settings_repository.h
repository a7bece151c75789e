#pragma once

#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/repositories/store_settings.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

namespace warmika {

class AppDatabase;

// The only reader and writer of the `settings` table. Screens give and take
// typed records (shop_settings.h, store_settings.h, printer_setup.h), each
// read in one job; the keys, their formats and their defaults stay in the
// data layer. A missing key is never an error: it reads as its default.
class SettingsRepository
{
public:
    explicit SettingsRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // ---- any key, as stored ----

    QFuture<std::optional<QString>> get(const QString &key);
    // One insert-or-update on the primary key.
    QFuture<void> set(const QString &key, const QString &value);
    // Every value in one transaction: all of them are stored, or none.
    QFuture<void> setMany(const SettingValues &values);

    // ---- shared by the whole shop ----

    // "Pengaturan Toko": everything its button saves, this computer's printer
    // included, read in one job.
    QFuture<StoreSettings> storeSettings();
    // In one transaction: a full or read-only disk leaves every value as it was.
    QFuture<void> saveStoreSettings(const StoreSettings &settings);
    // The tax and the ways of payment, read in one job when a payment starts.
    QFuture<CheckoutSettings> checkoutSettings();

    // ---- this computer's own ----

    QFuture<bool> hasDeviceSetup();
    QFuture<void> markDeviceSetup();
    QFuture<void> clearDeviceSetup();

    QFuture<std::optional<QString>> ownerUserId();
    QFuture<void> setOwnerUserId(const QString &userId);

    // Sets the owner PIN to `newPin` in one transaction when the PIN stored
    // now is `oldPin` (nothing: no PIN is set); otherwise writes nothing and
    // answers false.
    QFuture<bool> changeOwnerPin(const std::optional<QString> &oldPin, const QString &newPin);
    QFuture<bool> hasOwnerPin();
    QFuture<void> setOwnerPin(const QString &pin);
    QFuture<void> clearOwnerPin();
    QFuture<bool> verifyOwnerPin(const QString &pin);
    // "Lupa PIN?": the owner PIN and the device-setup flag are cleared together,
    // so no stop in between can leave a set-up computer without an owner PIN.
    QFuture<void> clearOwnerPinAndDeviceSetup();

    // Empties the business tables, clears the owner PIN and records the new owner.
    // Three steps, not one transaction: a later step failing leaves the tables empty.
    QFuture<void> wipeForNewOwner(const QString &newOwnerUserId);

    // Made once per installation, on first request, and never changed. Writes
    // that stamp it read it inside their own job (deviceIdOn).
    QFuture<QString> deviceId();

    // The failed automatic backup the owner has not been shown yet; empty:
    // none. Setting it empty forgets it.
    QFuture<QString> unseenBackupFailure();
    QFuture<void> setUnseenBackupFailure(const QString &text);
    // The folder the owner chose for the backups, as stored; empty: the
    // default beside the data file.
    static QString readBackupFolder(SQLite::Database &db);
    static void writeBackupFolder(SQLite::Database &db, const QString &folder);
    static void forgetBackupFailure(SQLite::Database &db);

    // ---- inside a job already on the worker ----

    // A record (anything with keys(), fromValues() and toValues()) read in
    // one statement, or written with the job's other writes.
    template <typename Record>
    static Record read(SQLite::Database &db)
    {
        return Record::fromValues(readValues(db, Record::keys()));
    }
    template <typename Record>
    static void write(SQLite::Database &db, const Record &record)
    {
        SettingValues values;
        record.toValues(values);
        writeValues(db, values);
    }
    // The stored ones of `keys`; a missing key is left out.
    static SettingValues readValues(SQLite::Database &db, const QStringList &keys);
    static void writeValues(SQLite::Database &db, const SettingValues &values);

    // The keys this store keeps for the computer and its owner.
    static inline const QString &kHasDeviceSetup = SettingKeys::kHasDeviceSetup;
    static inline const QString &kOwnerUserId = SettingKeys::kOwnerUserId;
    static inline const QString &kOwnerPinHash = SettingKeys::kOwnerPinHash;
    static inline const QString &kDeviceId = SettingKeys::kDeviceId;

private:
    AppDatabase &m_db;
};

} // namespace warmika
