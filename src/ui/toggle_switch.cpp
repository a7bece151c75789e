/*
 * Draws a label and a sliding switch on top of QAbstractButton, which holds the checked state and
 * flips it on a click. The size hint and the painting share the same constants, so a change to the
 * track or inset moves both.
 */
#include "ui/toggle_switch.h"

#include "ui/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace warmika {

namespace {

constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kRowHeight = 48;
// Room inside the row for the focus ring, so it never runs over the label or
// the track.
constexpr int kInset = 10;

} // namespace

ToggleSwitch::ToggleSwitch(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTheme::font(15));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A label 100 px wide asks for 100 + 52 + 24 + 20 = 196. Painting leaves it 196 - 10 - 74 = 112,
// which is 12 to spare.
QSize ToggleSwitch::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + kTrackWidth + 24 + 2 * kInset, kRowHeight};
}

QSize ToggleSwitch::minimumSizeHint() const
{
    return sizeHint();
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The text area ends 12 px before the track, which itself starts 62 px from the right edge.
    const QRect textRect = rect().adjusted(kInset, 0, -(kTrackWidth + 12 + kInset), 0);
    painter.setPen(isEnabled() ? AppTheme::color(AppTheme::kOnSurface)
                               : AppTheme::color(AppTheme::kOutline));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());

    const QRectF track(width() - kTrackWidth - kInset, (height() - kTrackHeight) / 2.0, kTrackWidth,
                       kTrackHeight);
    const bool on = isChecked();
    const QColor primary = AppTheme::color(AppTheme::kPrimary);
    const QColor outline = AppTheme::color(AppTheme::kOutline);
    QPainterPath trackPath;
    // Drawn 1 px inside the track, because the 2 px outline is centred on the path and would
    // otherwise spill over its bounds.
    trackPath.addRoundedRect(track.adjusted(1, 1, -1, -1), kTrackHeight / 2.0 - 1,
                             kTrackHeight / 2.0 - 1);
    if (on) {
        painter.fillPath(trackPath, primary);
    } else {
        painter.fillPath(trackPath, AppTheme::color(AppTheme::kSurfaceDim));
        painter.setPen(QPen(outline, 2));
        painter.drawPath(trackPath);
    }
    const qreal thumb = on ? 24 : 16;
    // The thumb's centre lies 16 px from the track's end. In a row 200 wide the track runs from
    // 138 to 190, so the centre is at 174 when on and 154 when off.
    const QPointF centre(on ? track.right() - kTrackHeight / 2.0
                            : track.left() + kTrackHeight / 2.0,
                         track.center().y());
    // Without this the outline pen of the off state would also widen the thumb.
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? QColor(Qt::white) : outline);
    painter.drawEllipse(centre, thumb / 2, thumb / 2);
    // The focus shows as the program's focus ring around the whole row.
}

} // namespace warmika
