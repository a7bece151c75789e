// The registry's checkout over a real file: the sale is numbered, recorded
// with its receipt in one job, and only then taken out of the cart.
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/checkout.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/registry_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

CartItem cartLine(const QString &productId, qint64 price, qint64 qty)
{
    return {.productId = productId,
            .name = u"Barang "_s + productId,
            .price = price,
            .costPrice = price / 2,
            .qty = qty};
}

} // namespace

class TestCheckout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invoiceNumber()
    {
        const QDateTime at(QDate(2025, 1, 31), QTime(14, 23, 5), Qt::LocalTime);
        const QString first = Checkout::makeInvoiceNumber(at);
        const QString second = Checkout::makeInvoiceNumber(at);
        static const QRegularExpression shape(u"^INV-20250131-142305-[0-9a-f]{8}$"_s);
        QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
        QVERIFY(first != second); // the random tail tells two sales of one second apart
    }

    // One write for the whole sale: the receipt comes back from the stored
    // rows, with the cashier on duty, and exactly the sold lines leave the
    // cart (a line added meanwhile stays).
    void saleIsOneJobAndTakesOutWhatWasSold()
    {
        RegistryFixture shop;
        Cashier rina;
        rina.id = u"c-rina"_s;
        rina.name = u"Rina"_s;
        shop.context->cashierSession().enterAsCashier(rina);
        CartNotifier &cart = shop.context->cart();
        cart.replaceItems({cartLine(u"kopi"_s, 10000, 2), cartLine(u"teh"_s, 5000, 1)});
        const QList<CartItem> shown = cart.items();
        cart.replaceItems(shown + QList<CartItem>{cartLine(u"roti"_s, 8000, 1)});

        QSignalSpy writes(&shop.context->database(), &AppDatabase::tablesChanged);
        SaleRepository::NewSale sale;
        sale.items = toSaleItemInputs(shown);
        sale.paid = 30000;
        const Receipt receipt = await(shop.context->checkout().checkout(sale));

        QCOMPARE(writes.count(), 1);
        static const QRegularExpression shape(u"^INV-\\d{8}-\\d{6}-[0-9a-f]{8}$"_s);
        QVERIFY2(shape.match(receipt.invoiceNo).hasMatch(), qPrintable(receipt.invoiceNo));
        QCOMPARE(receipt.cashierName, std::optional(u"Rina"_s));
        QCOMPARE(receipt.total, 25000);
        QCOMPARE(receipt.change, 5000);
        QCOMPARE(shop.count("SELECT COUNT(*) FROM transactions"), 1);
        QCOMPARE(shop.count("SELECT COUNT(*) FROM stock_movements"), 2);
        QCOMPARE(cart.items(), (QList<CartItem>{cartLine(u"roti"_s, 8000, 1)}));
        QCOMPARE(shop.platform.sounds->played, QStringList{u"success"_s});
    }

    // A sale that cannot be stored leaves the cart as it was and plays nothing.
    void failedSaleKeepsTheCart()
    {
        RegistryFixture shop;
        CartNotifier &cart = shop.context->cart();
        cart.replaceItems({cartLine(u"kopi"_s, 10000, 1)});
        SaleRepository::NewSale sale;
        sale.items = toSaleItemInputs(cart.items());
        sale.paymentMethod = PaymentMethod::credit; // without a customer
        QCOMPARE(failureOf(shop.context->checkout().checkout(sale)),
                 SaleRepository::kCreditNeedsCustomer);
        QCOMPARE(cart.items().size(), 1);
        QVERIFY(shop.platform.sounds->played.isEmpty());
        QCOMPARE(shop.count("SELECT COUNT(*) FROM transactions"), 0);
    }
};

QTEST_GUILESS_MAIN(TestCheckout)
#include "tst_checkout.moc"
