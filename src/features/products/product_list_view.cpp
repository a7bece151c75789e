#include "features/products/product_list_view.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "data/providers/stock_in_view.h"
#include "features/products/product_list_tile.h"
#include "ui/progress_spinner.h"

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
    connect(this, &VirtualTileView::keysInViewChanged, m_stock,
            [this] { m_stock->setProductIds(keysInView()); });

    m_spinner = new ProgressSpinner(40, viewport());
    m_spinner->setObjectName(u"productListLoading"_s);
    m_message = new QLabel(viewport());
    m_message->setObjectName(u"productListMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(u"color: #44474E; font-size: 15px;"_s);
    m_message->hide();

    m_list = watchFilteredProducts(context.productRepository(), filter);
    connect(m_list.get(), &LiveQueryBase::changed, this, &ProductListView::onListChanged);
    // A new search or category starts at the top of its results.
    connect(&filter, &ProductFilterNotifier::changed, this,
            [this] { verticalScrollBar()->setValue(0); });
    onListChanged();
}

ProductListView::~ProductListView() = default;

bool ProductListView::isLoading() const
{
    return !m_list->hasError() && !m_list->hasValue();
}

QString ProductListView::messageText() const
{
    return m_message->isVisibleTo(this) ? m_message->text() : QString();
}

void ProductListView::onListChanged()
{
    m_spinner->setVisible(isLoading());
    if (m_list->hasError()) {
        m_products.clear();
        m_message->setText(u"Gagal memuat produk: "_s + m_list->errorText());
    } else if (m_list->hasValue()) {
        m_products = m_list->value();
        m_message->setText(m_products.isEmpty() ? u"Belum ada produk."_s : QString());
    } else {
        m_products.clear();
        m_message->clear();
    }
    m_message->setVisible(!m_message->text().isEmpty());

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
    auto *row = static_cast<ProductListTile *>(tile);
    row->setProduct(m_products.at(index));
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

void ProductListView::layoutMessages()
{
    const QSize area = viewport()->size();
    m_spinner->move((area.width() - m_spinner->width()) / 2, area.height() / 3);
    m_message->setGeometry(24, 0, std::max(0, area.width() - 48),
                           std::max(0, area.height() * 2 / 3));
}

void ProductListView::resizeEvent(QResizeEvent *event)
{
    VirtualTileView::resizeEvent(event);
    layoutMessages();
}

} // namespace warmika
