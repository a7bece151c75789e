/*
 * Tests CashierRepository on a temporary database: how PINs are stored and checked, and how the
 * two live lists follow changes. Writes are awaited one at a time, but a live list updates a
 * little later, so its new contents are polled for. Raw SQL is used in one place, to look at the
 * stored hash that the PIN check works from.
 */
#include "data/db/app_database.h"
#include "data/repositories/cashier_repository.h"
#include "support/await_future.h"
#include "support/temp_database.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

QStringList names(const QList<Cashier> &list)
{
    QStringList out;
    for (const Cashier &c : list)
        out << c.name;
    return out;
}

} // namespace

class TestCashierRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinVerifiesOnlyWithTheSameDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << u"1234"_s << true;
        // A PIN is compared as text. Read as numbers, 01234 and 1234 would be equal, and this row
        // would be accepted.
        QTest::newRow("leading zero") << u"01234"_s << false;
        QTest::newRow("prefix") << u"123"_s << false;
        QTest::newRow("padded") << u"1234 "_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void pinVerifiesOnlyWithTheSameDigits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TempDatabase t;
        CashierRepository repo(*t);
        const QString id = await(repo.createCashier(u"Ani"_s, u"1234"_s));
        QCOMPARE(await(repo.verifyPin(id, typed)), accepted);
        // Reads the column directly to see what is really stored for the PIN.
        const QString hash = await(t->run([id](SQLite::Database &db) {
            SQLite::Statement st(db, "SELECT pin_hash FROM cashiers WHERE id = ?");
            st.bind(1, id.toStdString());
            st.executeStep();
            return QString::fromStdString(st.getColumn(0).getString());
        }));
        // Exactly 64 lowercase hex digits, so the PIN 1234 cannot have been stored as typed.
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}$"_s).match(hash).hasMatch());
    }

    void sharedPinsAndRemovedOrInactiveRows()
    {
        TempDatabase t;
        CashierRepository repo(*t);
        const QString a = await(repo.createCashier(u"Ani"_s, u"1111"_s));
        // Two cashiers may share a PIN, since a check always names the cashier by id.
        const QString b = await(repo.createCashier(u"Budi"_s, u"1111"_s));
        QVERIFY(await(repo.verifyPin(a, u"1111"_s)));
        QVERIFY(await(repo.verifyPin(b, u"1111"_s)));
        // Verification reads the row whatever its state; the lists decide who is offered.
        await(repo.setActive(b, false));
        await(repo.softDeleteCashier(a));
        QVERIFY(await(repo.verifyPin(a, u"1111"_s)));
        QVERIFY(await(repo.verifyPin(b, u"1111"_s)));
        // An unknown id gives false, not a failed future.
        QVERIFY(!await(repo.verifyPin(u"no-such-id"_s, u"1111"_s)));
        await(repo.resetPin(b, u"2222"_s));
        QVERIFY(!await(repo.verifyPin(b, u"1111"_s)));
        QVERIFY(await(repo.verifyPin(b, u"2222"_s)));
    }

    void listsFollowChangesAtOnce()
    {
        TempDatabase t;
        CashierRepository repo(*t);
        // Created out of alphabetical order, so the sorted lists below cannot come from insertion
        // order.
        const QString citra = await(repo.createCashier(u"Citra"_s, u"1234"_s));
        const QString ani = await(repo.createCashier(u"Ani"_s, u"1234"_s));
        await(repo.createCashier(u"Budi"_s, u"1234"_s));

        auto active = repo.watchActiveCashiers();
        auto all = repo.watchAllCashiers();
        // Both lists need their first value before anything changes, or the later checks could
        // pass on a first load instead of an update.
        QTRY_VERIFY(active->hasValue() && all->hasValue());
        QCOMPARE(names(active->value()), QStringList({u"Ani"_s, u"Budi"_s, u"Citra"_s}));

        await(repo.setActive(ani, false));
        QTRY_COMPARE(names(active->value()), QStringList({u"Budi"_s, u"Citra"_s}));
        // The full list keeps the same names, so wait for the flag itself.
        QTRY_VERIFY(!all->value().at(0).active);
        QCOMPARE(names(all->value()), QStringList({u"Ani"_s, u"Budi"_s, u"Citra"_s}));

        await(repo.softDeleteCashier(citra));
        // Ani is still inactive at this point and stays in the full list. Only the deleted Citra
        // leaves it.
        QTRY_COMPARE(names(all->value()), QStringList({u"Ani"_s, u"Budi"_s}));
        await(repo.setActive(ani, true));
        QTRY_COMPARE(names(active->value()), QStringList({u"Ani"_s, u"Budi"_s}));
    }

    void updatesTouchOnlyTheirColumns()
    {
        TempDatabase t;
        CashierRepository repo(*t);
        const QString id = await(repo.createCashier(u"Ani"_s, u"1234"_s));
        auto all = repo.watchAllCashiers();
        QTRY_VERIFY(all->hasValue());
        // A copy, because the list's value is replaced after each re-run and the old fields are
        // compared below.
        const Cashier before = all->value().at(0);
        QCOMPARE(before.createdAt, before.updatedAt);
        QVERIFY(before.active);

        await(repo.updateName(id, u"Ani Lestari"_s));
        await(repo.softDeleteCashier(u"unknown"_s)); // no row, no error
        // Waiting for the new name ensures that the fields checked next come from the row after
        // the update.
        QTRY_COMPARE(all->value().at(0).name, u"Ani Lestari"_s);
        const Cashier after = all->value().at(0);
        QCOMPARE(after.pinHash, before.pinHash);
        QCOMPARE(after.createdAt, before.createdAt);
        QCOMPARE(after.active, true);
        QVERIFY(!after.deletedAt);
    }
};

QTEST_GUILESS_MAIN(TestCashierRepository)
#include "tst_cashier_repository.moc"
