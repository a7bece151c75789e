/*
 * Draws one product as a card with three stacked pages: a busy bar, an error icon and the content.
 * Two flows feed it separately. setProduct() fills picture, name and prices through showProduct(),
 * while the changed signal of the StockInView runs showStock(), which writes the stock and picks
 * the page. A left press and release inside the card emits tapped with the product held at that
 * moment. The StockInView is kept by reference and has to outlive the tile.
 */
#include "features/cashier/product_tile.h"

#include "core/formatters.h"
#include "data/providers/stock_in_view.h"
#include "ui/app_theme.h"
#include "ui/elided_label.h"
#include "ui/image_box.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kRadius = 12;

// Shown until the tile's stock is known.
QWidget *tileLoadingPage(QWidget *parent)
{
    auto *loading = new QWidget(parent);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *busy = new QProgressBar(loading);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(48);
    loadingLayout->addWidget(busy, 0, Qt::AlignCenter);
    return loading;
}

// Shown when the stock could not be read.
QWidget *tileFailedPage(QWidget *parent)
{
    auto *failed = new QWidget(parent);
    failed->setObjectName(u"tileError"_s);
    auto *failedLayout = new QVBoxLayout(failed);
    failedLayout->addWidget(
        MaterialIcon::label(u"error_outline"_s, 28, AppTheme::color(AppTheme::kError), failed), 0,
        Qt::AlignCenter);
    return failed;
}

} // namespace

