#pragma once

// A window with a navigator and the cashier screen over a real database in a
// temporary folder, with the platform's recording fakes.
#include "app/app_routes.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/held_carts_notifier.h"
#include "data/providers/product_filter_notifier.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/cashier/cashier_screen.h"
#include "features/cashier/cashier_search_bar.h"
#include "features/cashier/payment_sheet.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

namespace warmika::test {

struct CounterFixture
{
    testing::TestPlatform platform;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Navigator> navigator;
    CashierScreen *screen = nullptr;

    explicit CounterFixture(QSize size = {1280, 800}, bool openScreen = true)
    {
        AppContext::Options options;
        options.documentsDir = platform.documentsDirFn();
        options.platform = platform.services();
        context = std::make_unique<AppContext>(std::move(options));
        navigator = std::make_unique<Navigator>();
        navigator->resize(size);
        navigator->show();
        navigator->activateWindow();
        QApplication::setActiveWindow(navigator.get());
        if (!QTest::qWaitForWindowActive(navigator.get()))
            qWarning("the test window did not become active");
        // The program's routes (receipt, customer picker, ...); the counter has
        // no owner's drawer unless a test gives it one.
        AppRoutes routes = appRoutes(*context, *navigator);
        routes.ownerDrawer = nullptr;
        navigator->setAppRoutes(std::move(routes));
        if (openScreen) {
            screen = new CashierScreen(*context, *navigator);
            navigator->resetTo(screen);
        }
    }

    ~CounterFixture()
    {
        // Let every read under way come back before the screens go.
        (void)settle();
        // Screens first: they hold live queries over the registry's database.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Everything under way has come back (see test::settle).
    bool settle() { return test::settle(context->database()); }

    CartNotifier &cart() { return context->cart(); }
    HeldCartsNotifier &held() { return context->heldCarts(); }
    QLineEdit *search() const { return screen->searchBar()->field(); }

    Product product(const QString &name, std::optional<QString> sku, qint64 sellPrice,
                    std::optional<qint64> discount = std::nullopt, qint64 stock = 10,
                    bool hasVariants = false)
    {
        ProductRepository::NewProduct p;
        p.name = name;
        p.sku = sku;
        p.unit = QStringLiteral("pcs");
        p.costPrice = sellPrice / 2;
        p.sellPrice = sellPrice;
        p.discountPrice = discount;
        p.hasVariants = hasVariants;
        const Product made = await(context->productRepository().createProduct(p));
        if (stock != 0) {
            StockRepository::NewMovement m;
            m.productId = made.id;
            m.qtyChange = stock;
            m.type = StockMovementType::initial;
            m.deviceId = QStringLiteral("test-device");
            await(context->stockRepository().addMovement(m));
        }
        return made;
    }

    ProductVariant variant(const Product &of, const QString &name, qint64 sellPrice)
    {
        ProductRepository::NewVariant v;
        v.productId = of.id;
        v.name = name;
        v.sku = QString(of.sku.value_or(QString()) + QLatin1Char('-') + name);
        v.costPrice = sellPrice / 2;
        v.sellPrice = sellPrice;
        return await(context->productRepository().createVariant(v));
    }

    Customer customer(const QString &name, std::optional<QString> phone = std::nullopt)
    {
        return await(context->customerRepository().createCustomer(name, phone));
    }

    void setting(const QString &key, const QString &value)
    {
        await(context->settingsRepository().set(key, value));
    }

    // Sends a key where the keyboard is now, as a person would press it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = navigator.get();
        QTest::keyClick(target, key, modifiers);
    }

    void scan(const QString &code)
    {
        search()->setFocus();
        QTest::keyClicks(search(), code);
        QTest::keyClick(search(), Qt::Key_Return);
    }

    QString message() const
    {
        FloatingMessage *m = navigator->floatingMessage();
        return m && m->isShowing() ? m->text() : QString();
    }

    PaymentSheet *paymentSheet() const { return PaymentSheet::openSheet(*navigator); }

    // One value from the database.
    qint64 count(const QString &sql)
    {
        return await(context->database().run(
            [sql](SQLite::Database &db) { return db.execAndGet(sql.toStdString()).getInt64(); }));
    }

    QString text(const QString &sql)
    {
        return await(context->database().run([sql](SQLite::Database &db) {
            SQLite::Statement s(db, sql.toStdString());
            if (!s.executeStep() || s.getColumn(0).isNull())
                return QStringLiteral("<null>");
            return QString::fromStdString(s.getColumn(0).getString());
        }));
    }
};

} // namespace warmika::test
