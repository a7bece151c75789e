#pragma once

// A window with the program's routes over a real database in a temporary
// folder: the counter at the bottom (owner mode), the stock screens pushed
// over it, the platform's recording fakes.
#include "app/app_routes.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/cashier/cashier_product_grid.h"
#include "features/cashier/cashier_screen.h"
#include "features/cashier/product_tile.h"
#include "features/stock/product_picker_field.h"
#include "features/stock/product_picker_sheet.h"
#include "features/stock/stock_entry_screen.h"
#include "features/stock/stock_list_view.h"
#include "features/stock/stock_variant_sheet.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace warmika::test {

struct StockFixture
{
    testing::TestPlatform platform;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Navigator> navigator;
    CashierScreen *counter = nullptr;

    explicit StockFixture(QSize size = {1280, 800}, bool withCounter = true)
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
        navigator->setAppRoutes(appRoutes(*context, *navigator));
        if (withCounter) {
            counter = new CashierScreen(*context, *navigator);
            navigator->resetTo(counter);
        } else {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("home"));
            navigator->resetTo(home);
        }
    }

    ~StockFixture()
    {
        (void)settle();
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool settle() { return test::settle(context->database()); }

    ProductRepository &products() { return context->productRepository(); }
    StockRepository &stock() { return context->stockRepository(); }

    template <typename T>
    T *push(T *screen)
    {
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return navigator->currentScreen() == screen; }, 5000))
            qWarning("the pushed screen did not come on top");
        return screen;
    }

    // The screen on top, as T, once it is there.
    template <typename T>
    T *waitForScreen()
    {
        T *screen = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (screen = qobject_cast<T *>(navigator->currentScreen())) != nullptr; },
            5000);
        return screen;
    }

    // The sheet on top, as T, once it is there.
    template <typename T>
    T *waitForSheet()
    {
        T *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                return navigator->topmostKind() == Navigator::RouteKind::Sheet &&
                       (sheet = qobject_cast<T *>(navigator->topmostContent())) != nullptr;
            },
            5000);
        return sheet;
    }

    QString message() const
    {
        FloatingMessage *m = navigator->floatingMessage();
        return m && m->isShowing() ? m->text() : QString();
    }

    Product addProduct(const QString &name, qint64 openingStock = 0,
                       std::optional<QString> sku = std::nullopt, bool hasVariants = false)
    {
        return await(products().createProduct({.name = name,
                                               .sku = sku,
                                               .unit = QStringLiteral("pcs"),
                                               .costPrice = 1000,
                                               .sellPrice = 5000,
                                               .hasVariants = hasVariants,
                                               .openingStock = openingStock}));
    }

    ProductVariant addVariant(const Product &product, const QString &name)
    {
        return await(products().createVariant(
            {.productId = product.id, .name = name, .costPrice = 1000, .sellPrice = 6000}));
    }

    void addStockTo(const QString &productId, std::optional<QString> variantId, qint64 qty)
    {
        await(stock().addMovement({.productId = productId,
                                   .variantId = variantId,
                                   .qtyChange = qty,
                                   .type = StockMovementType::purchase,
                                   .deviceId = QStringLiteral("test")}));
    }

    qint64 stockOf(const QString &productId, std::optional<QString> variantId = std::nullopt)
    {
        return await(stock().stockOnHand(productId, variantId));
    }

    QList<StockMovement> movementsOf(const QString &productId,
                                     std::optional<QString> variantId = std::nullopt)
    {
        return await(stock().history(productId, variantId));
    }

    // A cash sale of `qty` of a product without variants, as the counter
    // records it; started, not waited for.
    QFuture<Receipt> startSale(const Product &product, qint64 qty)
    {
        SaleRepository::NewSale sale;
        sale.invoiceNo = QStringLiteral("TEST-%1").arg(++m_sales);
        sale.items.append({.productId = product.id,
                           .name = product.name,
                           .sku = product.sku,
                           .price = product.sellPrice,
                           .costPrice = product.costPrice,
                           .qty = qty});
        sale.paid = product.sellPrice * qty;
        return context->saleRepository().createSale(sale);
    }

    void sell(const Product &product, qint64 qty) { await(startSale(product, qty)); }

    // The counter's tile of the product, while it is in view.
    ProductTile *counterTile(const QString &productId) const
    {
        if (!counter)
            return nullptr;
        for (ProductTile *tile : counter->grid()->visibleTiles()) {
            if (tile->product().id == productId)
                return tile;
        }
        return nullptr;
    }

    // Chooses through the real picker: opens it from `field`, types `search`,
    // and clicks the row named `name`; for a variant, then the row `variant`.
    bool pick(ProductPickerField *field, const QString &search, const QString &name,
              const QString &variant = {})
    {
        QTest::mouseClick(field->button(), Qt::LeftButton);
        auto *sheet = waitForSheet<ProductPickerSheet>();
        if (!sheet)
            return false;
        QTest::keyClicks(sheet->searchField(), search);
        int row = -1;
        (void)QTest::qWaitFor(
            [&] {
                if (!sheet->isUpToDate())
                    return false;
                for (int i = 0; i < sheet->products().size(); ++i) {
                    if (sheet->products().at(i).name == name)
                        row = i;
                }
                return row >= 0;
            },
            5000);
        if (row < 0)
            return false;
        clickRow(sheet->list(), row);
        if (variant.isEmpty())
            return QTest::qWaitFor([&] { return field->selection().has_value(); }, 5000);
        auto *variants = waitForSheet<StockVariantSheet>();
        if (!variants)
            return false;
        int at = -1;
        (void)QTest::qWaitFor(
            [&] {
                for (int i = 0; i < variants->variants().size(); ++i) {
                    if (variants->variants().at(i).name == variant)
                        at = i;
                }
                return at >= 0;
            },
            5000);
        if (at < 0)
            return false;
        clickRow(variants->list(), at);
        return QTest::qWaitFor([&] { return field->selection().has_value(); }, 5000);
    }

    static void clickRow(StockListView *list, int row)
    {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Presses "Simpan" with the mouse and waits until the save has come back.
    bool clickSave(StockEntryScreen *screen)
    {
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !screen->isSaving(); }, 5000) && settle();
    }

private:
    int m_sales = 0;
};

} // namespace warmika::test
