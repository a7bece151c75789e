#include "data/db/app_database.h"
#include "data/repositories/settings_repository.h"
#include "support/await_future.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

qint64 count(AppDatabase &db, const char *sqlText)
{
    return await(
        db.run([sqlText](SQLite::Database &c) { return c.execAndGet(sqlText).getInt64(); }));
}

} // namespace

class TestSettingsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newInstallationHasNothing()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        QCOMPARE(await(s.get(u"store_name"_s)), std::optional<QString>());
        QCOMPARE(await(s.hasDeviceSetup()), false);
        QCOMPARE(await(s.hasOwnerPin()), false);
        QCOMPARE(await(s.verifyOwnerPin(u""_s)), false);
        QCOMPARE(await(s.verifyOwnerPin(u"1234"_s)), false);
        QCOMPARE(await(s.ownerUserId()), std::optional<QString>());
    }

    void setReplacesInOneRow()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(u"tax_rate"_s, u"12"_s));
        await(s.set(u"tax_rate"_s, u"15"_s));
        QCOMPARE(await(s.get(u"tax_rate"_s)), std::optional<QString>(u"15"_s));
        QCOMPARE(count(*t, "SELECT COUNT(*) FROM settings WHERE key = 'tax_rate'"), qint64(1));
        // An empty value is a value, not a missing key.
        await(s.set(u"store_name"_s, QString()));
        QCOMPARE(await(s.get(u"store_name"_s)), std::optional<QString>(QString()));
    }

    void deviceSetupFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("setUp");
        QTest::newRow("true") << u"true"_s << true;
        QTest::newRow("false") << u"false"_s << false;
        QTest::newRow("True") << u"True"_s << false;
        QTest::newRow("padded") << u" true"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void deviceSetupFlag()
    {
        QFETCH(QString, stored);
        QFETCH(bool, setUp);
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(u"has_device_setup"_s, stored));
        QCOMPARE(await(s.hasDeviceSetup()), setUp);
        await(s.clearDeviceSetup());
        QCOMPARE(await(s.get(u"has_device_setup"_s)), std::optional<QString>(u"false"_s));
        await(s.markDeviceSetup());
        QCOMPARE(await(s.hasDeviceSetup()), true);
    }

    void ownerPinLifecycle()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.setOwnerPin(u"4321"_s));
        QCOMPARE(await(s.hasOwnerPin()), true);
        QCOMPARE(await(s.verifyOwnerPin(u"4321"_s)), true);
        QCOMPARE(await(s.verifyOwnerPin(u"04321"_s)), false);
        QCOMPARE(await(s.get(u"owner_pin_hash"_s))->size(), 64);

        await(s.clearOwnerPin());
        QCOMPARE(await(s.get(u"owner_pin_hash"_s)), std::optional<QString>(QString()));
        QCOMPARE(await(s.hasOwnerPin()), false);
        QCOMPARE(await(s.verifyOwnerPin(u"4321"_s)), false);
        QCOMPARE(await(s.verifyOwnerPin(QString())), false);
    }

    // "Lupa PIN?" clears both keys in one transaction: when the second write
    // fails, the owner PIN is still there, so the computer is never left set
    // up without one.
    void forgottenPinClearsBothOrNeither()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.setOwnerPin(u"4321"_s));
        await(s.markDeviceSetup());
        await(t->run([](SQLite::Database &c) {
            c.exec("CREATE TRIGGER keep_setup BEFORE INSERT ON settings "
                   "WHEN NEW.key = 'has_device_setup' BEGIN SELECT RAISE(ABORT, 'disk'); END");
        }));
        QVERIFY(failureOf(s.clearOwnerPinAndDeviceSetup()).contains(u"disk"_s));
        QCOMPARE(await(s.verifyOwnerPin(u"4321"_s)), true);
        QCOMPARE(await(s.hasDeviceSetup()), true);

        await(t->run([](SQLite::Database &c) { c.exec("DROP TRIGGER keep_setup"); }));
        await(s.clearOwnerPinAndDeviceSetup());
        QCOMPARE(await(s.hasOwnerPin()), false);
        QCOMPARE(await(s.get(u"owner_pin_hash"_s)), std::optional<QString>(QString()));
        QCOMPARE(await(s.get(u"has_device_setup"_s)), std::optional<QString>(u"false"_s));
    }

    void deviceIdIsMadeOnce()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        const QString first = await(s.deviceId());
        QCOMPARE(first.size(), 36);
        const QString second = await(s.deviceId());
        QCOMPARE(second, first);
        QCOMPARE(count(*t, "SELECT COUNT(*) FROM settings"), qint64(1));
        // An existing value is returned unchanged, even an empty one.
        await(s.set(u"device_id"_s, QString()));
        QCOMPARE(await(s.deviceId()), QString());
    }

    void numericDefaults_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("taxRate");
        QTest::addColumn<int>("threshold");
        QTest::newRow("absent") << std::optional<QString>() << 11 << 5;
        QTest::newRow("abc") << std::optional<QString>(u"abc"_s) << 11 << 5;
        QTest::newRow("empty") << std::optional<QString>(u""_s) << 11 << 5;
        QTest::newRow("number") << std::optional<QString>(u"12"_s) << 12 << 12;
        QTest::newRow("zero") << std::optional<QString>(u"0"_s) << 0 << 0;
        QTest::newRow("fraction") << std::optional<QString>(u"1.5"_s) << 11 << 5;
    }

    void numericDefaults()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, taxRate);
        QFETCH(int, threshold);
        QCOMPARE(SettingsRepository::taxRateOrDefault(stored), taxRate);
        QCOMPARE(SettingsRepository::lowStockThresholdOrDefault(stored), threshold);
    }

    void wipeForNewOwnerKeepsStoreSettings()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(u"store_name"_s, u"Toko Maju"_s));
        const QString device = await(s.deviceId());
        await(s.setOwnerPin(u"1111"_s));
        await(s.setOwnerUserId(u"old-owner"_s));
        await(s.markDeviceSetup());
        await(t->run([](SQLite::Database &db) {
            db.exec("INSERT INTO products (id, name, cost_price, sell_price, created_at, "
                    "updated_at) VALUES ('p', 'Teh', 1, 2, 0, 0)");
        }));

        await(s.wipeForNewOwner(u"new-owner"_s));
        QCOMPARE(count(*t, "SELECT COUNT(*) FROM products"), qint64(0));
        QCOMPARE(await(s.get(u"store_name"_s)), std::optional<QString>(u"Toko Maju"_s));
        QCOMPARE(await(s.deviceId()), device);
        QCOMPARE(await(s.get(u"owner_pin_hash"_s)), std::optional<QString>(QString()));
        QCOMPARE(await(s.ownerUserId()), std::optional<QString>(u"new-owner"_s));
        QCOMPARE(await(s.hasDeviceSetup()), true);
    }
};

QTEST_GUILESS_MAIN(TestSettingsRepository)
#include "tst_settings_repository.moc"
