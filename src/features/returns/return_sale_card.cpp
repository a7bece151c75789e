/*
 * Shows the sale at the top of a return: invoice, a line of details, the total and a button for
 * each earlier refund. showSale() can be called again with a fresh reading; it rewrites the labels
 * and replaces the buttons. A click on a button just emits reprintRequested() with the refund's
 * id, and fetching the receipt is left to the listener.
 */
#include "features/returns/return_sale_card.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The customer and the remark about another computer are added only when they apply, each with its
// own separator in front, so none is left dangling.
QString detailsOf(const SaleReturns &sale)
{
    QString text = formatTanggalJam(sale.sale.createdAt) + u" · "_s +
                   paymentMethodLabel(sale.sale.paymentMethod, edcBankFromNote(sale.sale.note));
    if (sale.customerName)
        text += u" · "_s + *sale.customerName;
    if (!sale.thisComputer)
        text += u" · dari komputer lain"_s;
    return text;
}

} // namespace

ReturnSaleCard::ReturnSaleCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"returnSaleCard"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    m_invoice = new QLabel(this);
    m_invoice->setObjectName(u"returnInvoice"_s);
    m_invoice->setProperty("role", u"title"_s);
    m_invoice->setTextFormat(Qt::PlainText);
    m_invoice->setWordWrap(true);
    m_details = new QLabel(this);
    m_details->setObjectName(u"returnSaleDetails"_s);
    m_details->setProperty("role", u"muted"_s);
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_total = new QLabel(this);
    m_total->setObjectName(u"returnSaleTotal"_s);
    m_total->setProperty("textWeight", u"semibold"_s);
    m_total->setWordWrap(true);
    column->addWidget(m_invoice);
    column->addWidget(m_details);
    column->addWidget(m_total);
    m_refunds = new QVBoxLayout;
    m_refunds->setSpacing(0);
    column->addLayout(m_refunds);
}

void ReturnSaleCard::showSale(const SaleReturns &sale)
{
    m_invoice->setText(sale.sale.invoiceNo);
    m_details->setText(detailsOf(sale));
    QString total = u"Total "_s + formatRupiah(sale.sale.total);
    // The sale's total is not lowered by what came back: a sale of 100000 with 40000 returned
    // shows both figures.
    if (!sale.refunds.isEmpty())
        total += u" · sudah diretur "_s + formatRupiah(sale.refundedTotal());
    m_total->setText(total);
    // Deleting a widget takes it out of its layout, so m_refunds is empty again; the list is
    // cleared at once, since its pointers are dead.
    qDeleteAll(m_refundButtons);
    m_refundButtons.clear();
    for (const Refund &refund : sale.refunds) {
        // The number and the amount fit the narrow window; the time is in the
        // tooltip and on the receipt it opens.
        auto *button =
            new QPushButton(refund.refundNo + u" · "_s + formatRupiah(refund.total), this);
        button->setObjectName(u"earlierRefund"_s);
        button->setProperty("variant", u"text"_s);
        button->setAutoDefault(false);
        button->setAccessibleName(u"Struk Retur "_s + refund.refundNo);
        button->setToolTip(u"Buka Struk Retur dari "_s + formatTanggalJam(refund.createdAt));
        // The id is copied into the lambda because the refund belongs to the caller's sale, which
        // may be gone by the time of the click.
        const QString id = refund.id;
        connect(button, &QPushButton::clicked, this, [this, id] { Q_EMIT reprintRequested(id); });
        m_refunds->addWidget(button, 0, Qt::AlignLeft);
        m_refundButtons.append(button);
    }
}

} // namespace warmika
