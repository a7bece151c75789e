/*
 * Paints one sale of the history list as a card: method icon, invoice number, date and place,
 * total, method pill and chevron. The delegate reads the sale from its model directly and uses the
 * index only for the row. paint works from the outside in: the icon fixes the left edge, the
 * chevron and the right column fix the right one, and the middle texts are elided into what
 * remains. lookOf supplies the colour that the icon and the method pill share.
 */
#include "features/reports/sales_history_card_delegate.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"
#include "features/reports/sales_history_model.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

struct MethodLook
{
    QRgb colour;
    QString icon;
};

MethodLook lookOf(PaymentMethod method)
{
    // With no default case, a compiler can point out a method missing here. A value outside the
    // enum ends, like other, at the neutral look below.
    switch (method) {
    case PaymentMethod::cash:
        return {AppTheme::kMethodCash, u"payments"_s};
    case PaymentMethod::qris:
        return {AppTheme::kMethodQris, u"qr_code_2"_s};
    case PaymentMethod::transfer:
        return {AppTheme::kMethodTransfer, u"account_balance"_s};
    case PaymentMethod::edc:
        return {AppTheme::kMethodCard, u"credit_card"_s};
    case PaymentMethod::credit:
        return {AppTheme::kMethodCredit, u"account_balance_wallet"_s};
    case PaymentMethod::other:
        break;
    }
    return {AppTheme::kOnSurfaceVariant, u"more_horiz"_s};
}

QString methodLabel(const Transaction &sale)
{
    return paymentMethodLabel(sale.paymentMethod, edcBankFromNote(sale.note));
}

QColor faint(QRgb colour)
{
    QColor c = QColor::fromRgba(colour);
    c.setAlphaF(0.12f);
    return c;
}

} // namespace

// The model is not owned and must outlive the delegate. The view has to show this very model:
// through a sorting or filtering proxy, index.row() could pick another sale.
SalesHistoryCardDelegate::SalesHistoryCardDelegate(const SalesHistoryModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QSize SalesHistoryCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The gap is part of the row's height; paint takes half of it off above and below, which
    // leaves a card of kCardHeight.
    return {320, kCardHeight + kCardGap};
}

void SalesHistoryCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // Returning before save() keeps save and restore paired.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const Transaction &sale = m_model->at(index.row());
    const MethodLook look = lookOf(sale.paymentMethod);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The 1 px at each side makes room for the outer half of the 2 px border, which is drawn
    // centred on the outline.
    const QRectF card = QRectF(option.rect).adjusted(1, kCardGap / 2.0, -1, -kCardGap / 2.0);
    // Selection alone is not enough: the strong border shows only while the list has the keyboard
    // focus.
    const bool current = option.state.testFlag(QStyle::State_HasFocus) ||
                         (option.state.testFlag(QStyle::State_Selected) && option.widget &&
                          option.widget->hasFocus());
    const bool hover = option.state.testFlag(QStyle::State_MouseOver);
    QPainterPath outline;
    outline.addRoundedRect(card, 12, 12);
    painter->fillPath(outline, hover ? AppTheme::color(AppTheme::kCardHover)
                                     : AppTheme::color(AppTheme::kSurface));
    QPen border(current ? AppTheme::color(AppTheme::kNavy) : AppTheme::color(AppTheme::kDivider));
    border.setWidthF(current ? 2.0 : 1.0);
    painter->setPen(border);
    painter->drawPath(outline);

    const QRectF iconBox(card.left() + 12, card.center().y() - 22, 44, 44);
    QPainterPath square;
    square.addRoundedRect(iconBox, 10, 10);
    painter->fillPath(square, faint(look.colour));
    painter->setFont(MaterialIcon::font(24));
    painter->setPen(QColor::fromRgba(look.colour));
    painter->drawText(iconBox, Qt::AlignCenter, look.icon);

    // The right column first: the middle one takes what is left.
    const QFont totalFont = AppTheme::font(15, QFont::Bold);
    const QFont pillFont = AppTheme::font(11, QFont::DemiBold);
    const QString total = formatRupiah(sale.total);
    const QString label = methodLabel(sale);
    const QFontMetricsF totalMetrics(totalFont);
    const QFontMetricsF pillMetrics(pillFont);
    // In a row 320 px wide from x = 0 the card ends at 319, the chevron starts at 287 and the
    // right column ends at 279. The method pill may take a third of the card, here 106 px; a
    // longer label is elided.
    const qreal chevronLeft = card.right() - 12 - 20;
    const qreal pillWidth = std::min(pillMetrics.horizontalAdvance(label) + 16, card.width() / 3);
    const qreal rightWidth = std::max(totalMetrics.horizontalAdvance(total), pillWidth);
    const qreal rightLeft = chevronLeft - 8 - rightWidth;
    painter->setFont(totalFont);
    painter->setPen(AppTheme::color(AppTheme::kOnSurface));
    painter->drawText(QRectF(rightLeft, card.top() + 14, rightWidth, 22),
                      Qt::AlignRight | Qt::AlignVCenter, total);
    const QRectF pill(chevronLeft - 8 - pillWidth, card.top() + 42, pillWidth, 20);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, 10, 10);
    painter->fillPath(pillPath, faint(look.colour));
    painter->setFont(pillFont);
    painter->setPen(QColor::fromRgba(look.colour));
    painter->drawText(pill.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                      pillMetrics.elidedText(label, Qt::ElideRight, pill.width() - 16));

    // What undid the sale since, in a pill of its own before the method's:
    // red for a void, amber for returns.
    const QString mark = m_model->markOf(index.row());
    qreal markLeft = pill.left();
    if (!mark.isEmpty()) {
        const QRgb markColour = m_model->isVoid(index.row()) ? AppTheme::kError : AppTheme::kAmber;
        const qreal markWidth = pillMetrics.horizontalAdvance(mark) + 16;
        const QRectF markPill(pill.left() - 6 - markWidth, pill.top(), markWidth, pill.height());
        QPainterPath markPath;
        markPath.addRoundedRect(markPill, 10, 10);
        painter->fillPath(markPath, faint(markColour));
        painter->setPen(QColor::fromRgba(markColour));
        painter->drawText(markPill, Qt::AlignCenter, mark);
        markLeft = markPill.left();
    }

    const qreal textLeft = iconBox.right() + 12;
    // In that same row the text starts at 69. With a total 90 px wide and a pill of 70, the right
    // column starts at 189, which leaves 189 - 12 - 69 = 108 px.
    const qreal textWidth = std::max<qreal>(rightLeft - 12 - textLeft, 10);
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(14);
    mono.setWeight(QFont::DemiBold);
    painter->setFont(mono);
    painter->setPen(AppTheme::color(AppTheme::kOnSurface));
    // Elided in the middle, so that both the start and the end of the invoice number stay visible.
    painter->drawText(QRectF(textLeft, card.top() + 14, textWidth, 22),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(mono).elidedText(sale.invoiceNo, Qt::ElideMiddle, textWidth));
    painter->setFont(AppTheme::font(13));
    painter->setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
    // The mark pill can reach further left than the right column, so the date line may be shorter
    // than the invoice line: a mark 50 px wide starts at 153 in the row above, leaving 153 - 8 -
    // 69 = 76 px. The floor of 10 keeps the width positive on a very narrow card.
    const qreal dateWidth = std::max<qreal>(std::min(textWidth, markLeft - 8 - textLeft), 10);
    painter->drawText(QRectF(textLeft, card.top() + 40, dateWidth, 22),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(painter->font())
                          .elidedText(formatTanggalJamKoma(sale.createdAt) + u" · "_s +
                                          m_model->servedWhere(index.row()),
                                      Qt::ElideRight, dateWidth));

    // The chevron takes its colour from the pen set for the date line.
    painter->setFont(MaterialIcon::font(20));
    painter->drawText(QRectF(chevronLeft, card.top(), 20, card.height()), Qt::AlignCenter,
                      u"chevron_right"_s);
    painter->restore();
}

} // namespace warmika
