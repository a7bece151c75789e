/*
 * Paints a raised green button in layers on a rounded rectangle: the fill, a darker strip along
 * the bottom, then a tint for pressed, hover or focus. A disabled button gets the faded fill
 * alone. The label is not drawn in paintEvent; the colour for it comes from foreground().
 */
#include "ui/primary_button.h"

#include "ui/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace warmika {

PrimaryButton::PrimaryButton(const QString &label, Action action, QWidget *parent)
    : ActionButton(label, std::move(action), kHeight, 18, 22, parent)
{
    // Called once this class is in place: while the base constructor runs, virtual calls cannot
    // reach this foreground().
    refreshContent();
}

QColor PrimaryButton::foreground() const
{
    return Qt::white;
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = AppTheme::color(AppTheme::kGreen);
    if (!isEnabled())
        fill.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(body, AppTheme::kButtonRadius, AppTheme::kButtonRadius);
    if (isEnabled()) {
        // A darker lower edge gives the raised look without a blurred shadow.
        painter.setBrush(QColor(0, 0, 0, 28));
        QPainterPath edge;
        edge.addRoundedRect(body, AppTheme::kButtonRadius, AppTheme::kButtonRadius);
        QPainterPath upper;
        upper.addRoundedRect(body.adjusted(0, 0, 0, -2), AppTheme::kButtonRadius,
                             AppTheme::kButtonRadius);
        // The body minus a copy 2 px shorter leaves a strip 2 px high that follows the lower
        // corners.
        painter.drawPath(edge.subtracted(upper));
        QColor overlay(Qt::transparent);
        // Pressed wins over hover and focus; with none of them the overlay keeps alpha 0 and is
        // skipped.
        if (isDown())
            overlay = QColor(0, 0, 0, 36);
        else if (underMouse() || hasFocus())
            overlay = QColor(255, 255, 255, 26);
        if (overlay.alpha() > 0) {
            painter.setBrush(overlay);
            painter.drawRoundedRect(body, AppTheme::kButtonRadius, AppTheme::kButtonRadius);
        }
        // The keyboard focus itself is the program's focus ring (FocusRing).
    }
}

} // namespace warmika