ProductTile::ProductTile(StockInView &stock, const Product &product, QWidget *parent)
    : QFrame(parent)
    , m_stock(stock)
    , m_product(product)
{
    setObjectName(u"productTile"_s);
    setProperty("look", u"productTile"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(product.name);
    setProperty("focusRadius", kRadius); // the grid rings the tile the keys are on

    m_pages = new QStackedLayout(this);

    // The order of these three calls fixes the page numbers that showStock() and the getters use:
    // 0 loading, 1 failed, 2 content.
    m_pages->addWidget(tileLoadingPage(this));
    m_pages->addWidget(tileFailedPage(this));
    m_pages->addWidget(makeContent());

    // Clicks anywhere on the card count as a tap on the card.
    for (QWidget *child : m_content->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Both fillers write into widgets that makeContent() creates, so they come after it.
    // showStock() also runs once by hand, because the stock may already be held and changed only
    // tells of later news.
    showProduct();
    connect(&m_stock, &StockInView::changed, this, &ProductTile::showStock);
    showStock();
}

ProductTile::~ProductTile() = default;

QWidget *ProductTile::makeContent()
{
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_image = new ImageBox(ImageBox::Fit::Cover, m_content);
    m_image->setDecode(ImageBox::Decode::InBackground);
    // 12 - 1 = 11: the picture sits one pixel inside the card, so its curve is that much tighter.
    m_image->setCornerRadius(kRadius - 1, 0);
    m_image->setMinimumHeight(0);
    column->addWidget(m_image, 1);

    m_texts = new QVBoxLayout;
    QVBoxLayout *texts = m_texts;
    texts->setContentsMargins(8, 6, 8, 8);
    texts->setSpacing(1);
    m_name = new ElidedLabel(QString(), 2, m_content);
    m_name->setObjectName(u"tileName"_s);
    m_name->setProperty("look", u"tileName"_s);
    m_name->setReserveAllLines(true);
    texts->addWidget(m_name);
    m_struck = new ElidedLabel(QString(), 1, m_content);
    m_struck->setObjectName(u"tileStruckPrice"_s);
    m_struck->setProperty("look", u"tileStruckPrice"_s);
    // The texts keep one height on every tile, so the pictures line up.
    QSizePolicy keepRoom = m_struck->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_struck->setSizePolicy(keepRoom);
    texts->addWidget(m_struck);
    m_price = new ElidedLabel(QString(), 1, m_content);
    m_price->setObjectName(u"tilePrice"_s);
    m_price->setProperty("look", u"tilePrice"_s);
    m_price->setShrinkToFit(8);
    texts->addWidget(m_price);
    texts->addLayout(makeStockRow());
    column->addLayout(texts);
    return m_content;
}

// Parents its widgets to m_content, so makeContent() has to set that first. A hidden icon gives up
// its room, and the text moves to the left edge.
QHBoxLayout *ProductTile::makeStockRow()
{
    auto *stockRow = new QHBoxLayout;
    stockRow->setSpacing(3);
    m_stockIcon =
        MaterialIcon::label(u"warning_amber"_s, 14, AppTheme::color(AppTheme::kAmber), m_content);
    stockRow->addWidget(m_stockIcon);
    m_stockText = new ElidedLabel(QString(), 1, m_content);
    m_stockText->setObjectName(u"tileStock"_s);
    m_stockText->setProperty("look", u"tileStock"_s);
    stockRow->addWidget(m_stockText, 1);
    return stockRow;
}

qint64 ProductTile::counterPrice(const Product &product)
{
    // A discount price of 0 counts as a price: with a sell price of 10000 the result is 0. Only a
    // missing one falls back to 10000.
    return product.discountPrice.value_or(product.sellPrice);
}

void ProductTile::setProduct(const Product &product)
{
    if (product == m_product)
        return;
    m_product = product;
    setAccessibleName(product.name);
    setProperty("focusRadius", kRadius); // the grid rings the tile the keys are on
    // The stock is not asked for again: it goes by the id, which stays the same.
    showProduct();
}

void ProductTile::showProduct()
{
    m_image->setPath(m_product.imagePath.value_or(QString()));
    m_name->setText(m_product.name);
    const bool discounted = m_product.discountPrice.has_value();
    m_struck->setVisible(discounted);
    m_struck->setText(formatRupiah(m_product.sellPrice));
    m_price->setText(formatRupiah(counterPrice(m_product)));
    if (m_price->property("discounted").toBool() != discounted)
        AppTheme::setProperty(m_price, "discounted", discounted);
}

void ProductTile::showStock()
{
    // The product's own stock: movements without a variant, also for a product
    // that has variants. A figure once read stays over a later failure.
    std::optional<qint64> stock = m_stock.ownStock(m_product.id);
    // A figure in hand wins over a failure. lastKnown() is asked only after this check, so an
    // older figure stands in for a pending read but not for a failed one.
    if (!stock && m_stock.failed(m_product.id)) {
        m_pages->setCurrentIndex(1);
        return;
    }
    if (!stock)
        stock = m_stock.lastKnown(m_product.id);
    if (!stock) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // The limit is included: 5 warns, 6 does not, and 0 or a negative figure warns as well.
    const bool low = *stock <= kLowStock;
    m_stockIcon->setVisible(low);
    m_stockText->setText(u"stok "_s + QString::number(*stock));
    if (m_stockText->property("low").toBool() != low)
        AppTheme::setProperty(m_stockText, "low", low);
    m_pages->setCurrentIndex(2);
}

QString ProductTile::priceText() const
{
    return m_price->text();
}

QString ProductTile::stockText() const
{
    // The label keeps its last text while another page is up, so the page decides.
    return m_pages->currentIndex() == 2 ? m_stockText->text() : QString();
}

bool ProductTile::showsStockWarning() const
{
    // isHidden() tells whether the icon itself was hidden, so the answer also holds before the
    // tile is on screen, when isVisible() would be false.
    return m_pages->currentIndex() == 2 && !m_stockIcon->isHidden();
}

bool ProductTile::showsStruckPrice() const
{
    return !m_struck->isHidden();
}

bool ProductTile::showsImage() const
{
    return m_image->hasImage();
}

bool ProductTile::isImageLoading() const
{
    return m_image->isDecoding();
}

void ProductTile::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Six columns on a narrow window make small tiles: smaller type, less
    // padding, and texts cut with "…" rather than clipped.
    const bool compact = width() < kCompactWidth;
    // 110 wide is normal, 109 is compact. m_compact starts false to match the sizes makeContent()
    // sets; the wide values below repeat those, so change both together.
    if (compact == m_compact)
        return;
    m_compact = compact;
    for (QWidget *text : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_struck),
                          static_cast<QWidget *>(m_price), static_cast<QWidget *>(m_stockText)})
        AppTheme::setProperty(text, "compact", compact);
    m_texts->setContentsMargins(compact ? QMargins(4, 3, 4, 4) : QMargins(8, 6, 8, 8));
    m_stockIcon->setFixedSize(compact ? QSize(10, 10) : QSize(14, 14));
    m_stockIcon->setScaledContents(true);
}

void ProductTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Accepting the press makes the tile the mouse grabber, so the release comes here even
        // when the pointer has left the card.
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ProductTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends the press, also one of another button, so a later release cannot count as a
    // tap by itself. Letting go outside rect() gives no tap, which lets the user drag off to
    // cancel.
    const bool wasPressed = std::exchange(m_pressed, false);
    if (event->button() == Qt::LeftButton && wasPressed &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT tapped(m_product);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace warmika
