/*
 * Feeds a virtual tile view from a live, filtered product list. Each change of the list lands in
 * onListChanged, which copies the products, lets the list page choose between its states and hands
 * the product ids to the base view as keys. The base view then asks for tiles by index, and those
 * indexes point into the copied list. The keys in view go the other way, to the shared stock
 * reader that the tiles are given.
 */
#include "features/cashier/cashier_product_grid.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "features/cashier/product_tile.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// A free function, because the base class needs the geometry before any member of the grid exists.
// With 684 across, 24 of padding and 30 of gaps leave 630, so a tile is 105 wide and 140 high.
VirtualTileView::Geometry gridGeometry()
{
    VirtualTileView::Geometry geometry;
    geometry.columns = CashierProductGrid::kColumns;
    geometry.spacing = CashierProductGrid::kSpacing;
    const int pad = CashierProductGrid::kPadding;
    geometry.padding = QMargins(pad, pad, pad, pad);
    geometry.aspect = CashierProductGrid::kAspect;
    return geometry;
}

} // namespace

CashierProductGrid::CashierProductGrid(AppContext &context, ProductFilterNotifier &filter,
                                       QWidget *parent)
    : VirtualTileView(gridGeometry(), parent)
    , m_filter(filter)
{
    setObjectName(u"productGrid"_s);

    // Created before the list is first shown, since createTile hands it to each new tile.
    m_stock = new StockInView(context.stockRepository(), this);
    connect(this, &VirtualTileView::keysInViewChanged, m_stock,
            [this] { m_stock->setProductIds(keysInView()); });

    m_page = ListPage::over(u"grid"_s, this, kPadding);
    m_page->setBusy(ListPage::Busy::Bar);
    m_page->busyIndicator()->setFixedWidth(160);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setProperty("textSize", u"body"_s);
    m_page->setFailedWhat(u"produk"_s);
    m_page->setEmptyPage(emptyCatalogPage());

    m_list = watchFilteredProducts(context.productRepository(), filter);
    connect(m_list.get(), &LiveQueryBase::changed, this, &CashierProductGrid::onListChanged);
    // A new search or category starts at the top of its results.
    connect(&filter, &ProductFilterNotifier::changed, this,
            [this] { verticalScrollBar()->setValue(0); });
    // Shows the state the list is in now, rather than waiting for its first change. The page and
    // the list must both be set up by this point.
    onListChanged();
}

CashierProductGrid::~CashierProductGrid() = default;

// The page gets its owner when it is passed to setEmptyPage. Its buttons only emit the grid's
// signals; whoever listens decides what to open.
QWidget *CashierProductGrid::emptyCatalogPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"gridEmptyCatalog"_s);
    auto *empty = new QVBoxLayout(page);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(MaterialIcon::label(u"inventory_2"_s, 56,
                                         AppTheme::color(AppTheme::kOnSurfaceVariant), page),
                     0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(u"Belum ada produk."_s, page);
    emptyTitle->setProperty("role", u"title"_s);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    auto *emptyText = new QLabel(u"Tambahkan produk satu per satu, atau impor daftar produk "
                                 u"dari file CSV spreadsheet."_s,
                                 page);
    emptyText->setProperty("role", u"muted"_s);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    auto *emptyButtons = new QHBoxLayout;
    emptyButtons->setSpacing(12);
    emptyButtons->addStretch(1);
    auto *addProduct =
        new QPushButton(MaterialIcon::icon(u"add"_s, Qt::white), u"Tambah Produk"_s, page);
    addProduct->setObjectName(u"emptyAddProduct"_s);
    connect(addProduct, &QPushButton::clicked, this, &CashierProductGrid::addProductRequested);
    emptyButtons->addWidget(addProduct);
    auto *importProducts =
        new QPushButton(MaterialIcon::icon(u"file_upload"_s, AppTheme::color(AppTheme::kPrimary)),
                        u"Impor Produk"_s, page);
    importProducts->setObjectName(u"emptyImportProducts"_s);
    importProducts->setProperty("variant", u"outlined"_s);
    connect(importProducts, &QPushButton::clicked, this, &CashierProductGrid::importRequested);
    emptyButtons->addWidget(importProducts);
    emptyButtons->addStretch(1);
    empty->addLayout(emptyButtons);
    // Two parts of the spare height below against one above, so the block sits a little over the
    // middle.
    empty->addStretch(2);
    return page;
}

QList<Product> CashierProductGrid::products() const
{
    return m_products;
}

// The order matters: m_products must be current before follow gets its size, before the empty
// catalog check and before setKeys, which leads to tiles being read by index. A failed or not yet
// loaded list counts as no products. When the catalog actions are off, an empty catalog gets the
// "not found" text as well.
void CashierProductGrid::onListChanged()
{
    if (m_list->hasError() || !m_list->hasValue())
        m_products.clear();
    else
        m_products = m_list->value();
    m_page->follow(*m_list, m_products.size());
    // Without a search or category an empty list is an empty catalog, with
    // the ways to fill it; otherwise the search found nothing.
    if (m_page->state() == ListPage::State::Empty && !isShowingEmptyCatalog())
        m_page->showText(u"Produk tidak ditemukan."_s);
    setKeys(m_products, &Product::id);
}

void CashierProductGrid::setCatalogActions(bool on)
{
    if (m_catalogActions == on)
        return;
    m_catalogActions = on;
    // The choice between the empty page and the text is made in onListChanged, so the whole update
    // runs again even though the products are the same.
    onListChanged();
}

// An empty m_products alone proves nothing, as it is also empty after an error or before the first
// result. Only a settled, unfiltered and empty list counts.
bool CashierProductGrid::isShowingEmptyCatalog() const
{
    // Without a search or a category the list is the whole catalog on sale.
    return m_catalogActions && m_list->hasValue() && !m_list->hasError() && !m_list->isLoading() &&
           m_products.isEmpty() && m_filter.searchQuery().isEmpty() && !m_filter.categoryId();
}

QWidget *CashierProductGrid::createTile(int index)
{
    // The index is valid because the keys were made from m_products in the same order. The tile's
    // parent is the viewport, so it scrolls inside the grid.
    auto *tile = new ProductTile(*m_stock, m_products.at(index), viewport());
    connect(tile, &ProductTile::tapped, this, &CashierProductGrid::productTapped);
    return tile;
}

void CashierProductGrid::updateTile(QWidget *tile, int index)
{
    // The cast holds because createTile makes nothing but ProductTile. The tap connection from
    // there stays in place, so it must not be made again here.
    static_cast<ProductTile *>(tile)->setProduct(m_products.at(index));
}

QList<ProductTile *> CashierProductGrid::visibleTiles() const
{
    return tilesInViewAs<ProductTile>();
}

ProductTile *CashierProductGrid::tileFor(const QString &productId) const
{
    // The base class name is needed: this method hides the one it calls, and without it the call
    // would recurse forever.
    return static_cast<ProductTile *>(VirtualTileView::tileFor(productId));
}

} // namespace warmika
