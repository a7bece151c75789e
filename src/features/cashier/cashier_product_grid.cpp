#include "features/cashier/cashier_product_grid.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "features/cashier/product_tile.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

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
    viewport()->setStyleSheet(ProductTile::tileStyleSheet());

    m_stock = new StockInView(context.stockRepository(), this);
    connect(this, &VirtualTileView::keysInViewChanged, m_stock,
            [this] { m_stock->setProductIds(keysInView()); });

    m_busy = new QProgressBar(viewport());
    m_busy->setObjectName(u"gridLoading"_s);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(160);
    m_message = new QLabel(viewport());
    m_message->setObjectName(u"gridMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(u"color: #44474E; font-size: 15px;"_s);
    m_message->hide();

    m_emptyCatalog = new QWidget(viewport());
    m_emptyCatalog->setObjectName(u"gridEmptyCatalog"_s);
    auto *empty = new QVBoxLayout(m_emptyCatalog);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(MaterialIcon::label(u"inventory_2"_s, 56,
                                         AppTheme::color(AppTheme::kOnSurfaceVariant),
                                         m_emptyCatalog),
                     0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(u"Belum ada produk."_s, m_emptyCatalog);
    emptyTitle->setProperty("role", u"title"_s);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    auto *emptyText = new QLabel(u"Tambahkan produk satu per satu, atau impor daftar produk "
                                 u"dari file CSV spreadsheet."_s,
                                 m_emptyCatalog);
    emptyText->setProperty("role", u"muted"_s);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    auto *emptyButtons = new QHBoxLayout;
    emptyButtons->setSpacing(12);
    emptyButtons->addStretch(1);
    m_addProduct = new QPushButton(MaterialIcon::icon(u"add"_s, Qt::white), u"Tambah Produk"_s,
                                   m_emptyCatalog);
    m_addProduct->setObjectName(u"emptyAddProduct"_s);
    connect(m_addProduct, &QPushButton::clicked, this, &CashierProductGrid::addProductRequested);
    emptyButtons->addWidget(m_addProduct);
    m_importProducts =
        new QPushButton(MaterialIcon::icon(u"file_upload"_s, AppTheme::color(AppTheme::kPrimary)),
                        u"Impor Produk"_s, m_emptyCatalog);
    m_importProducts->setObjectName(u"emptyImportProducts"_s);
    m_importProducts->setProperty("variant", u"outlined"_s);
    connect(m_importProducts, &QPushButton::clicked, this, &CashierProductGrid::importRequested);
    emptyButtons->addWidget(m_importProducts);
    emptyButtons->addStretch(1);
    empty->addLayout(emptyButtons);
    empty->addStretch(2);
    m_emptyCatalog->hide();

    m_list = watchFilteredProducts(context.productRepository(), filter);
    connect(m_list.get(), &LiveQueryBase::changed, this, &CashierProductGrid::onListChanged);
    // A new search or category starts at the top of its results.
    connect(&filter, &ProductFilterNotifier::changed, this,
            [this] { verticalScrollBar()->setValue(0); });
    onListChanged();
}

CashierProductGrid::~CashierProductGrid() = default;

QList<Product> CashierProductGrid::products() const
{
    return m_products;
}

bool CashierProductGrid::isLoading() const
{
    return m_list->isLoading();
}

QString CashierProductGrid::messageText() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void CashierProductGrid::onListChanged()
{
    if (m_list->hasError()) {
        m_products.clear();
        m_message->setText(u"Gagal memuat produk: "_s + m_list->errorText());
    } else if (m_list->hasValue()) {
        m_products = m_list->value();
        m_message->setText(u"Produk tidak ditemukan."_s);
    } else {
        m_products.clear();
    }
    m_busy->setVisible(m_list->isLoading());
    const bool emptyCatalog = isShowingEmptyCatalog();
    m_emptyCatalog->setVisible(emptyCatalog);
    m_message->setVisible(!m_list->isLoading() && m_products.isEmpty() && !emptyCatalog);
    setKeys(m_products, &Product::id);
}

void CashierProductGrid::setCatalogActions(bool on)
{
    if (m_catalogActions == on)
        return;
    m_catalogActions = on;
    onListChanged();
}

bool CashierProductGrid::isShowingEmptyCatalog() const
{
    // Without a search or a category the list is the whole catalog on sale.
    return m_catalogActions && m_list->hasValue() && !m_list->hasError() && !m_list->isLoading() &&
           m_products.isEmpty() && m_filter.searchQuery().isEmpty() && !m_filter.categoryId();
}

QWidget *CashierProductGrid::createTile(int index)
{
    auto *tile = new ProductTile(*m_stock, m_products.at(index), viewport());
    connect(tile, &ProductTile::tapped, this, &CashierProductGrid::productTapped);
    return tile;
}

void CashierProductGrid::updateTile(QWidget *tile, int index)
{
    static_cast<ProductTile *>(tile)->setProduct(m_products.at(index));
}

QList<ProductTile *> CashierProductGrid::visibleTiles() const
{
    return tilesInViewAs<ProductTile>();
}

ProductTile *CashierProductGrid::tileFor(const QString &productId) const
{
    return static_cast<ProductTile *>(VirtualTileView::tileFor(productId));
}

void CashierProductGrid::layoutMessages()
{
    const QSize viewportSize = viewport()->size();
    m_busy->move((viewportSize.width() - m_busy->width()) / 2, viewportSize.height() / 3);
    m_message->setGeometry(kPadding, 0, std::max(0, viewportSize.width() - 2 * kPadding),
                           std::max(0, viewportSize.height() * 2 / 3));
    m_emptyCatalog->setGeometry(kPadding, 0, std::max(0, viewportSize.width() - 2 * kPadding),
                                viewportSize.height());
}

void CashierProductGrid::resizeEvent(QResizeEvent *event)
{
    VirtualTileView::resizeEvent(event);
    layoutMessages();
}

} // namespace warmika
