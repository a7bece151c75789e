/*
 * Shows a product's picture and lets the user replace it with a click or the Space key. Both
 * inputs lead to pick(), which asks the platform's picker for a file, has PictureStore copy it and
 * passes the copy's path to setImagePath(). That method sets the path and the decoded image
 * together, and painting looks at the image alone, so a path whose picture could not be loaded
 * shows the icon.
 */
#include "features/products/image_picker_field.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "platform/picture_store.h"
#include "ui/app_theme.h"
#include "ui/image_box.h"
#include "ui/material_icon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <exception>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kRadius = 12;

} // namespace

ImagePickerField::ImagePickerField(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"imagePickerField"_s);
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets Tab reach the box, without which keyPressEvent() would not see the Space
    // key.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(u"Pilih gambar"_s);
    setAccessibleName(u"Gambar produk"_s);
}

void ImagePickerField::setImagePath(const QString &path)
{
    m_path = path;
    m_image = ImageBox::loadImage(path, 2 * kSide);
    update();
}

void ImagePickerField::pick()
{
    // On a platform without a picker a click does nothing.
    const auto &platform = m_context.platform();
    if (!platform.imagePicker)
        return;
    guarded::then(platform.imagePicker->pickImage(), this, [this](std::optional<QString> picked) {
        if (!picked || picked->isEmpty())
            return; // cancelled
        const auto &directories = m_context.platform().directories;
        // If copyIn() throws, the two lines after it are skipped: the old picture and path stay
        // and copyFailed carries the reason.
        try {
            const QString copy =
                PictureStore::copyIn(directories ? directories->documentsDir() : QString(),
                                     PictureStore::kProductFolder, *picked);
            // The path is set before the signal goes out, so a slot that reads imagePath() already
            // gets the copy.
            setImagePath(copy);
            Q_EMIT imageChanged(copy);
        } catch (const std::exception &e) {
            Q_EMIT copyFailed(QString::fromUtf8(e.what()));
        }
    });
}

void ImagePickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the 1-wide outline on whole pixels: in a 96 box the path runs from
    // 0.5 to 95.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);

    if (m_image.isNull()) {
        painter.fillPath(path, AppTheme::color(AppTheme::kSurfaceDim));
        const int side = 36;
        painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                           MaterialIcon::pixmap(u"add_a_photo"_s, side,
                                                AppTheme::color(AppTheme::kOnSurfaceVariant),
                                                devicePixelRatioF()));
    } else {
        painter.save();
        painter.setClipPath(path);
        const QSizeF imageSize = m_image.size();
        // The largest part of the picture with the box's shape: a 192 × 108 picture gives 108 ×
        // 108, taken from x = (192 - 108) / 2 = 42 and y = 0.
        const QSizeF source = box.size().scaled(imageSize, Qt::KeepAspectRatio);
        painter.drawImage(box, m_image,
                          QRectF((imageSize.width() - source.width()) / 2,
                                 (imageSize.height() - source.height()) / 2, source.width(),
                                 source.height()));
        // Drops the clip, which would otherwise cut off the outer half of the outline drawn next.
        painter.restore();
    }
    painter.setPen(
        QPen(hasFocus() ? AppTheme::color(AppTheme::kPrimary) : AppTheme::color(AppTheme::kOutline),
             hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void ImagePickerField::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the box calls the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pick();
    QWidget::mouseReleaseEvent(event);
}

void ImagePickerField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        pick();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace warmika
