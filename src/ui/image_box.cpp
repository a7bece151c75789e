#include "ui/image_box.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QCache>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Decoded pictures, about 40 MB at most.
QCache<QString, QImage> &imageCache()
{
    static QCache<QString, QImage> cache(40 * 1024);
    return cache;
}

QPainterPath roundedPath(const QRectF &r, int top, int bottom)
{
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + top);
    path.lineTo(r.right(), r.bottom() - bottom);
    path.quadTo(r.right(), r.bottom(), r.right() - bottom, r.bottom());
    path.lineTo(r.left() + bottom, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bottom);
    path.lineTo(r.left(), r.top() + top);
    path.quadTo(r.left(), r.top(), r.left() + top, r.top());
    path.closeSubpath();
    return path;
}

} // namespace

ImageBox::ImageBox(Fit fit, QWidget *parent)
    : QWidget(parent)
    , m_fit(fit)
    , m_background(AppTheme::color(AppTheme::kSurfaceDim))
    , m_iconColor(AppTheme::color(AppTheme::kOutline))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QImage ImageBox::loadImage(const QString &path, int maxSide)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QString key = path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        u'|' + QString::number(maxSide);
    if (const QImage *cached = imageCache().object(key))
        return *cached;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const int cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    imageCache().insert(key, new QImage(image), cost);
    return image;
}

void ImageBox::setPath(const QString &path)
{
    m_path = path;
    m_image = loadImage(path);
    update();
}

void ImageBox::setPlaceholderColors(const QColor &background, const QColor &icon)
{
    m_background = background;
    m_iconColor = icon;
    update();
}

void ImageBox::setCornerRadius(int topRadius, int bottomRadius)
{
    m_topRadius = topRadius;
    m_bottomRadius = bottomRadius;
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_topRadius > 0 || m_bottomRadius > 0)
        painter.setClipPath(roundedPath(area, m_topRadius, m_bottomRadius));

    if (m_image.isNull()) {
        painter.fillRect(area, m_background);
        const int side = std::clamp(std::min(width(), height()) / 3, 16, 48);
        const QPixmap icon =
            MaterialIcon::pixmap(u"image"_s, side, m_iconColor, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), icon);
        return;
    }
    const QSizeF imageSize = m_image.size();
    if (m_fit == Fit::Cover) {
        // Crop the middle of the picture to the box's shape.
        QSizeF source = area.size().scaled(imageSize, Qt::KeepAspectRatio);
        const QRectF from((imageSize.width() - source.width()) / 2,
                          (imageSize.height() - source.height()) / 2, source.width(),
                          source.height());
        painter.drawImage(area, m_image, from);
    } else {
        const QSizeF shown = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF to((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2,
                        shown.width(), shown.height());
        painter.drawImage(to, m_image);
    }
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace warmika
