#pragma once

#include "data/db/tables/setting_keys.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

class AppDatabase;

// Settings by key. Read: only the keys that are stored. Written: every key given.
using SettingValues = QMap<QString, QString>;

// The only reader and writer of the `settings` table. A missing key is never an
// error: each caller applies its own default.
class SettingsRepository
{
public:
    explicit SettingsRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    QFuture<std::optional<QString>> get(const QString &key);
    // One insert-or-update on the primary key.
    QFuture<void> set(const QString &key, const QString &value);
    // The stored ones of `keys`, read in one job; a missing key is left out.
    QFuture<SettingValues> getMany(const QStringList &keys);
    // Every value in one transaction: all of them are stored, or none.
    QFuture<void> setMany(const SettingValues &values);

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

    // Readers of keys with a numeric default.
    static int taxRateOrDefault(const std::optional<QString> &stored);
    static int lowStockThresholdOrDefault(const std::optional<QString> &stored);

    // The keys this store keeps for the computer and its owner.
    static inline const QString &kHasDeviceSetup = SettingKeys::kHasDeviceSetup;
    static inline const QString &kOwnerUserId = SettingKeys::kOwnerUserId;
    static inline const QString &kOwnerPinHash = SettingKeys::kOwnerPinHash;
    static inline const QString &kDeviceId = SettingKeys::kDeviceId;

private:
    AppDatabase &m_db;
};

} // namespace warmika
