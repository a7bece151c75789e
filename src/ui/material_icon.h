#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace warmika {

// Icons from the Material Icons font, asked for by their ligature name
// ("cloud_done", "point_of_sale", "pause").
class MaterialIcon
{
public:
    static QString fontFamily();
    static QFont font(int pixelSize);

    static QPixmap pixmap(const QString &name, int pixelSize, const QColor &color,
                          qreal devicePixelRatio = 0);
    // Normal and disabled forms at 1x and 2x.
    static QIcon icon(const QString &name, const QColor &color, int pixelSize = 24);
    // A label that shows just the icon, `pixelSize` square.
    static QLabel *label(const QString &name, int pixelSize, const QColor &color,
                         QWidget *parent = nullptr);
};

} // namespace warmika
