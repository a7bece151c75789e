/*
 * Paints the outlined button: a faint navy tint when pressed, hovered or focused, and a border
 * that thickens with focus. Disabled, it keeps a transparent fill and pale colours.
 */
#include "ui/secondary_button.h"

#include "ui/app_theme.h"

#include <QPainter>

namespace warmika {

SecondaryButton::SecondaryButton(const QString &label, Action action, QWidget *parent)
    : ActionButton(label, std::move(action), kHeight, 15, 20, parent)
{
    refreshContent();
}

QColor SecondaryButton::foreground() const
{
    if (!isEnabled())
        return QColor(26, 28, 32, 97);
    return AppTheme::color(AppTheme::kNavy);
}

void SecondaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on a row of pixels, which keeps its straight
    // edges sharp.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill(Qt::transparent);
    if (isEnabled() && isDown())
        fill = QColor(14, 42, 74, 36);
    else if (isEnabled() && (underMouse() || hasFocus()))
        fill = QColor(14, 42, 74, 18);
    painter.setBrush(fill);
    QColor border = isEnabled() ? AppTheme::color(AppTheme::kOutline) : QColor(26, 28, 32, 31);
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.drawRoundedRect(body, AppTheme::kButtonRadius, AppTheme::kButtonRadius);
}

} // namespace warmika
