/*
 * Paints a round picture button of fixed size on top of StoreImagePicker, which supplies the
 * picture through image(). The constructor fixes the size once, and paintEvent redraws the whole
 * widget, with a store icon standing in while there is no picture. The layers go from back to
 * front, filling, thin outline, then badge, so the order of the drawing steps decides what covers
 * what.
 */
#include "features/settings/image_picker_circle.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace warmika {

ImagePickerCircle::ImagePickerCircle(AppContext &context, QWidget *parent)
    : StoreImagePicker(context, parent)
{
    setObjectName(u"profilePhotoPicker"_s);
    setAccessibleName(u"Foto profil toko"_s);
    // Called from the constructor, this resolves to this class's own sizeHint, 104 by 104 for a
    // radius of 52.
    setFixedSize(sizeHint());
    setProperty("focusRadius", kRadius);
}

QSize ImagePickerCircle::sizeHint() const
{
    return {2 * kRadius, 2 * kRadius};
}

void ImagePickerCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * kRadius, 2 * kRadius);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (image().isNull()) {
        painter.fillPath(clip, AppTheme::color(AppTheme::kSurfaceDim));
        // int(52 * 0.7) gives 36, so the icon's top left corner lands at 52 - 18 = 34 on both axes
        // and the icon sits in the middle.
        const int side = int(kRadius * 0.7);
        painter.drawPixmap(QPointF(kRadius - side / 2.0, kRadius - side / 2.0),
                           MaterialIcon::pixmap(u"store"_s, side,
                                                AppTheme::color(AppTheme::kOnSurfaceVariant),
                                                devicePixelRatioF()));
    } else {
        // The clip must end with the picture: the badge reaches past the circle's curve and would
        // be cut off if the clip stayed on.
        painter.save();
        painter.setClipPath(clip);
        const QSizeF imageSize = image().size();
        // The largest square that fits in the picture, taken from its middle: 800 by 600 gives a
        // source of 600 by 600 starting at x 100, y 0.
        const QSizeF source = circle.size().scaled(imageSize, Qt::KeepAspectRatio);
        painter.drawImage(circle, image(),
                          QRectF((imageSize.width() - source.width()) / 2,
                                 (imageSize.height() - source.height()) / 2, source.width(),
                                 source.height()));
        painter.restore();
    }
    painter.setPen(QPen(AppTheme::color(AppTheme::kDivider), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));

    // The camera badge, white-ringed so it stands off the picture.
    const QPointF centre(circle.right() - kBadgeRadius, circle.bottom() - kBadgeRadius);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(AppTheme::color(AppTheme::kPrimary));
    // The centre is at 104 - 16 = 88 on both axes. Radius 15 plus half of the 2 wide pen makes 16,
    // so the white ring ends exactly at the widget's edge.
    painter.drawEllipse(centre, kBadgeRadius - 1, kBadgeRadius - 1);
    const int icon = 18;
    painter.drawPixmap(
        centre - QPointF(icon / 2.0, icon / 2.0),
        MaterialIcon::pixmap(u"photo_camera"_s, icon, Qt::white, devicePixelRatioF()));
}

} // namespace warmika
