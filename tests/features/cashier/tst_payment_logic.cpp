// The payment sheet's arithmetic: tax, quick cash amounts, reading the amount
// field and the invoice number.
#include "features/cashier/payment_calculations.h"
#include "features/cashier/tax_settings.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace warmika;

class TestPaymentLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void taxSettingsFromStored_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("expectEnabled");
        QTest::addColumn<int>("expectRate");
        const QVariant absent;
        QTest::newRow("nothing stored") << absent << absent << false << 11;
        QTest::newRow("rate without the switch") << absent << QVariant(u"12"_s) << false << 12;
        QTest::newRow("on at default rate") << QVariant(u"true"_s) << absent << true << 11;
        QTest::newRow("on at 12") << QVariant(u"true"_s) << QVariant(u"12"_s) << true << 12;
        QTest::newRow("letters as rate") << QVariant(u"true"_s) << QVariant(u"abc"_s) << true << 11;
        QTest::newRow("TRUE is not true") << QVariant(u"TRUE"_s) << absent << false << 11;
        QTest::newRow("false") << QVariant(u"false"_s) << QVariant(u"10"_s) << false << 10;
    }

    void taxSettingsFromStored()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, rate);
        QFETCH(bool, expectEnabled);
        QFETCH(int, expectRate);
        const auto opt = [](const QVariant &v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        const TaxSettings settings = TaxSettings::fromStored(opt(enabled), opt(rate));
        QCOMPARE(settings.enabled, expectEnabled);
        QCOMPARE(settings.rate, expectRate);
    }

    void taxRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("tax");
        QTest::newRow("12345 at 11%") << true << 11 << qint64(12345) << qint64(1358);
        QTest::newRow("50 at 11% is 5.5") << true << 11 << qint64(50) << qint64(6);
        QTest::newRow("100000 at 11%") << true << 11 << qint64(100000) << qint64(11000);
        QTest::newRow("44 at 11% is 4.84") << true << 11 << qint64(44) << qint64(5);
        QTest::newRow("40 at 11% is 4.4") << true << 11 << qint64(40) << qint64(4);
        QTest::newRow("off") << false << 11 << qint64(100000) << qint64(0);
        QTest::newRow("rate 0") << true << 0 << qint64(100000) << qint64(0);
        QTest::newRow("negative half") << true << 11 << qint64(-50) << qint64(-6);
        QTest::newRow("huge subtotal keeps every Rupiah")
            << true << 11 << qint64(900000000000000000) << qint64(99000000000000000);
    }

    void taxRoundsHalfAwayFromZero()
    {
        QFETCH(bool, enabled);
        QFETCH(int, rate);
        QFETCH(qint64, subtotal);
        QFETCH(qint64, tax);
        QCOMPARE((TaxSettings{enabled, rate}.taxFor(subtotal)), tax);
    }

    void quickAmounts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::newRow("22000") << qint64(22000) << QList<qint64>{22000, 25000, 35000, 45000, 75000};
        QTest::newRow("25000: total and round up coincide")
            << qint64(25000) << QList<qint64>{25000, 35000, 45000, 75000};
        QTest::newRow("zero") << qint64(0) << QList<qint64>{0, 10000, 20000, 50000};
        QTest::newRow("111000 (100000 with 11% tax)")
            << qint64(111000) << QList<qint64>{111000, 115000, 125000, 135000, 165000};
        QTest::newRow("one Rupiah") << qint64(1) << QList<qint64>{1, 5000, 15000, 25000, 55000};
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("largest total stays alone") << max << QList<qint64>{max};
    }

    void quickAmounts()
    {
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, amounts);
        QCOMPARE(PaymentCalculations::quickAmounts(total), amounts);
    }

    void paidAndChangePerMethod()
    {
        using namespace PaymentCalculations;
        // QRIS and EDC are paid in full whatever the field says.
        QCOMPARE(paidFor(PaymentMethod::qris, 0, 22000), qint64(22000));
        QCOMPARE(changeFor(PaymentMethod::qris, 22000, 22000), qint64(0));
        QCOMPARE(paidFor(PaymentMethod::edc, 999999, 22000), qint64(22000));
        QCOMPARE(changeFor(PaymentMethod::edc, 22000, 22000), qint64(0));
        QCOMPARE(paidFor(PaymentMethod::cash, 50000, 22000), qint64(50000));
        QCOMPARE(changeFor(PaymentMethod::cash, 50000, 22000), qint64(28000));
        QCOMPARE(changeFor(PaymentMethod::credit, 20000, 75000), qint64(-55000));
    }

    void invoiceNumber()
    {
        const QDateTime at(QDate(2025, 1, 31), QTime(14, 23, 5), Qt::LocalTime);
        const QString first = PaymentCalculations::makeInvoiceNumber(at);
        const QString second = PaymentCalculations::makeInvoiceNumber(at);
        static const QRegularExpression shape(u"^INV-20250131-142305-[0-9a-f]{8}$"_s);
        QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
        QVERIFY(first != second); // the random tail tells two sales of one second apart
    }
};

QTEST_GUILESS_MAIN(TestPaymentLogic)
#include "tst_payment_logic.moc"
