#include "features/cashier/cashier_product_grid.h"

#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/product_filter_notifier.h"
#include "features/cashier/product_tile.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace warmika {

CashierProductGrid::CashierProductGrid(AppContext &context, ProductFilterNotifier &filter,
                                       QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_context(context)
    , m_filter(filter)
{
    setObjectName(u"productGrid"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setStyleSheet(ProductTile::tileStyleSheet());
    viewport()->setAutoFillBackground(false);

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

    m_list = watchFilteredProducts(m_context.productRepository(), filter);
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
    updateScrollRange();
    layoutTiles();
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

QSize CashierProductGrid::tileSize() const
{
    const int width = viewport()->width();
    const double tileWidth =
        std::max(1.0, double(width - 2 * kPadding - (kColumns - 1) * kSpacing) / kColumns);
    return {int(std::floor(tileWidth)), int(std::floor(tileWidth / kAspect))};
}

QRect CashierProductGrid::tileRect(int index) const
{
    const QSize size = tileSize();
    const int row = index / kColumns;
    const int column = index % kColumns;
    const double width =
        double(viewport()->width() - 2 * kPadding - (kColumns - 1) * kSpacing) / kColumns;
    const int x = kPadding + int(std::round(column * (width + kSpacing)));
    const int y = kPadding + row * (size.height() + kSpacing);
    return {x, y, size.width(), size.height()};
}

void CashierProductGrid::updateScrollRange()
{
    const int rows = int((m_products.size() + kColumns - 1) / kColumns);
    const int rowHeight = tileSize().height() + kSpacing;
    const int content = rows == 0 ? 0 : 2 * kPadding + rows * rowHeight - kSpacing;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, rowHeight / 3));
}

void CashierProductGrid::layoutTiles()
{
    const QSize viewportSize = viewport()->size();
    m_busy->move((viewportSize.width() - m_busy->width()) / 2, viewportSize.height() / 3);
    m_message->setGeometry(kPadding, 0, std::max(0, viewportSize.width() - 2 * kPadding),
                           std::max(0, viewportSize.height() * 2 / 3));
    m_emptyCatalog->setGeometry(kPadding, 0, std::max(0, viewportSize.width() - 2 * kPadding),
                                viewportSize.height());

    QHash<QString, ProductTile *> keep;
    const int offset = verticalScrollBar()->value();
    const int rowHeight = tileSize().height() + kSpacing;
    if (!m_products.isEmpty() && rowHeight > kSpacing) {
        const int firstRow = std::max(0, (offset - kPadding) / rowHeight);
        const int lastRow = std::max(0, (offset + viewportSize.height() - kPadding) / rowHeight);
        const int first = firstRow * kColumns;
        const int last = std::min(int(m_products.size()) - 1, (lastRow + 1) * kColumns - 1);
        for (int i = first; i <= last; ++i) {
            const Product &product = m_products.at(i);
            ProductTile *tile = m_tiles.take(product.id);
            if (tile) {
                tile->setProduct(product);
            } else {
                const auto known = m_knownStock.constFind(product.id);
                tile = new ProductTile(m_context, product,
                                       known == m_knownStock.cend() ? std::nullopt
                                                                    : std::optional<qint64>(*known),
                                       viewport());
                connect(tile, &ProductTile::tapped, this, &CashierProductGrid::productTapped);
                connect(
                    tile, &ProductTile::stockRead, this,
                    [this](const QString &id, qint64 stock) { m_knownStock.insert(id, stock); });
            }
            tile->setGeometry(tileRect(i).translated(0, -offset));
            tile->show();
            keep.insert(product.id, tile);
        }
    }
    // Tiles out of view go, with their live stock figures.
    for (ProductTile *gone : std::as_const(m_tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = std::move(keep);
}

QList<ProductTile *> CashierProductGrid::visibleTiles() const
{
    QList<ProductTile *> tiles;
    for (const Product &product : m_products) {
        if (ProductTile *tile = m_tiles.value(product.id))
            tiles.append(tile);
    }
    return tiles;
}

ProductTile *CashierProductGrid::tileFor(const QString &productId) const
{
    return m_tiles.value(productId);
}

void CashierProductGrid::scrollToIndex(int index)
{
    const QRect rect = tileRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < bar->value())
        bar->setValue(rect.top() - kPadding);
    else if (rect.bottom() > bar->value() + viewport()->height())
        bar->setValue(rect.bottom() + kPadding - viewport()->height());
}

void CashierProductGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutTiles();
}

void CashierProductGrid::scrollContentsBy(int, int)
{
    layoutTiles();
}

} // namespace warmika
