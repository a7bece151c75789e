/*
 * Draws a small key cap sized to its text. The size hint and the painting use the same font and
 * padding, so the measured box and the drawn one agree only while both follow the same sums.
 */
#include "ui/key_badge.h"

#include "ui/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace warmika {

namespace {

constexpr int kPaddingX = 5;
constexpr int kPaddingY = 1;
constexpr qreal kRadius = 4;

QFont badgeFont()
{
    return AppTheme::font(10, QFont::DemiBold);
}

} // namespace

KeyBadge::KeyBadge(const QString &keyText, int leftMargin, QWidget *parent)
    : QWidget(parent)
    , m_keyText(keyText)
    , m_leftMargin(leftMargin)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks fall through to the control beneath, so a badge laid over a button does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(keyText);
}

void KeyBadge::setKeyText(const QString &keyText)
{
    m_keyText = keyText;
    setAccessibleName(keyText);
    // Another text may need another width, so the layout has to ask for the size again; update()
    // repaints even if the size stays the same.
    updateGeometry();
    update();
}

QSize KeyBadge::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    // With a left margin of 8 and text 12 wide this gives 8 + 12 + 10 + 2 = 32; the last 2 leave
    // room for the outline.
    return {m_leftMargin + metrics.horizontalAdvance(m_keyText) + 2 * kPaddingX + 2,
            metrics.height() + 2 * kPaddingY + 2};
}

void KeyBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    // The half pixel puts the 1 wide outline on whole pixels: in a 32 wide badge with margin 8 the
    // box runs from 8.5 to 31.5.
    QRectF box(m_leftMargin + 0.5, (height() - hint.height()) / 2.0 + 0.5,
               hint.width() - m_leftMargin - 1, hint.height() - 1);
    painter.setPen(QPen(QColor(0, 0, 0, 56), 1));
    painter.setBrush(QColor(0xF3, 0xF4, 0xF7));
    painter.drawRoundedRect(box, kRadius, kRadius);
    painter.setFont(badgeFont());
    painter.setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
    painter.drawText(box, Qt::AlignCenter, m_keyText);
}

} // namespace warmika
