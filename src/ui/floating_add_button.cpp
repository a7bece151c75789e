/*
 * Paints a rounded add button by hand and keeps it in the bottom right corner of its parent. It
 * filters the parent's events, and on a resize or show it places itself anew and rises above its
 * siblings.
 */
#include "ui/floating_add_button.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace warmika {

FloatingAddButton::FloatingAddButton(const QString &toolTip, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(u"addButton"_s);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The parent must not be null: it is used here and again in place().
    parent->installEventFilter(this);
    place();
    raise();
}

bool FloatingAddButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        place();
        raise();
    }
    return QPushButton::eventFilter(watched, event);
}

void FloatingAddButton::place()
{
    const QWidget *host = parentWidget();
    // In a parent of 400 x 600 this gives x = 400 - 56 - 16 = 328 and y = 528.
    move(host->width() - kSide - kMargin, host->height() - kSide - kMargin);
}

void FloatingAddButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled: the same button, faded, so it is plain that it cannot be used.
    if (!isEnabled())
        painter.setOpacity(0.38);
    // The 2 px inset leaves room for the shadow, which is shifted down by 2 and so ends exactly at
    // the widget's lower edge.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // A soft shadow under the button.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(box.translated(0, 2), 16, 16);
    QColor fill = AppTheme::color(AppTheme::kPrimaryContainer);
    // Pressed is tested before hover, since the pointer is usually over the button in both cases.
    if (isDown())
        fill = fill.darker(112);
    else if (underMouse())
        fill = fill.darker(105);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 16, 16);
    const QPixmap plus = MaterialIcon::pixmap(
        u"add"_s, 26, AppTheme::color(AppTheme::kOnPrimaryContainer), devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - 26) / 2.0, (height() - 26) / 2.0), plus);
}

} // namespace warmika
