#pragma once

#include "data/db/tables/setting_keys.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

class AppDatabase;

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

    QFuture<bool> hasDeviceSetup();
    QFuture<void> markDeviceSetup();
    QFuture<void> clearDeviceSetup();

    QFuture<std::optional<QString>> ownerUserId();
    QFuture<void> setOwnerUserId(const QString &userId);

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
