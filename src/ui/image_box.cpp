#include "ui/image_box.h"

#include "core/guarded_future.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QCache>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Decoded pictures, about 40 MB at most, shared by the GUI thread and the
// background decoders.
struct Pictures
{
    QMutex mutex;
    QCache<QString, QImage> cache{40 * 1024};
    // Last, so it is destroyed first: its decodes end before the cache goes.
    QThreadPool decoders;

    Pictures() { decoders.setMaxThreadCount(2); }
};

Pictures &pictures()
{
    static Pictures shared;
    return shared;
}

QString cacheKey(const QString &path, const QFileInfo &info, int maxSide)
{
    return path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' +
           QString::number(maxSide);
}

// What a path shows without decoding: the cached picture, or a null image
// when there is no file to read; nothing when the file must be decoded.
std::optional<QImage> pictureAtHand(const QString &path, int maxSide)
{
    if (path.isEmpty())
        return QImage();
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    QMutexLocker lock(&pictures().mutex);
    if (const QImage *cached = pictures().cache.object(cacheKey(path, info, maxSide)))
        return *cached;
    return std::nullopt;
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

ImageBox::~ImageBox()
{
    // A decode still waiting for its turn is skipped.
    m_pending.cancel();
}

QImage ImageBox::loadImage(const QString &path, int maxSide)
{
    if (std::optional<QImage> ready = pictureAtHand(path, maxSide))
        return *ready;
    const QString key = cacheKey(path, QFileInfo(path), maxSide);
    // Decoded outside the lock, so the decoders do not wait for each other.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const int cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    QMutexLocker lock(&pictures().mutex);
    pictures().cache.insert(key, new QImage(image), cost);
    return image;
}

void ImageBox::waitForDecodes()
{
    pictures().decoders.waitForDone();
}

void ImageBox::setPath(const QString &path)
{
    // A live refresh of the same item: the picture under way still fits.
    if (m_decoding && path == m_path)
        return;
    m_path = path;
    ++m_request;
    m_pending.cancel();
    m_decoding = false;
    if (m_decode == Decode::Now) {
        m_image = loadImage(path);
    } else if (std::optional<QImage> ready = pictureAtHand(path, kMaxSide)) {
        m_image = *ready;
    } else {
        decodeInBackground();
    }
    update();
}

void ImageBox::decodeInBackground()
{
    m_image = QImage();
    m_decoding = true;
    m_pending = QtConcurrent::run(
        &pictures().decoders,
        [](QPromise<QImage> &promise, const QString &path) {
            // A tile scrolled away before its turn costs nothing.
            if (!promise.isCanceled())
                promise.addResult(loadImage(path, kMaxSide));
        },
        m_path);
    // Dropped when the box is gone or shows another path by then.
    guarded::then(m_pending, this, [this, request = m_request](const QImage &image) {
        if (request != m_request)
            return;
        m_decoding = false;
        m_image = image;
        update();
    });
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
