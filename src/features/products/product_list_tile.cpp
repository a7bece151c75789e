/*
 * Builds and paints one product row from its own copy of the product. The constructor creates the
 * child widgets once, and showProduct() then fills them, both at the start and whenever
 * setProduct() brings a copy that differs. The children other than the delete button let mouse
 * events through, so the row itself sees the press and release and emits tapped, while the button
 * emits deleteRequested. Hover, press and divider are plain flags read by paintEvent(), so the
 * code that changes one also asks for a repaint.
 */
#include "features/products/product_list_tile.h"

#include "core/formatters.h"
#include "features/products/stock_on_hand_badge.h"
#include "ui/app_theme.h"
#include "ui/elided_label.h"
#include "ui/image_box.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ProductListTile::ProductListTile(StockInView &stock, const Product &product, QWidget *parent)
    : QWidget(parent)
    , m_product(product)
{
    setObjectName(u"productListTile"_s);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(14);

    m_thumb = new ImageBox(ImageBox::Fit::Cover, this);
    m_thumb->setObjectName(u"productThumb"_s);
    // The picture can arrive after the row is on screen; isImageLoading() tells that state apart
    // from a row without one.
    m_thumb->setDecode(ImageBox::Decode::InBackground);
    m_thumb->setFixedSize(kThumbSide, kThumbSide);
    m_thumb->setCornerRadius(8, 8);
    m_thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_thumb);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    // This stretch and its twin below the subtitle keep the two lines centred in the fixed row
    // height.
    text->addStretch(1);
    m_title = new ElidedLabel(QString(), 1, this);
    m_title->setObjectName(u"productTitle"_s);
    m_title->setProperty("textSize", u"body"_s);
    m_title->setProperty("textWeight", u"medium"_s);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(m_title);
    text->addLayout(subtitle());
    text->addStretch(1);
    row->addLayout(text, 1);

    m_badge = new StockOnHandBadge(stock, product.id, this);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_badge);

    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"deleteProduct"_s);
    // The keys reach the row through the list (Delete asks the same), not a
    // stop per row.
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setIcon(
        MaterialIcon::icon(u"delete_outline"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)));
    m_delete->setIconSize({22, 22});
    m_delete->setToolTip(u"Hapus produk"_s);
    m_delete->setAccessibleName(u"Hapus produk"_s);
    m_delete->setCursor(Qt::PointingHandCursor);
    // Reads m_product at the moment of the click rather than a captured copy, so a row refreshed
    // by setProduct() reports its current product.
    connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(m_product); });
    row->addWidget(m_delete);

    // Has to come last, since it writes to the thumbnail and labels created above and in
    // subtitle().
    showProduct();
}

// Creates the three detail labels as children of the tile and returns a layout without a parent,
// so the caller must add it to another layout, which then owns it. Meant to run once: a second
// call would replace the label pointers and leave the first labels behind.
QLayout *ProductListTile::subtitle()
{
    auto *subtitle = new QHBoxLayout;
    subtitle->setSpacing(4);
    m_sku = new QLabel(this);
    m_sku->setObjectName(u"productSku"_s);
    m_sku->setProperty("look", u"listDetail"_s);
    m_price = new QLabel(this);
    m_price->setObjectName(u"productPrice"_s);
    m_price->setProperty("look", u"listDetail"_s);
    m_discount = new QLabel(this);
    m_discount->setObjectName(u"productDiscount"_s);
    m_discount->setProperty("role", u"error"_s);
    m_discount->setProperty("textSize", u"small"_s);
    m_discount->setProperty("textWeight", u"semibold"_s);
    for (QLabel *label : {m_sku, m_price, m_discount}) {
        // Without this a SKU holding markup characters could be taken for rich text instead of
        // being shown as typed.
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        subtitle->addWidget(label);
    }
    subtitle->addStretch(1);
    return subtitle;
}

void ProductListTile::setProduct(const Product &product)
{
    if (product == m_product)
        return;
    m_product = product;
    showProduct();
}

void ProductListTile::setDividerShown(bool shown)
{
    if (m_divider == shown)
        return;
    m_divider = shown;
    update();
}

void ProductListTile::showProduct()
{
    m_title->setText(m_product.name);
    m_thumb->setPath(m_product.imagePath.value_or(QString()));
    const QString sku = m_product.sku.value_or(QString());
    const QString price = formatRupiah(m_product.sellPrice);
    const bool discounted = m_product.discountPrice.has_value();

    // The separator belongs to the SKU label and is left out when a discount follows. SKU "A1"
    // without a discount reads "A1 ·" before the price; with one it reads "A1", then the struck
    // price, then the discount price.
    m_sku->setText(discounted ? sku : (sku.isEmpty() ? QString() : sku + u" ·"_s));
    m_sku->setVisible(!sku.isEmpty());
    m_price->setText(price);
    // Restyles only when the flag flips. A property never set reads as false, so a first product
    // without a discount skips the call.
    if (m_price->property("struck").toBool() != discounted)
        AppTheme::setProperty(m_price, "struck", discounted);
    if (discounted)
        m_discount->setText(formatRupiah(*m_product.discountPrice));
    // Once a discount ends, the label still holds the old text, so hiding it is what removes that
    // price from the row and from subtitleText().
    m_discount->setVisible(discounted);
    setAccessibleName(m_product.name);
}

QString ProductListTile::titleText() const
{
    return m_title->text();
}

QString ProductListTile::subtitleText() const
{
    QStringList parts;
    // Taken from the product and not from the label, whose text may already end in a separator.
    if (m_product.sku && !m_product.sku->isEmpty())
        parts << *m_product.sku;
    parts << m_price->text();
    // Asks whether the label would show if the row did, so the answer also holds while the row or
    // its window is hidden.
    if (m_discount->isVisibleTo(this))
        parts << m_discount->text();
    return parts.join(u" · "_s);
}

bool ProductListTile::showsStruckPrice() const
{
    return m_price->property("struck").toBool();
}

bool ProductListTile::showsImage() const
{
    return m_thumb->hasImage();
}

bool ProductListTile::isImageLoading() const
{
    return m_thumb->isDecoding();
}

void ProductListTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_pressed)
        painter.fillRect(rect(), AppTheme::pressWash());
    else if (m_hover)
        painter.fillRect(rect(), AppTheme::hoverWash());
    // One pixel high on the bottom edge, starting at 16 to line up with the left margin of the
    // row's content.
    if (m_divider)
        painter.fillRect(QRect(16, height() - 1, width() - 16, 1),
                         AppTheme::color(AppTheme::kDivider));
}

void ProductListTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

// Counts as a tap only when a left press began on this row and the left button is let go inside
// it, so dragging off the row cancels. The pressed flag is cleared on every release, whichever
// button it was.
void ProductListTile::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_product);
    QWidget::mouseReleaseEvent(event);
}

void ProductListTile::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void ProductListTile::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace warmika
