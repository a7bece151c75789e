/*
 * Builds a test window with the cashier screen in it, and gives tests short calls to fill the
 * database and work the counter by keyboard. The record helpers write through the context's
 * repositories and wait for the result, so a returned row can be used at once. The typing helpers
 * go through the screen's search field, so they need the screen that the constructor makes when
 * openScreen is true. openPaymentSheet joins both sides: it stores a product, puts it in the cart,
 * presses the key and waits for the sheet.
 */
#pragma once

// The test window with the cashier screen at the bottom and the program's
// routes.
#include "app/app_routes.h"
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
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
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/payment_parts.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

namespace warmika::test {

struct CounterFixture : WindowFixture
{
    // Stays null when openScreen is false; such a test must set it before calling search() or
    // scan().
    CashierScreen *screen = nullptr;

    explicit CounterFixture(QSize size = {1280, 800}, bool openScreen = true)
        : WindowFixture({.size = size, .routes = counterRoutes, .home = false})
    {
        if (openScreen) {
            screen = new CashierScreen(*context, *navigator);
            navigator->resetTo(screen);
        }
    }

    // The program's routes (receipt, customer picker, ...); the counter has no
    // owner's drawer unless a test gives it one.
    static AppRoutes counterRoutes(AppContext &context, Navigator &navigator)
    {
        AppRoutes routes = appRoutes(context, navigator);
        routes.ownerDrawer = nullptr;
        return routes;
    }

    CartNotifier &cart() { return context->cart(); }
    HeldCartsNotifier &held() { return context->heldCarts(); }
    QLineEdit *search() const { return part<QLineEdit>(screen, QStringLiteral("cashierSearch")); }

    // The opening stock is a separate movement written after the product, because it needs the new
    // row's id. The returned Product was made before that movement. With a stock of 0 no movement
    // is written.
    Product product(const QString &name, std::optional<QString> sku, qint64 sellPrice,
                    std::optional<qint64> discount = std::nullopt, qint64 stock = 10,
                    bool hasVariants = false)
    {
        ProductRepository::NewProduct p;
        p.name = name;
        p.sku = sku;
        p.unit = QStringLiteral("pcs");
        // Integer division rounds down: a price of 15001 gives a cost of 7500.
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

    // Adds the variant row alone, with no stock and no change to the parent, so pass hasVariants
    // to product() beforehand.
    ProductVariant variant(const Product &of, const QString &name, qint64 sellPrice)
    {
        ProductRepository::NewVariant v;
        v.productId = of.id;
        v.name = name;
        // "KAOS" and "Merah" give "KAOS-Merah"; a parent without a code gives "-Merah".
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

    // Returns as soon as the Return key is sent, so a test must wait itself for results that
    // arrive later.
    void scan(const QString &code)
    {
        search()->setFocus();
        QTest::keyClicks(search(), code);
        QTest::keyClick(search(), Qt::Key_Return);
    }

    PaymentSheet *paymentSheet() const { return PaymentSheet::openSheet(*navigator); }

    // A cart of one line of `name` at `price`, and the payment sheet opened
    // over it by its key; nullptr unless it is ready to take the payment.
    PaymentSheet *openPaymentSheet(const QString &name, const QString &sku, qint64 price)
    {
        const Product made = product(name, sku, price);
        cart().addProduct({.productId = made.id,
                           .name = made.name,
                           .sku = made.sku,
                           .price = price,
                           .costPrice = made.costPrice});
        press(Qt::Key_F2);
        PaymentSheet *sheet = paymentSheet();
        // The null check comes first, so the wait never asks a missing sheet; the wait gives up
        // after 5000 ms.
        if (!sheet || !QTest::qWaitFor([sheet] { return sheet->isReady(); }, 5000))
            return nullptr;
        return sheet;
    }
};

} // namespace warmika::test
