#include "features/receipt/receipt_view.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QLabel *monoLabel(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("look", u"mono"_s);
    if (bold)
        label->setProperty("textWeight", u"bold"_s);
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(u"receiptDivider"_s);
    line->setFixedHeight(1);
    line->setProperty("look", u"dashedRule"_s);
    return line;
}

// The dashed line between the receipt's parts, with room above and below.
void addBreak(QVBoxLayout *column, QWidget *parent)
{
    column->addSpacing(4);
    column->addWidget(divider(parent));
    column->addSpacing(4);
}

void addPair(QVBoxLayout *column, const QString &left, const QString &right, QWidget *parent,
             bool bold = false)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(monoLabel(left, parent, bold), 1);
    QLabel *amount = monoLabel(right, parent, bold);
    amount->setWordWrap(false);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount);
    column->addLayout(row);
}

} // namespace

ReceiptView::ReceiptView(const Receipt &receipt, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"receiptView"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);
    addHeader(column, receipt);
    addBreak(column, this);
    addLines(column, receipt);
    column->addSpacing(2);
    column->addWidget(divider(this));
    column->addSpacing(4);
    addTotals(column, receipt);
    addBreak(column, this);

    QLabel *footer = monoLabel(receipt.footer, this);
    footer->setObjectName(u"receiptFooter"_s);
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);
}

void ReceiptView::addHeader(QVBoxLayout *column, const Receipt &receipt)
{
    auto *name = new QLabel(receipt.storeName, this);
    name->setObjectName(u"receiptStoreName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setProperty("textSize", u"large"_s);
    name->setProperty("textWeight", u"bold"_s);
    column->addWidget(name);
    if (!receipt.storeAddress.isEmpty()) {
        QLabel *address = monoLabel(receipt.storeAddress, this);
        address->setAlignment(Qt::AlignCenter);
        column->addWidget(address);
    }
    addBreak(column, this);

    column->addWidget(monoLabel(u"Invoice: "_s + receipt.invoiceNo, this));
    column->addWidget(monoLabel(formatTanggalJam(receipt.dateTime), this));
    // On screen the method never names the bank.
    column->addWidget(monoLabel(u"Metode: "_s + paymentMethodLabel(receipt.paymentMethod), this));
}

void ReceiptView::addLines(QVBoxLayout *column, const Receipt &receipt)
{
    for (const ReceiptLine &line : receipt.lines) {
        column->addWidget(monoLabel(line.name, this));
        addPair(column, QString::number(line.qty) + u" x "_s + formatRupiah(line.price),
                formatRupiah(line.lineTotal), this);
        column->addSpacing(2);
    }
}

void ReceiptView::addTotals(QVBoxLayout *column, const Receipt &receipt)
{
    addPair(column, u"Subtotal"_s, formatRupiah(receipt.subtotal), this);
    if (receipt.tax > 0)
        addPair(column, u"Pajak"_s, formatRupiah(receipt.tax), this);
    addPair(column, u"Total"_s, formatRupiah(receipt.total), this, true);
    addPair(column, u"Bayar"_s, formatRupiah(receipt.paid), this);
    addPair(column, receipt.changeRowLabel(), formatRupiah(receipt.changeRowAmount()), this);
}

} // namespace warmika
