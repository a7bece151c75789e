/*
 * Feeds the filtered product query into the virtual tile view. Each change of the query runs
 * onListChanged(), which replaces m_products, lets the page follow the query's state and hands the
 * product ids to the base class as keys. createTile() and updateTile() then look products up by
 * index in that same list. The tiles share one StockInView, which is told the keys in view
 * whenever they change.
 */
#include "features/products/product_list_view.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "features/products/product_list_tile.h"
#include "ui/list_page.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Room under the last row, so the floating add button never hides it.
constexpr int kBottomRoom = 88;

VirtualTileView::Geometry listGeometry()
{
    VirtualTileView::Geometry geometry;
    geometry.padding = QMargins(0, 0, 0, kBottomRoom);
    geometry.tileHeight = ProductListTile::kHeight;
    return geometry;
}

} // namespace

ProductListView::ProductListView(AppContext &context, ProductFilterNotifier &filter,
                                 QWidget *parent)
    : VirtualTileView(listGeometry(), parent)
{
    setObjectName(u"productList"_s);

    m_stock = new StockInView(context.stockRepository(), this);
    // Connected before the first onListChanged(), so the first set of keys in view is not missed.
    connect(this, &VirtualTileView::keysInViewChanged, m_stock,
            [this] { m_stock->setProductIds(keysInView()); });

    m_page = ListPage::over(u"productList"_s, this, 24);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setProperty("textSize", u"body"_s);
    m_page->setFailedWhat(u"produk"_s);
    m_page->setEmptyText(u"Belum ada produk."_s);

    m_list = watchFilteredProducts(context.productRepository(), filter);
    connect(m_list.get(), &LiveQueryBase::changed, this, &ProductListView::onListChanged);
    // A new search or category starts at the top of its results.
    connect(&filter, &ProductFilterNotifier::changed, this,
            [this] { verticalScrollBar()->setValue(0); });
    // Shows the query's present state without waiting for a change signal. It uses m_page and
    // m_list, so both must be set up by now.
    onListChanged();
}

ProductListView::~ProductListView() = default;

void ProductListView::onListChanged()
{
    // A failed or unfinished query empties the list, so no rows from an earlier result stay
    // behind.
    if (m_list->hasError() || !m_list->hasValue())
        m_products.clear();
    else
        m_products = m_list->value();
    m_page->follow(*m_list, m_products.size());

    // Comes after m_products is replaced, because the tile functions index into it and keys and
    // products must match.
    setKeys(m_products, &Product::id);
}

QWidget *ProductListView::createTile(int index)
{
    auto *tile = new ProductListTile(*m_stock, m_products.at(index), viewport());
    connect(tile, &ProductListTile::tapped, this, &ProductListView::productTapped);
    connect(tile, &ProductListTile::deleteRequested, this, &ProductListView::deleteRequested);
    return tile;
}

void ProductListView::updateTile(QWidget *tile, int index)
{
    // The cast needs no check, since createTile() makes nothing but this type.
    auto *row = static_cast<ProductListTile *>(tile);
    row->setProduct(m_products.at(index));
    // The last row gets no divider: of three products, indexes 0 and 1 have one and index 2 does
    // not. Set on each update, as a row's place can change.
    row->setDividerShown(index + 1 < m_products.size());
}

QList<ProductListTile *> ProductListView::visibleTiles() const
{
    return tilesInViewAs<ProductListTile>();
}

ProductListTile *ProductListView::tileFor(const QString &productId) const
{
    return static_cast<ProductListTile *>(VirtualTileView::tileFor(productId));
}

} // namespace warmika
