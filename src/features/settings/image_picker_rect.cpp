/*
 * Paints a wide picture box of fixed height on top of StoreImagePicker, which supplies the picture
 * through image(). The placeholder is kept as the button's own text and is drawn only while there
 * is no picture. With one, the fit chosen at construction decides between showing it whole and
 * cropping it. The outline is drawn last, over whichever filling was used.
 */
#include "features/settings/image_picker_rect.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace warmika {

ImagePickerRect::ImagePickerRect(AppContext &context, const QString &iconName,
                                 const QString &placeholder, Fit fit, QWidget *parent)
    : StoreImagePicker(context, parent)
    , m_iconName(iconName)
    , m_fit(fit)
{
    setText(placeholder);
    setFixedHeight(kHeight);
    // The width follows the layout, while the height stays at 120. The 320 in sizeHint is only a
    // starting width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("focusRadius", kRadius);
}

QSize ImagePickerRect::sizeHint() const
{
    return {320, kHeight};
}

void ImagePickerRect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards on each side keeps the 1 wide outline, which is centred on its path,
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);

    if (image().isNull()) {
        painter.fillPath(path, AppTheme::color(AppTheme::kSurfaceDim));
        const int side = 32;
        const QColor ink = AppTheme::color(AppTheme::kOnSurfaceVariant);
        const QFontMetrics metrics(font());
        // Icon, a gap of 8 and one line of text are centred as one block. With a text height of 16
        // the block is 56, so the icon starts at y 32 and the text at y 72.
        const qreal block = side + 8 + metrics.height();
        const qreal top = (height() - block) / 2.0;
        painter.drawPixmap(QPointF((width() - side) / 2.0, top),
                           MaterialIcon::pixmap(m_iconName, side, ink, devicePixelRatioF()));
        painter.setPen(ink);
        painter.drawText(QRectF(8, top + side + 8, width() - 16, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, width() - 16));
    } else if (m_fit == Fit::Contain) {
        painter.fillPath(path, AppTheme::color(AppTheme::kSurfaceDim));
        // In a widget 320 wide the box is 319 by 119 and the room 303 by 103, so a square code is
        // drawn 103 by 103 with nothing cut off.
        const QRectF room = box.adjusted(8, 8, -8, -8);
        const QSizeF shown = QSizeF(image().size()).scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(room.center() - QPointF(shown.width(), shown.height()) / 2, shown),
                          image());
    } else {
        painter.save();
        painter.setClipPath(path);
        const QSizeF imageSize = image().size();
        // The part of the picture with the box's proportions, taken from its middle. For a 319 by
        // 119 box, a 1200 by 1200 picture gives a strip 1200 wide and about 448 high, starting
        // near y 376.
        const QSizeF source = box.size().scaled(imageSize, Qt::KeepAspectRatio);
        painter.drawImage(box, image(),
                          QRectF((imageSize.width() - source.width()) / 2,
                                 (imageSize.height() - source.height()) / 2, source.width(),
                                 source.height()));
        painter.restore();
    }
    painter.setPen(QPen(AppTheme::color(AppTheme::kOutline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace warmika
