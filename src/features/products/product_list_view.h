#pragma once

#include "data/db/live_query.h"
#include "data/repositories/product_repository.h"
#include "ui/virtual_tile_view.h"

#include <memory>

namespace warmika {

class AppContext;
class ListPage;
class ProductFilterNotifier;
class ProductListTile;
class StockInView;

// The product management list: one row per product of the filtered list, with
// a spinner while it loads, "Gagal memuat produk: …" when it cannot be read and
// "Belum ada produk." when it is empty. Only the rows in view exist, so a large
// catalog scrolls as lightly as a small one, and their stock is one live read
// of the products in view.
class ProductListView : public VirtualTileView
{
    Q_OBJECT

public:
    ProductListView(AppContext &context, ProductFilterNotifier &filter, QWidget *parent = nullptr);
    ~ProductListView() override;

    QList<Product> products() const { return m_products; }
    // The rows that exist now, top to bottom.
    QList<ProductListTile *> visibleTiles() const;
    ProductListTile *tileFor(const QString &productId) const;

Q_SIGNALS:
    void productTapped(const warmika::Product &product);
    void deleteRequested(const warmika::Product &product);

protected:
    QWidget *createTile(int index) override;
    void updateTile(QWidget *tile, int index) override;

private:
    void onListChanged();

    std::unique_ptr<LiveQuery<ProductRepository::ProductList>> m_list;
    QList<Product> m_products;
    StockInView *m_stock = nullptr;
    ListPage *m_page = nullptr;
};

} // namespace warmika
