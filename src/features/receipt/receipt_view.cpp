/*
 * Draws a receipt as a card of labels, from the store's name down to the footer. The constructor
 * calls addHeader(), addLines() and addTotals() in that order on one column and sets dashed rules
 * between the parts. The receipt is read only during construction and no reference to it is kept,
 * so a changed receipt needs a new view.
 */
#include "features/receipt/receipt_view.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"
#include "data/repositories/receipt_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Plain text is set because QLabel would otherwise guess the format, and a product name containing
// something like <b> could be read as markup. Wrapping lets long names and addresses run over
// several lines.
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

// The label takes all the spare width and wraps inside it, while the amount keeps its natural
// width at the right edge.
void addPair(QVBoxLayout *column, const QString &left, const QString &right, QWidget *parent,
             bool bold = false)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(monoLabel(left, parent, bold), 1);
    QLabel *amount = monoLabel(right, parent, bold);
    // monoLabel() turns wrapping on; an amount must stay on one line.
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
    // addLines() leaves 2 pixels after each line, so 2 more make up the 4 that addBreak() puts
    // above its rule. This is why addBreak() is not called here.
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

// The card is shorter than the PDF: the store's phone and email are left out, and an empty address
// adds no label.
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

    if (receipt.isRefund()) {
        QLabel *title = monoLabel(receipt.title(), this, true);
        title->setObjectName(u"receiptTitle"_s);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        // A refund takes the same rows as the PDF. A sale builds its three rows itself, because
        // its payment method is worded differently here.
        for (const QString &row : ReceiptService::infoRows(receipt))
            column->addWidget(monoLabel(row, this));
    } else {
        column->addWidget(monoLabel(receipt.numberRow(), this));
        column->addWidget(monoLabel(formatTanggalJam(receipt.dateTime), this));
        // On screen the method never names the bank.
        column->addWidget(
            monoLabel(u"Metode: "_s + paymentMethodLabel(receipt.paymentMethod), this));
    }
    // What undid the sale since it was sold, as a reopened receipt tells it.
    if (!receipt.remarks.isEmpty()) {
        // The break belongs to the remarks, so a receipt without them does not end its header with
        // a second rule.
        addBreak(column, this);
        for (const QString &row : receipt.remarks) {
            QLabel *remark = monoLabel(row, this, true);
            remark->setObjectName(u"receiptRemark"_s);
            column->addWidget(remark);
        }
    }
}

void ReceiptView::addLines(QVBoxLayout *column, const Receipt &receipt)
{
    for (const ReceiptLine &line : receipt.lines) {
        column->addWidget(monoLabel(line.name, this));
        // The line total is shown as the receipt holds it, not worked out from quantity and price.
        addPair(column, QString::number(line.qty) + u" x "_s + formatRupiah(line.price),
                formatRupiah(line.lineTotal), this);
        column->addSpacing(2);
    }
}

void ReceiptView::addTotals(QVBoxLayout *column, const Receipt &receipt)
{
    // Which rows appear, their order and which are bold is decided by ReceiptService, for the PDF
    // as well; a change to the totals belongs there.
    for (const ReceiptService::AmountRow &row : ReceiptService::amountRows(receipt))
        addPair(column, row.label, row.amount, this, row.bold);
    for (const QString &row : ReceiptService::closingRows(receipt))
        column->addWidget(monoLabel(row, this));
}

} // namespace warmika
