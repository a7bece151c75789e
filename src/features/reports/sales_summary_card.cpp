/*
 * Builds the card of sales figures once, with zeros, and later only replaces the values in its
 * rows. The constructor keeps a pointer to each row that changes, and setFigures() fills them all
 * from one SalesFigures, so the card does not mix figures of two reads. Nothing is calculated
 * here.
 */
#include "features/reports/sales_summary_card.h"

#include "features/reports/report_page.h"
#include "ui/summary_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// "Retur", and how many were made when there were any.
QString refundsLabel(qint64 count)
{
    return count > 0 ? u"Retur (%1 transaksi)"_s.arg(count) : u"Retur"_s;
}

} // namespace

SalesSummaryCard::SalesSummaryCard(QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 8, 16, 8);
    rows->setSpacing(10);
    m_sales = new SummaryRow(u"Omzet"_s, 0, true, this);
    m_sales->setObjectName(u"summarySales"_s);
    // This figure is a number of sales, not an amount, so it is set as plain text in a row of its
    // own instead of a SummaryRow.
    auto *countRow = new QWidget(this);
    auto *countLayout = new QHBoxLayout(countRow);
    countLayout->setContentsMargins(0, 0, 0, 0);
    auto *countLabel = new QLabel(u"Jumlah Transaksi"_s, countRow);
    countLabel->setProperty("textSize", u"body"_s);
    m_count = new QLabel(u"0"_s, countRow);
    m_count->setObjectName(u"summaryCount"_s);
    m_count->setProperty("textSize", u"body"_s);
    countLayout->addWidget(countLabel, 1);
    countLayout->addWidget(m_count);
    m_average = new SummaryRow(u"Rata-rata per Transaksi"_s, 0, false, this);
    m_average->setObjectName(u"summaryAverage"_s);
    m_refunds = new SummaryRow(refundsLabel(0), 0, false, this);
    m_refunds->setObjectName(u"summaryRefunds"_s);
    m_net = new SummaryRow(u"Penjualan Bersih"_s, 0, true, this);
    m_net->setObjectName(u"summaryNet"_s);
    m_profit = new SummaryRow(u"Laba Kotor"_s, 0, true, this);
    m_profit->setObjectName(u"summaryProfit"_s);
    // The order here is the order on the card. A divider goes before each line but the first, so
    // six lines get five dividers.
    const QList<QWidget *> lines{m_sales, countRow, m_average, m_refunds, m_net, m_profit};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rows->addWidget(ReportPage::divider(this));
        rows->addWidget(lines.at(i));
    }
}

void SalesSummaryCard::setFigures(const SalesFigures &figures)
{
    m_sales->setAmount(figures.summary.totalSales);
    m_count->setText(QString::number(figures.summary.transactionCount));
    m_average->setAmount(figures.summary.averagePerTransaction);
    // The label carries the count and the amount the total, so both are renewed: 3 refunds read
    // "Retur (3 transaksi)", and a later range with none goes back to "Retur".
    m_refunds->setLabel(refundsLabel(figures.summary.refundCount));
    m_refunds->setAmount(figures.summary.refundTotal);
    m_net->setAmount(figures.summary.netSales());
    m_profit->setAmount(figures.grossProfit);
}

} // namespace warmika
