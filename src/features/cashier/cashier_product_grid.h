#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/virtual_tile_view.h"

#include <memory>

namespace warmika {

class AppContext;
class ListPage;
class ProductFilterNotifier;
class ProductTile;
class StockInView;

// The counter's product grid: 6 columns at every width, tiles 3 wide to 4
// high, 6 apart and 12 from the edges. It follows the counter's search text and
// category live. Only the tiles in view exist, so a catalog of tens of
// thousands of products scrolls as lightly as a small one, and their stock is
// one live read of the products in view.
class CashierProductGrid : public VirtualTileView
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kSpacing = 6;
    static constexpr int kPadding = 12;
    static constexpr double kAspect = 0.75; // width ÷ height

    CashierProductGrid(AppContext &context, ProductFilterNotifier &filter,
                       QWidget *parent = nullptr);
    ~CashierProductGrid() override;

    // The products shown, in order (empty while loading or failed).
    QList<Product> products() const;
    // The tiles that exist now, in grid order.
    QList<ProductTile *> visibleTiles() const;
    ProductTile *tileFor(const QString &productId) const;

    // With the actions on, an empty catalog (no product to sell and no search
    // or category chosen) shows the two ways to fill it instead of a bare
    // "not found": for the owner, not for a cashier.
    void setCatalogActions(bool on);
    bool isShowingEmptyCatalog() const;

Q_SIGNALS:
    void productTapped(const warmika::Product &product);
    void addProductRequested();
    void importRequested();

protected:
    QWidget *createTile(int index) override;
    void updateTile(QWidget *tile, int index) override;

private:
    QWidget *emptyCatalogPage();
    void onListChanged();

    ProductFilterNotifier &m_filter;
    std::unique_ptr<LiveQuery<ProductRepository::ProductList>> m_list;
    QList<Product> m_products;
    // The stock of the tiles in view; it remembers the last figure of every
    // product seen, so a tile scrolled back into view shows it at once.
    StockInView *m_stock = nullptr;
    ListPage *m_page = nullptr;
    bool m_catalogActions = false;
};

} // namespace warmika
