// The payment sheet's arithmetic: quick cash amounts and reading the amount
// field.
#include "features/cashier/payment_calculations.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace warmika;

// Checks the payment arithmetic as plain functions, with no window and no database. The data slot
// feeds `quickAmounts` one total per row and the list expected for it; the other slot takes paid
// and change through each method. Amounts are whole Rupiah in `qint64`.
class TestPaymentLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickAmounts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("amounts");
        // After the total comes the next multiple of 5000, then that multiple plus 10000, 20000
        // and 50000: 22000 gives 25000, then 35000, 45000 and 75000.
        QTest::newRow("22000") << qint64(22000) << QList<qint64>{22000, 25000, 35000, 45000, 75000};
        QTest::newRow("25000: total and round up coincide")
            << qint64(25000) << QList<qint64>{25000, 35000, 45000, 75000};
        QTest::newRow("zero") << qint64(0) << QList<qint64>{0, 10000, 20000, 50000};
        QTest::newRow("111000 (100000 with 11% tax)")
            << qint64(111000) << QList<qint64>{111000, 115000, 125000, 135000, 165000};
        QTest::newRow("one Rupiah") << qint64(1) << QList<qint64>{1, 5000, 15000, 25000, 55000};
        // Any step above this total would overflow, so the list must stop at the total itself.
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
        // Change is signed: 20000 paid on 75000 leaves -55000, the debt.
        QCOMPARE(changeFor(PaymentMethod::credit, 20000, 75000), qint64(-55000));
    }
};

QTEST_GUILESS_MAIN(TestPaymentLogic)
#include "tst_payment_logic.moc"
