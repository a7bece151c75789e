/*
 * Lays out a card with an icon, the caption and total in the middle and the debtor count at the
 * right. The constructor leaves both figures blank; setReceivables() fills them together and
 * clear() blanks them again.
 */
#include "features/customers/receivables_banner.h"

#include "core/formatters.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ReceivablesBanner::ReceivablesBanner(QWidget *parent)
    : QWidget(parent)
{
    auto *summary = new QFrame(this);
    summary->setObjectName(u"receivablesSummary"_s);
    summary->setProperty("card", u"alert"_s);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(16, 12, 16, 12);
    summaryRow->setSpacing(14);
    // The label is made without a parent; adding it to the row's layout gives it to the card.
    summaryRow->addWidget(
        MaterialIcon::label(u"account_balance_wallet"_s, 28, AppTheme::color(AppTheme::kError)));
    auto *summaryText = new QVBoxLayout;
    summaryText->setSpacing(0);
    auto *caption = new QLabel(u"Total piutang"_s, summary);
    caption->setProperty("role", u"muted"_s);
    summaryText->addWidget(caption);
    m_total = new QLabel(summary);
    m_total->setObjectName(u"receivablesTotal"_s);
    m_total->setProperty("role", u"error"_s);
    m_total->setProperty("textSize", u"headline"_s);
    m_total->setProperty("textWeight", u"bold"_s);
    summaryText->addWidget(m_total);
    // The stretch of 1 gives this column the spare width, which pushes the count to the right
    // edge.
    summaryRow->addLayout(summaryText, 1);
    m_debtors = new QLabel(summary);
    m_debtors->setObjectName(u"receivablesCount"_s);
    m_debtors->setProperty("role", u"muted"_s);
    summaryRow->addWidget(m_debtors, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto *margins = new QVBoxLayout(this);
    margins->setContentsMargins(16, 4, 16, 8);
    margins->addWidget(summary);
}

void ReceivablesBanner::setReceivables(qint64 total, qint64 debtors)
{
    // Both texts are set together so the sum and the count describe the same state; a count of 3
    // reads "3 pelanggan".
    m_total->setText(formatRupiah(total));
    m_debtors->setText(QString::number(debtors) + u" pelanggan"_s);
}

void ReceivablesBanner::clear()
{
    // Blank rather than zero, so an unknown total does not read as "nobody owes".
    m_total->clear();
    m_debtors->clear();
}

} // namespace warmika
