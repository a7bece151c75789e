/*
 * Paints rows of one fixed height from the model's roles, working from both edges inwards. The
 * icon moves left, the chevron and the trailing text move right, each by its own width plus a gap,
 * and the title and subtitle are cut to what remains between the two. The order of the steps
 * therefore decides the layout: the chevron is outermost and the trailing text ends before it.
 */
#include "features/stock/stock_row_delegate.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace warmika {

StockRowDelegate::StockRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize StockRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // One height for every row: the views lay out uniform rows, so a list of
    // thousands costs no measuring.
    return {option.rect.width(), kHeight};
}

void StockRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // Font, pen and render hint change below, and the view goes on using this painter, so every
    // path has to reach the matching restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    // The selected row is the one Enter would take, also while the focus is
    // in a search field above the list.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(row, AppTheme::color(AppTheme::kRowFocus));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, AppTheme::hoverWash());
    }

    // QRect::right() is left + width - 1: a row 400 wide at x 0 with padding 16 gives left 16 and
    // right 383.
    int left = row.left() + m_padding;
    int right = row.right() - m_padding;

    const QString icon = index.data(LeadingIconRole).toString();
    if (!icon.isEmpty()) {
        const QColor colour = index.data(LeadingIconColorRole).value<QColor>();
        // An unset colour role converts to an invalid QColor, which selects navy. The pixmap is
        // requested at the device's pixel ratio but drawn in a box of 24 logical pixels, so it
        // stays sharp on dense screens.
        const QPixmap glyph = MaterialIcon::pixmap(
            icon, 24, colour.isValid() ? colour : AppTheme::color(AppTheme::kNavy),
            painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        painter->drawPixmap(left, row.center().y() - 12, 24, 24, glyph);
        // Icon width plus gap: with padding 16 the title starts at 56 instead of 16.
        left += 24 + 16;
    }

    if (index.data(ChevronRole).toBool()) {
        const QPixmap chevron = MaterialIcon::pixmap(
            u"chevron_right"_s, 24, AppTheme::color(AppTheme::kOnSurfaceVariant),
            painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        painter->drawPixmap(right - 24, row.center().y() - 12, 24, 24, chevron);
        right -= 24 + 8;
    }

    const QString trailing = index.data(TrailingRole).toString();
    const QString trailingSub = index.data(TrailingSubRole).toString();
    const QFont trailingFont = AppTheme::font(14, QFont::DemiBold);
    const QFont smallFont = AppTheme::font(13);
    if (!trailing.isEmpty() || !trailingSub.isEmpty()) {
        // The wider line sets the width for both, so they share a right edge. Lines of 80 and 50
        // pixels give a box of 80, and the title loses 96 with the gap.
        const int width = std::max(QFontMetrics(trailingFont).horizontalAdvance(trailing),
                                   QFontMetrics(smallFont).horizontalAdvance(trailingSub));
        const QRect box(right - width, row.top(), width, row.height());
        const QColor colour = index.data(TrailingColorRole).value<QColor>();
        painter->setFont(trailingFont);
        painter->setPen(colour.isValid() ? colour : AppTheme::color(AppTheme::kOnSurfaceVariant));
        if (trailingSub.isEmpty()) {
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, trailing);
        } else {
            // The two lines meet around the middle: in a row of 64 the first sits at the bottom of
            // the upper 32 pixels, the second starts 34 below the top.
            painter->drawText(box.adjusted(0, 0, 0, -row.height() / 2),
                              Qt::AlignRight | Qt::AlignBottom, trailing);
            painter->setFont(smallFont);
            painter->setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
            painter->drawText(box.adjusted(0, row.height() / 2 + 2, 0, 0),
                              Qt::AlignRight | Qt::AlignTop, trailingSub);
        }
        right -= width + 16;
    }

    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(SubtitleRole).toString();
    const QFont titleFont = AppTheme::font(15);
    // Wide trailing text in a narrow row can move right past left; the clamp keeps the width from
    // going negative.
    const int textWidth = std::max(0, right - left);
    painter->setFont(titleFont);
    painter->setPen(AppTheme::color(AppTheme::kOnSurface));
    const QString shownTitle = QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, textWidth);
    if (subtitle.isEmpty()) {
        painter->drawText(QRect(left, row.top(), textWidth, row.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
    } else {
        painter->drawText(QRect(left, row.top(), textWidth, row.height() / 2 + 1),
                          Qt::AlignLeft | Qt::AlignBottom, shownTitle);
        painter->setFont(smallFont);
        painter->setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
        painter->drawText(
            QRect(left, row.top() + row.height() / 2 + 3, textWidth, row.height() / 2),
            Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(smallFont).elidedText(subtitle, Qt::ElideRight, textWidth));
    }

    // The divider comes after the background fill, so it stays visible on a selected or hovered
    // row, and it ignores the padding.
    if (index.row() + 1 < index.model()->rowCount(index.parent())) {
        painter->setPen(AppTheme::color(AppTheme::kDivider));
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
    painter->restore();
}

} // namespace warmika
