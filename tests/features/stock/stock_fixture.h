/*
 * Lets a test act on the stock screens as a user would, then compare what they show with what
 * reached the database. The free functions find widgets by object name under a screen or sheet and
 * read their text or selection. StockFixture adds to WindowFixture the seeding of products,
 * variants and movements through the repositories, and the clicks and keys of a whole pick or
 * save. Its database helpers wait for their result before they return; startSale alone hands back
 * the running future, for tests that need a sale under way.
 */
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
#include "features/stock/stock_row_model.h"
#include "features/stock/stock_variant_sheet.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace warmika::test {

// The product picker of a stock screen, its button and what it shows.
inline ProductPickerField *pickerField(const QObject *screen)
{
    return part<ProductPickerField>(screen, QStringLiteral("productPickerField"));
}

inline QPushButton *pickerButton(const QObject *screen)
{
    return part<QPushButton>(screen, QStringLiteral("productPickerButton"));
}

inline QString pickedText(const QObject *screen)
{
    return part<QLabel>(screen, QStringLiteral("productPickerText"))->text();
}

// Empty until the choice is complete: for a product with variants that means after its variant was
// chosen, not after the product row was clicked.
inline std::optional<StockPickerSelection> selectionOf(const QObject *screen)
{
    return pickerField(screen)->selection();
}

// The rows of the product picker and of the variant sheet, by name.
inline QStringList pickerRows(const QObject *sheet)
{
    return rowTexts(part<StockListView>(sheet, QStringLiteral("pickerList")));
}

// The products the picker holds, in its order, as read so far.
inline QList<Product> pickerProducts(const QObject *sheet)
{
    // The cast gives null when the list holds some other kind of model, and the caller then gets
    // an empty list.
    const auto *model = dynamic_cast<const StockRowModel<Product> *>(
        part<StockListView>(sheet, QStringLiteral("pickerList"))->model());
    return model ? model->records() : QList<Product>();
}

inline QStringList variantRows(const QObject *sheet)
{
    return rowTexts(part<StockListView>(sheet, QStringLiteral("variantList")));
}

struct StockFixture : WindowFixture
{
    CashierScreen *counter = nullptr;

    // Exactly one side supplies the bottom screen: with the counter the base is told to make no
    // home, and the body below puts a CashierScreen there; without it the base's home is used and
    // `counter` stays null.
    explicit StockFixture(QSize size = {1280, 800}, bool withCounter = true)
        : WindowFixture({.size = size, .routes = appRoutes, .home = !withCounter})
    {
        if (withCounter) {
            counter = new CashierScreen(*context, *navigator);
            navigator->resetTo(counter);
        }
    }

    ProductRepository &products() { return context->productRepository(); }
    StockRepository &stock() { return context->stockRepository(); }

    // Waits for the stored product, so its id can be used at once. An opening stock is itself a
    // movement: a product opened with 8 has one entry in its history, one opened with 0 has none,
    // and the tests' movement counts build on that.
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

    // Writes a purchase whatever the sign of `qty`, so a negative one lowers the stock: 9 and then
    // -4 leave 5. Without a variantId the product's own stock is changed.
    void addStockTo(const QString &productId, std::optional<QString> variantId, qint64 qty)
    {
        await(stock().addMovement({.productId = productId,
                                   .variantId = variantId,
                                   .qtyChange = qty,
                                   .type = StockMovementType::purchase,
                                   .deviceId = QStringLiteral("test")}));
    }

    // Reads one key only: without a variantId the result is the product's own stock and leaves out
    // what its variants hold.
    qint64 stockOf(const QString &productId, std::optional<QString> variantId = std::nullopt)
    {
        return await(stock().stockOnHand(productId, variantId));
    }

    // Oldest first, so last() is the movement a test has just caused.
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
        // Counted up before use, so the invoices of one fixture run TEST-1, TEST-2 and so on
        // without repeating.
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
        // Fixtures built without the counter have no tiles to look at.
        if (!counter)
            return nullptr;
        for (ProductTile *tile :
             part<CashierProductGrid>(counter, QStringLiteral("productGrid"))->visibleTiles()) {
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
        QTest::mouseClick(pickerButton(field), Qt::LeftButton);
        auto *sheet = waitForSheet<ProductPickerSheet>();
        if (!sheet)
            return false;
        QTest::keyClicks(part<QLineEdit>(sheet, QStringLiteral("pickerSearch")), search);
        int row = -1;
        const bool listed = QTest::qWaitFor(
            [&] {
                // Until the sheet has caught up with the typed text, its rows belong to an earlier
                // search and the index found could point at another product a moment later.
                if (!sheet->isUpToDate())
                    return false;
                row = int(pickerRows(sheet).indexOf(name));
                return row >= 0;
            },
            kWaitMs);
        if (!listed)
            return false;
        clickRow(part<StockListView>(sheet, QStringLiteral("pickerList")), row);
        // The selection arrives after the click has returned, so it is waited for.
        if (variant.isEmpty())
            return QTest::qWaitFor([&] { return field->selection().has_value(); }, kWaitMs);
        auto *variants = waitForSheet<StockVariantSheet>();
        if (!variants)
            return false;
        int at = -1;
        const bool offered = QTest::qWaitFor(
            [&] {
                at = int(variantRows(variants).indexOf(variant));
                return at >= 0;
            },
            kWaitMs);
        if (!offered)
            return false;
        clickRow(part<StockListView>(variants, QStringLiteral("variantList")), at);
        return QTest::qWaitFor([&] { return field->selection().has_value(); }, kWaitMs);
    }

    static void clickRow(StockListView *list, int row)
    {
        const QModelIndex index = list->model()->index(row, 0);
        // visualRect speaks in viewport coordinates; a row outside the view would give a point
        // that the click cannot hit, so it is scrolled in first.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Presses "Simpan" with the mouse and waits until the save has come back.
    bool clickSave(StockEntryScreen *screen)
    {
        QTest::mouseClick(part<PrimaryButton>(screen, QStringLiteral("saveButton")),
                          Qt::LeftButton);
        // True says that the work has ended, not that the write succeeded; callers still compare
        // the message or the ledger.
        return settle();
    }

private:
    int m_sales = 0;
};

} // namespace warmika::test
