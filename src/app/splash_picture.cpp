/*
 * Paints the launch splash into a pixmap, from the emblem down to the version line, in logical
 * units of 480 by 300.
 */
#include "app/splash_picture.h"

#include "core/product_name.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace warmika {

QPixmap splashPicture(const QString &version)
{
    const QSize size(480, 300);
    // Without an application object the ratio falls back to 1.0.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // At a ratio of 2 this allocates 960 by 600 pixels, while the painter below still works in 480
    // by 300.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(AppTheme::color(AppTheme::kNavy));

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // 480 / 2 - 40 = 200, so the emblem spans 200 to 280 and sits centred.
    const QRectF emblem(size.width() / 2.0 - 40, 62, 80, 80);
    QPainterPath square;
    square.addRoundedRect(emblem, 20, 20);
    painter.fillPath(square, QColor(255, 255, 255, 30));
    // (80 - 52) / 2 = 14 centres the icon in the emblem.
    painter.drawPixmap(emblem.topLeft() + QPointF(14, 14),
                       MaterialIcon::pixmap(u"point_of_sale"_s, 52, Qt::white, ratio));

    painter.setPen(Qt::white);
    painter.setFont(AppTheme::font(30, QFont::Bold));
    painter.drawText(QRectF(0, 156, size.width(), 44), Qt::AlignCenter, kProductName);
    painter.setPen(QColor(255, 255, 255, 190));
    painter.setFont(AppTheme::font(14));
    painter.drawText(QRectF(0, 200, size.width(), 24), Qt::AlignCenter, u"Kasir untuk toko Anda"_s);
    painter.setPen(QColor(255, 255, 255, 130));
    painter.setFont(AppTheme::font(12));
    painter.drawText(QRectF(0, size.height() - 36, size.width(), 20), Qt::AlignCenter,
                     u"Versi "_s + version);
    return picture;
}

} // namespace warmika
