/*
 * Gives catalog tests a window over a real database, together with short ways to fill it and find
 * things in it. Tests add a product first and then use its id to add stock, both through the
 * context's repositories, and each helper waits for its write to finish before returning. The free
 * functions look up widgets on the screen that results.
 */
#pragma once

#include "data/providers/app_context.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/products/product_list_view.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace warmika::test {

// A window with a navigator over a real database in a temporary documents
// folder, the platform's fakes (image picker, folders) and a plain home screen.
// The product list of the product list screen.
inline ProductListView *productList(const QObject *screen)
{
    return part<ProductListView>(screen, QStringLiteral("productList"));
}

struct CatalogFixture : WindowFixture
{
    // Passing false for the second argument lets a test run with Supabase not configured.
    explicit CatalogFixture(QSize size = {1000, 760}, bool supabaseConfigured = true)
        : WindowFixture({.size = size, .registry = {.supabaseConfigured = supabaseConfigured}})
    {
    }

    ProductRepository &products() { return context->productRepository(); }
    StockRepository &stock() { return context->stockRepository(); }

    QString productImagesDir() const
    {
        // Only builds the path; the folder is not created and may not exist yet.
        return QDir(platform.directories->documentsDir())
            .filePath(QStringLiteral("product_images"));
    }

    // Returns the created product, whose id addStock and later checks need. No stock is added
    // here. The cost is fixed at 1000, so the default price of 15000 lies above it, but a test
    // that passes a price under 1000 sells below cost.
    Product addProduct(const QString &name, qint64 sell = 15000,
                       std::optional<qint64> discount = std::nullopt,
                       std::optional<QString> categoryId = std::nullopt)
    {
        return await(products().createProduct({.name = name,
                                               .sku = std::nullopt,
                                               .categoryId = categoryId,
                                               .unit = QStringLiteral("pcs"),
                                               .costPrice = 1000,
                                               .sellPrice = sell,
                                               .discountPrice = discount}));
    }

    // `qty` is a change and not a level: calls with 5 and then 3 record two movements, which add
    // up to 8. The type is purchase whatever the sign. Without a variant id the movement names
    // only the product.
    void addStock(const QString &productId, qint64 qty,
                  std::optional<QString> variantId = std::nullopt)
    {
        await(stock().addMovement({.productId = productId,
                                   .variantId = variantId,
                                   .qtyChange = qty,
                                   .type = StockMovementType::purchase,
                                   .deviceId = QStringLiteral("test")}));
    }
};

// The button with this text inside `root`, or nullptr.
inline QAbstractButton *buttonWithText(const QWidget *root, const QString &text)
{
    // Lets a caller pass the result of a lookup that found nothing.
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // The accessible name counts as well, so a button that shows only an icon can be found.
        // The match is exact and case-sensitive, and the first hit wins when several buttons share
        // a text.
        if (button->text() == text || button->accessibleName() == text)
            return button;
    }
    return nullptr;
}

} // namespace warmika::test
