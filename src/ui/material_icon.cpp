/*
 * Turns icon names into pixmaps, icons and labels by drawing the name as text in the icon font.
 * icon() and label() both rely on pixmap(), which takes its font from font(), so size, colour and
 * pixel ratio are handled in one place.
 */
#include "ui/material_icon.h"

#include "ui/app_theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace warmika {

QString MaterialIcon::fontFamily()
{
    return u"Material Icons"_s;
}

QFont MaterialIcon::font(int pixelSize)
{
    // The font has to be registered before its family name can be resolved.
    AppTheme::loadFonts();
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    // Without this Qt could fill in characters from another font when the icon font lacks them.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QPixmap MaterialIcon::pixmap(const QString &name, int pixelSize, const QColor &color,
                             qreal devicePixelRatio)
{
    // Zero or less means the application's own ratio, or 1 when there is no application object.
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Size 24 at ratio 2 gives 48 by 48 real pixels. Once the ratio is set, drawing still uses 24
    // by 24 coordinates.
    QPixmap pm(QSize(pixelSize, pixelSize) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color);
    painter.setFont(font(pixelSize));
    // The font turns the icon's name into its glyph through a ligature.
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    return pm;
}

QIcon MaterialIcon::icon(const QString &name, const QColor &color, int pixelSize)
{
    QColor disabled = color;
    // The colour's own transparency is kept and scaled: an opaque colour goes to 0.38, one at 0.5
    // to 0.19.
    disabled.setAlphaF(color.alphaF() * 0.38);
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        result.addPixmap(pixmap(name, pixelSize, color, ratio), QIcon::Normal);
        result.addPixmap(pixmap(name, pixelSize, disabled, ratio), QIcon::Disabled);
    }
    return result;
}

QLabel *MaterialIcon::label(const QString &name, int pixelSize, const QColor &color,
                            QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap(name, pixelSize, color));
    label->setFixedSize(pixelSize, pixelSize);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(name);
    return label;
}

} // namespace warmika
