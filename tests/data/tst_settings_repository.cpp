/*
 * Runs SettingsRepository against a SQLite database made fresh for the test, and checks both what
 * the repository answers and what is left in the settings table. Repository calls give futures:
 * await() waits for the result, and failureOf() gives the text of an expected failure. The helpers
 * count() and stored() read the same database beside the repository, so a write can be checked
 * without trusting the call that made it. Two tests, the numeric defaults and the tax rounding,
 * need no database because they work on plain values. Tests with a matching _data slot run once
 * per named row.
 */
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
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

// Runs a query with one numeric result as a database job and waits for it. The lambda captures the
// pointer, not the text, so the SQL has to live until the job is done; the callers pass literals,
// and await() blocks until then.
qint64 count(AppDatabase &db, const char *sqlText)
{
    return await(
        db.run([sqlText](SQLite::Database &c) { return c.execAndGet(sqlText).getInt64(); }));
}

// Reads the keys through the static SettingsRepository::readValues() inside a database job. Keys
// without a row are missing from the result, so one comparison checks both the values that are
// there and the ones that must not be.
SettingValues stored(AppDatabase &db, const QStringList &keys)
{
    return await(
        db.run([keys](SQLite::Database &c) { return SettingsRepository::readValues(c, keys); }));
}

} // namespace

class TestSettingsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key with no row reads as nullopt, not as an empty text, and the yes-or-no questions answer
    // false instead of failing.
    void newInstallationHasNothing()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        QCOMPARE(await(s.get(u"store_name"_s)), std::optional<QString>());
        QCOMPARE(await(s.hasDeviceSetup()), false);
        QCOMPARE(await(s.hasOwnerPin()), false);
        // The empty PIN is tried as well as a real one: a missing hash must not match an empty
        // input.
        QCOMPARE(await(s.verifyOwnerPin(u""_s)), false);
        QCOMPARE(await(s.verifyOwnerPin(u"1234"_s)), false);
        QCOMPARE(await(s.ownerUserId()), std::optional<QString>());
    }

    // Setting a key twice has to replace its value. The row count matters beside get(), which
    // could return "15" even if the "12" were still there in a second row. The key is written
    // through the constant and read back as the literal "tax_rate", so changing the stored name of
    // the key fails here.
    void setReplacesInOneRow()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(SettingKeys::kTaxRate, u"12"_s));
        await(s.set(SettingKeys::kTaxRate, u"15"_s));
        QCOMPARE(await(s.get(u"tax_rate"_s)), std::optional<QString>(u"15"_s));
        QCOMPARE(count(*t, "SELECT COUNT(*) FROM settings WHERE key = 'tax_rate'"), qint64(1));
        // An empty value is a value, not a missing key.
        await(s.set(SettingKeys::kStoreName, QString()));
        // QString() and an empty string compare equal in Qt, so this proves that the row exists
        // and holds no text, not that a null string survives storage.
        QCOMPARE(await(s.get(u"store_name"_s)), std::optional<QString>(QString()));
    }

    void deviceSetupFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("setUp");
        QTest::newRow("true") << u"true"_s << true;
        QTest::newRow("false") << u"false"_s << false;
        // The match is exact: another case or a leading space reads as not set up, the same as an
        // empty value.
        QTest::newRow("True") << u"True"_s << false;
        QTest::newRow("padded") << u" true"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    // Reads the flag from a given stored text, then runs clear and mark on top of it, so both are
    // tried from each starting text, the unusual ones included.
    void deviceSetupFlag()
    {
        QFETCH(QString, stored);
        QFETCH(bool, setUp);
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(SettingKeys::kHasDeviceSetup, stored));
        QCOMPARE(await(s.hasDeviceSetup()), setUp);
        // Clearing writes "false" and keeps the row; a reader that looks for the key alone would
        // still find it.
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
        // PINs are compared as text: 04321 is the same number as 4321 but must be refused.
        QCOMPARE(await(s.verifyOwnerPin(u"04321"_s)), false);
        // Four digits go in and 64 characters are stored, so the value under this key is not the
        // PIN itself. The optional may be dereferenced because hasOwnerPin() was already true.
        QCOMPARE(await(s.get(u"owner_pin_hash"_s))->size(), 64);

        // Clearing leaves the row with an empty text. That empty value has to count as "no PIN" in
        // hasOwnerPin(), and verifyOwnerPin() must refuse an empty PIN against it too, or clearing
        // would let a blank entry through.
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
        // Goes in after markDeviceSetup(), which writes the same key and would be stopped as well.
        // The row already exists by now, so the trigger fires only if the repository writes with
        // an INSERT even when it replaces a value. RAISE(ABORT) undoes the failing statement
        // alone; undoing the cleared PIN is left to the surrounding transaction.
        await(t->run([](SQLite::Database &c) {
            c.exec("CREATE TRIGGER keep_setup BEFORE INSERT ON settings "
                   "WHEN NEW.key = 'has_device_setup' BEGIN SELECT RAISE(ABORT, 'disk'); END");
        }));
        // Looking for the trigger's own message shows that the call failed at the write meant to
        // fail and not for some other reason.
        QVERIFY(failureOf(s.clearOwnerPinAndDeviceSetup()).contains(u"disk"_s));
        QCOMPARE(await(s.verifyOwnerPin(u"4321"_s)), true);
        QCOMPARE(await(s.hasDeviceSetup()), true);

        // With the trigger gone the same call on the same repository goes through, so the failed
        // attempt has not left the connection stuck in a transaction.
        await(t->run([](SQLite::Database &c) { c.exec("DROP TRIGGER keep_setup"); }));
        await(s.clearOwnerPinAndDeviceSetup());
        QCOMPARE(await(s.hasOwnerPin()), false);
        QCOMPARE(await(s.get(u"owner_pin_hash"_s)), std::optional<QString>(QString()));
        QCOMPARE(await(s.get(u"has_device_setup"_s)), std::optional<QString>(u"false"_s));
    }

    // The first call makes the id and stores it, later calls read it back. 36 is the length of a
    // UUID written without braces. The table holds one row afterwards, so making the id writes
    // nothing else.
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
        await(s.set(SettingKeys::kDeviceId, QString()));
        QCOMPARE(await(s.deviceId()), QString());
    }

    void numericDefaults_data()
    {
        // An optional, so that a key that is absent and a key stored empty are two different
        // cases.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("taxRate");
        QTest::addColumn<int>("threshold");
        QTest::newRow("absent") << std::optional<QString>() << 11 << 5;
        QTest::newRow("abc") << std::optional<QString>(u"abc"_s) << 11 << 5;
        QTest::newRow("empty") << std::optional<QString>(u""_s) << 11 << 5;
        QTest::newRow("number") << std::optional<QString>(u"12"_s) << 12 << 12;
        // Zero is a valid number and must not be taken for "nothing stored", which would turn it
        // into 11 or 5.
        QTest::newRow("zero") << std::optional<QString>(u"0"_s) << 0 << 0;
        // A fraction is not cut down to 1; like letters, it gives the default.
        QTest::newRow("fraction") << std::optional<QString>(u"1.5"_s) << 11 << 5;
    }

    void numericDefaults()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, taxRate);
        QFETCH(int, threshold);
        // Puts the row's text under whichever key is asked for, or gives an empty set when the row
        // has none, so one row drives both records.
        const auto under = [&stored](const QString &key) {
            return stored ? SettingValues{{key, *stored}} : SettingValues{};
        };
        QCOMPARE(TaxSettings::fromValues(under(SettingKeys::kTaxRate)).rate, taxRate);
        QCOMPARE(LowStockSettings::fromValues(under(SettingKeys::kLowStockThreshold)).threshold,
                 threshold);
    }

    void taxSettingsFromStored_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("expectEnabled");
        QTest::addColumn<int>("expectRate");
        // An invalid QVariant means that the key is not written at all. QVariant(QString()) is
        // valid, so "empty rate" does write a row, with an empty text.
        const QVariant absent;
        QTest::newRow("nothing stored") << absent << absent << false << 11;
        QTest::newRow("rate without the switch") << absent << QVariant(u"12"_s) << false << 12;
        QTest::newRow("on at default rate") << QVariant(u"true"_s) << absent << true << 11;
        QTest::newRow("on at 12") << QVariant(u"true"_s) << QVariant(u"12"_s) << true << 12;
        QTest::newRow("letters as rate") << QVariant(u"true"_s) << QVariant(u"abc"_s) << true << 11;
        QTest::newRow("empty rate") << QVariant(u"true"_s) << QVariant(QString()) << true << 11;
        QTest::newRow("TRUE is not true") << QVariant(u"TRUE"_s) << absent << false << 11;
        // The rate is read on its own: with the switch off, a stored 10 is kept and not reset to
        // 11.
        QTest::newRow("false") << QVariant(u"false"_s) << QVariant(u"10"_s) << false << 10;
    }

    // The switch and the rate as every reader gets them: the store settings
    // form and the payment sheet read the same record, so a rate stored empty
    // or as letters is 11 on both, never 0 on one of them.
    void taxSettingsFromStored()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, rate);
        QFETCH(bool, expectEnabled);
        QFETCH(int, expectRate);
        TempDatabase t;
        SettingsRepository s(*t);
        if (enabled.isValid())
            await(s.set(SettingKeys::kTaxEnabled, enabled.toString()));
        if (rate.isValid())
            await(s.set(SettingKeys::kTaxRate, rate.toString()));
        const TaxSettings expected{expectEnabled, expectRate};
        QCOMPARE(await(s.checkoutSettings()).tax, expected);
        QCOMPARE(await(s.storeSettings()).tax, expected);
    }

    void taxRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("tax");
        // 12345 × 11 / 100 is 1357.95, which rounds to 1358. The rows after it sit on and around
        // the half: 5.5 gives 6, 4.84 gives 5 and 4.4 gives 4.
        QTest::newRow("12345 at 11%") << true << 11 << qint64(12345) << qint64(1358);
        QTest::newRow("50 at 11% is 5.5") << true << 11 << qint64(50) << qint64(6);
        QTest::newRow("100000 at 11%") << true << 11 << qint64(100000) << qint64(11000);
        QTest::newRow("44 at 11% is 4.84") << true << 11 << qint64(44) << qint64(5);
        QTest::newRow("40 at 11% is 4.4") << true << 11 << qint64(40) << qint64(4);
        QTest::newRow("off") << false << 11 << qint64(100000) << qint64(0);
        QTest::newRow("rate 0") << true << 0 << qint64(100000) << qint64(0);
        // -50 at 11% is -5.5 and becomes -6, the mirror of the positive case; rounding halves
        // upwards would give -5.
        QTest::newRow("negative half") << true << 11 << qint64(-50) << qint64(-6);
        // The result fits in a qint64 but the plain product does not: 900000000000000000 × 11 is
        // 9.9 × 10^18, above the limit of about 9.22 × 10^18. Multiplying first and dividing by
        // 100 afterwards in qint64 would overflow.
        QTest::newRow("huge subtotal keeps every Rupiah")
            << true << 11 << qint64(900000000000000000) << qint64(99000000000000000);
    }

    void taxRoundsHalfAwayFromZero()
    {
        QFETCH(bool, enabled);
        QFETCH(int, rate);
        QFETCH(qint64, subtotal);
        QFETCH(qint64, tax);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((TaxSettings{enabled, rate}.taxFor(subtotal)), tax);
    }

    // A new owner gets an empty shop on the same computer: the products go, the old PIN is emptied
    // and the owner id replaced, while the shop's name, the device id and the setup flag stay.
    void wipeForNewOwnerKeepsStoreSettings()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(SettingKeys::kStoreName, u"Toko Maju"_s));
        // Makes the id before the wipe. If the wipe removed it, the later deviceId() would make a
        // new one and the comparison would fail.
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

    // The store settings are saved in one transaction: a write that fails half
    // way (a full or read-only disk) leaves every key as it was.
    void setManyStoresAllOrNothing()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        await(s.set(SettingKeys::kStoreName, u"Toko Lama"_s));
        const SettingValues values{{u"store_name"_s, u"Toko Baru"_s},
                                   {u"store_phone"_s, u"0812"_s},
                                   {u"tax_enabled"_s, u"true"_s},
                                   {u"tax_rate"_s, u"11"_s}};
        // Refuses one of the four keys. Whichever of the others were written before it have to be
        // undone with it.
        await(t->run([](SQLite::Database &c) {
            c.exec("CREATE TRIGGER full_disk BEFORE INSERT ON settings "
                   "WHEN NEW.key = 'tax_rate' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        }));
        QVERIFY(failureOf(s.setMany(values)).contains(u"disk full"_s));
        // The old name is back and the phone and the tax switch are absent, so neither a replaced
        // value nor a new row outlives the failure.
        QCOMPARE(stored(*t, values.keys()),
                 (SettingValues{{SettingKeys::kStoreName, u"Toko Lama"_s}}));

        await(t->run([](SQLite::Database &c) { c.exec("DROP TRIGGER full_disk"); }));
        await(s.setMany(values));
        QCOMPARE(stored(*t, values.keys()), values);
        QCOMPARE(count(*t, "SELECT COUNT(*) FROM settings WHERE key = 'store_name'"), qint64(1));
        // Keys not asked for, and keys not stored, are not in the answer.
        QCOMPARE(stored(*t, {SettingKeys::kStorePhone, SettingKeys::kStoreLogo}),
                 (SettingValues{{SettingKeys::kStorePhone, u"0812"_s}}));
    }

    // The store settings as one record: saved in one transaction and read
    // back in one job. Texts are stored trimmed, a picture only when there is
    // one (nothing removes a stored one), and the printer never writes the
    // shop's logo, which it reads with its own keys.
    void storeSettingsRoundTrip()
    {
        TempDatabase t;
        SettingsRepository s(*t);
        // Stored ahead of the form, so that saving the form with an empty banner later can show
        // that the stored picture stays.
        await(s.set(SettingKeys::kStoreBanner, u"/foto/depan.png"_s));
        StoreSettings form = await(s.storeSettings());
        QCOMPARE(form.identity.name, std::nullopt);
        QCOMPARE(form.identity.banner, u"/foto/depan.png"_s);
        QCOMPARE(form.payment.qrisImage, std::nullopt);
        QCOMPARE(form.tax, TaxSettings{});
        QCOMPARE(form.printer, PrinterSetup{});

        form.identity.name = u"  Toko Maju  "_s;
        // Spaces at the ends are cut off on saving; the line break inside the description below
        // has to survive.
        form.identity.description = u"Sembako\nmurah "_s;
        form.identity.logo = u"/foto/logo.png"_s;
        form.identity.banner.clear();
        form.payment.bankAccount = u" BCA - Sari - 123 "_s;
        form.payment.qrisImage = u"/foto/qris.png"_s;
        form.tax = {true, 12};
        form.printer.connection = PrinterSetup::Connection::Network;
        form.printer.host = u"192.168.1.50"_s;
        // Differs from identity.logo on purpose. Saving ignores it, and reading fills logoPath
        // from the shop's logo.
        form.printer.logoPath = u"/lain/logo.png"_s;
        await(s.saveStoreSettings(form));

        const StoreSettings stored = await(s.storeSettings());
        QCOMPARE(stored.identity.name, std::optional(u"Toko Maju"_s));
        QCOMPARE(stored.identity.description, u"Sembako\nmurah"_s);
        QCOMPARE(stored.identity.phone, QString());
        // The phone was left empty in the form, yet its key now has a row with an empty text. The
        // profile photo, also not given, gets no row: texts are written even when empty, pictures
        // are not.
        QCOMPARE(await(s.get(SettingKeys::kStorePhone)), std::optional(QString()));
        QCOMPARE(stored.identity.banner, u"/foto/depan.png"_s);
        QCOMPARE(await(s.get(SettingKeys::kStoreProfilePhoto)), std::nullopt);
        QCOMPARE(stored.payment.bankAccount, u"BCA - Sari - 123"_s);
        QCOMPARE(stored.payment.qrisImage, std::optional(u"/foto/qris.png"_s));
        QCOMPARE(stored.tax, (TaxSettings{true, 12}));
        QCOMPARE(stored.printer.host, u"192.168.1.50"_s);
        QCOMPARE(stored.printer.logoPath, u"/foto/logo.png"_s);
        const CheckoutSettings checkout = await(s.checkoutSettings());
        QCOMPARE(checkout.tax, stored.tax);
        QCOMPARE(checkout.payment, stored.payment);
    }

    void changeOwnerPin_data()
    {
        QTest::addColumn<QString>("stored"); // empty: no owner PIN
        QTest::addColumn<std::optional<QString>>("oldPin");
        QTest::addColumn<bool>("changed");
        QTest::newRow("first PIN") << QString() << std::optional<QString>() << true;
        QTest::newRow("right old PIN") << u"2468"_s << std::optional<QString>(u"2468"_s) << true;
        QTest::newRow("wrong old PIN") << u"2468"_s << std::optional<QString>(u"2469"_s) << false;
        // An empty old PIN counts as a given, wrong PIN, not as "none given".
        QTest::newRow("empty old PIN") << u"2468"_s << std::optional<QString>(u""_s) << false;
        // A PIN made meanwhile is not overwritten by a "first PIN".
        QTest::newRow("no old PIN given, one is set")
            << u"2468"_s << std::optional<QString>() << false;
        QTest::newRow("old PIN given, none is set")
            << QString() << std::optional<QString>(u"2468"_s) << false;
    }

    // The old PIN is both a check and a claim about the present state: nullopt is accepted only
    // while no PIN is set, and a given PIN only when it matches the one set. The outcome has to
    // show in three places: the returned flag, whether the new PIN verifies, and whether the old
    // one still does.
    void changeOwnerPin()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<QString>, oldPin);
        QFETCH(bool, changed);
        TempDatabase t;
        SettingsRepository s(*t);
        if (!stored.isEmpty())
            await(s.setOwnerPin(stored));
        QCOMPARE(await(s.changeOwnerPin(oldPin, u"97531"_s)), changed);
        QCOMPARE(await(s.verifyOwnerPin(u"97531"_s)), changed);
        if (!stored.isEmpty())
            QCOMPARE(await(s.verifyOwnerPin(stored)), !changed);
    }
};

// Runs the slots without a GUI. The .moc file is included below because the Q_OBJECT class is
// declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSettingsRepository)
#include "tst_settings_repository.moc"
