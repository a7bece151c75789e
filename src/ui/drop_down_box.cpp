/*
 * Lets QComboBox paint itself, then draws an arrow pixmap over its right end, in the outline
 * colour while the box is disabled.
 */
#include "ui/drop_down_box.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace warmika {

DropDownBox::DropDownBox(QWidget *parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void DropDownBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    constexpr int side = 24;
    const QColor colour = isEnabled() ? AppTheme::color(AppTheme::kOnSurfaceVariant)
                                      : AppTheme::color(AppTheme::kOutline);
    // At a height of 44 the arrow's top is (44 - 24) / 2 = 10.
    painter.drawPixmap(
        QPointF(width() - side - 10, (height() - side) / 2.0),
        MaterialIcon::pixmap(u"arrow_drop_down"_s, side, colour, devicePixelRatioF()));
}

} // namespace warmika
