#include "features/products/product_list_view.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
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

} // namespace

ProductListView::ProductListView(AppContext &context, ProductFilterNotifier &filter,
                                 QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_context(context)
{
    setObjectName(u"productList"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(ProductListTile::kHeight / 3);
    viewport()->setAutoFillBackground(false);

    m_spinner = new ProgressSpinner(40, viewport());
    m_spinner->setObjectName(u"productListLoading"_s);
    m_message = new QLabel(viewport());
    m_message->setObjectName(u"productListMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(u"color: #44474E; font-size: 15px;"_s);
    m_message->hide();

    m_list = watchFilteredProducts(m_context.productRepository(), filter);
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

    const int content =
        m_products.isEmpty() ? 0 : int(m_products.size()) * ProductListTile::kHeight + kBottomRoom;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    layoutRows();
}

void ProductListView::layoutRows()
{
    const QSize area = viewport()->size();
    m_spinner->move((area.width() - m_spinner->width()) / 2, area.height() / 3);
    m_message->setGeometry(24, 0, std::max(0, area.width() - 48),
                           std::max(0, area.height() * 2 / 3));

    QHash<QString, ProductListTile *> keep;
    const int offset = verticalScrollBar()->value();
    const int rowHeight = ProductListTile::kHeight;
    if (!m_products.isEmpty()) {
        const int first = std::max(0, offset / rowHeight);
        const int last = std::min(int(m_products.size()) - 1, (offset + area.height()) / rowHeight);
        for (int i = first; i <= last; ++i) {
            const Product &product = m_products.at(i);
            ProductListTile *tile = m_tiles.take(product.id);
            if (tile) {
                tile->setProduct(product);
            } else {
                tile = new ProductListTile(m_context, product, viewport());
                connect(tile, &ProductListTile::tapped, this, &ProductListView::productTapped);
                connect(tile, &ProductListTile::deleteRequested, this,
                        &ProductListView::deleteRequested);
            }
            tile->setDividerShown(i + 1 < m_products.size());
            tile->setGeometry(0, i * rowHeight - offset, area.width(), rowHeight);
            tile->show();
            keep.insert(product.id, tile);
        }
    }
    // Rows out of view go, with their live stock figures.
    for (ProductListTile *gone : std::as_const(m_tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = std::move(keep);
}

QList<ProductListTile *> ProductListView::visibleTiles() const
{
    QList<ProductListTile *> tiles;
    for (const Product &product : m_products) {
        if (ProductListTile *tile = m_tiles.value(product.id))
            tiles.append(tile);
    }
    return tiles;
}

ProductListTile *ProductListView::tileFor(const QString &productId) const
{
    return m_tiles.value(productId);
}

void ProductListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    onListChanged();
}

void ProductListView::scrollContentsBy(int, int)
{
    layoutRows();
}

} // namespace warmika
