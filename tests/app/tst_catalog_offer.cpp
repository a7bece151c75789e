// The demo catalog that scripts/run offers: through the import preview, on
// the owner's empty counter only, once, and never written without "Impor".
#include "app/app_routes.h"
#include "app/catalog_offer.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/product_repository.h"
#include "features/cashier/cashier_screen.h"
#include "features/products/product_import_screen.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/window_fixture.h"
#include "ui/navigator.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Checks when the catalog offer puts the import preview in front of the owner and when it stays
// silent. Each Counter brings its own context and navigator; a test builds the CatalogOffer over
// them first and opens the cashier screen afterwards, as the offer acts on that screen's arrival.
// The outcome is read from the navigator: an import screen on top means offered, a cashier screen
// means not.
const QString kDemo = QStringLiteral(WARMIKA_DEMO_CATALOG);

struct Counter : WindowFixture
{
    Counter()
        : WindowFixture({.registry = {.supabaseConfigured = false}, .routes = appRoutes})
    {
    }

    void openCounter() { navigator->push(new CashierScreen(*context, *navigator)); }
    ProductImportScreen *offered() const
    {
        // Null for any other screen, so the result doubles as the test for being offered.
        return qobject_cast<ProductImportScreen *>(navigator->currentScreen());
    }
};

} // namespace

class TestCatalogOffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("offered");
        QTest::newRow("none") << QStringList{u"warmika"_s} << false;
        QTest::newRow("separate") << QStringList{u"warmika"_s, u"--offer-catalog"_s, kDemo} << true;
        QTest::newRow("joined") << QStringList{u"warmika"_s, u"--offer-catalog="_s + kDemo} << true;
        // With the option as the last argument there is no path to take, and an empty string is
        // expected, the same as without the option.
        QTest::newRow("missing file name")
            << QStringList{u"warmika"_s, u"--offer-catalog"_s} << false;
    }

    void pathFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, offered);
        QCOMPARE(CatalogOffer::pathFromArguments(arguments), offered ? kDemo : QString());
    }

    void emptyCounterGetsThePreviewOnce()
    {
        Counter c;
        auto *offer = new CatalogOffer(*c.context, *c.navigator, kDemo, c.navigator.get());
        QVERIFY(!offer->isSpent()); // the first screen is not the counter
        c.openCounter();
        // The && keeps preview() from being called until the import screen is up; the preview
        // itself may come later still.
        QTRY_VERIFY(c.offered() && c.offered()->preview().has_value());
        QVERIFY(c.offered()->preview()->added >= 30);
        // Pending database work is finished first, so a product written behind the preview would
        // show in the count.
        QVERIFY(settle(c.context->database()));
        QCOMPARE(await(c.context->productRepository().getProducts()).size(), 0);

        // Going back leaves the catalog empty, and the offer is not made again.
        c.navigator->pop(c.offered());
        QTRY_VERIFY(qobject_cast<CashierScreen *>(c.navigator->currentScreen()));
        c.navigator->pop(c.navigator->currentScreen());
        c.openCounter();
        // A wrongly made offer could arrive late, so the work is drained before the screen is
        // checked.
        QVERIFY(settle(c.context->database()));
        QVERIFY(qobject_cast<CashierScreen *>(c.navigator->currentScreen()));
    }

    void shopWithProductsOrACashierIsNotOffered()
    {
        Counter c;
        await(c.context->productRepository().createProduct(
            {.name = u"Kopi"_s, .unit = u"pcs"_s, .sellPrice = 5000}));
        new CatalogOffer(*c.context, *c.navigator, kDemo, c.navigator.get());
        c.openCounter();
        QVERIFY(settle(c.context->database()));
        QVERIFY(qobject_cast<CashierScreen *>(c.navigator->currentScreen()));

        Counter staffed;
        Cashier rina;
        rina.id = u"c1"_s;
        rina.name = u"Rina"_s;
        // This shop has no products either, so the cashier on duty is the one thing that holds the
        // offer back.
        staffed.context->cashierSession().enterAsCashier(rina);
        auto *offer =
            new CatalogOffer(*staffed.context, *staffed.navigator, kDemo, staffed.navigator.get());
        staffed.openCounter();
        QVERIFY(settle(staffed.context->database()));
        QVERIFY(qobject_cast<CashierScreen *>(staffed.navigator->currentScreen()));
        // Withheld is not used up: the offer is still there after a cashier's counter.
        QVERIFY(!offer->isSpent());
    }
};

QTEST_MAIN(TestCatalogOffer)
#include "tst_catalog_offer.moc"
