/*
 * Shows four figures as cards in a grid, in two steps. showFigures() only stores each whole text,
 * as a property and a tooltip; fit() sizes the cards and writes the visible text, so new figures
 * appear at the next fit(). The two lists of cards and value labels run in parallel, in the order
 * of the constructor's labels.
 */
#include "features/reports/dashboard_cards.h"

#include "core/formatters.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

DashboardCards::DashboardCards(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    const QStringList labels = {u"Omzet"_s, u"Transaksi"_s, u"Laba Kotor"_s, u"Stok Menipis"_s};
    for (int i = 0; i < labels.size(); ++i) {
        auto *card = new QFrame(this);
        card->setObjectName(u"dashboardCard"_s);
        card->setProperty("card", true);
        card->setAccessibleName(labels.at(i));
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(16, 12, 16, 12);
        inside->setSpacing(4);
        auto *label = new QLabel(labels.at(i), card);
        label->setProperty("role", u"muted"_s);
        inside->addWidget(label);
        inside->addStretch(1);
        auto *value = new QLabel(card);
        value->setObjectName(u"cardValue"_s);
        value->setProperty("textSize", u"figure"_s);
        value->setProperty("textWeight", u"bold"_s);
        value->setTextFormat(Qt::PlainText);
        value->setMinimumWidth(1); // cut with an ellipsis, never widening the card
        inside->addWidget(value);
        // Two cards a row: index 2, "Laba Kotor", lands in row 1, column 0.
        grid->addWidget(card, i / 2, i % 2);
        m_cards.append(card);
        m_values.append(value);
    }
}

void DashboardCards::showFigures(const DashboardData &data)
{
    // Matched to the cards by position alone, so the order must stay that of the constructor's
    // labels.
    const QStringList values = {
        formatRupiah(data.summary.totalSales), QString::number(data.summary.transactionCount),
        formatRupiah(data.grossProfit), QString::number(data.lowStockCount) + u" produk"_s};
    for (int i = 0; i < values.size(); ++i) {
        m_values.at(i)->setProperty("fullText", values.at(i));
        m_values.at(i)->setToolTip(values.at(i));
    }
}

int DashboardCards::fit(int width)
{
    // Half the column less the gap, as high as wide within 90 to 120.
    const int cardWidth = std::max((width - kGap) / 2, 1);
    // A width of 232 gives cards 110 wide and 110 high, and 232 is returned; a width of 360 gives
    // 174 wide, held to 120 high, and 252 is returned.
    const int height = std::clamp(cardWidth, 90, 120);
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards.at(i)->setFixedHeight(height);
        QLabel *value = m_values.at(i);
        const QString full = value->property("fullText").toString();
        // 32 is the card's left and right margins of 16 each, as set in the constructor.
        const int room = std::max(cardWidth - 32, 1);
        // Cut from the stored whole text, not from what is shown, so a wider column brings the
        // hidden digits back.
        value->setText(value->fontMetrics().elidedText(full, Qt::ElideRight, room));
    }
    return 2 * height + kGap;
}

} // namespace warmika
