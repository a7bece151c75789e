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

const QString kMono = u"font-family: monospace; font-size: 13px; color: #1A1C20;"_s;

QLabel *monoLabel(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(kMono + (bold ? u" font-weight: 700;"_s : QString()));
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(u"receiptDivider"_s);
    line->setFixedHeight(1);
    line->setStyleSheet(
        u"QFrame#receiptDivider { border: none; border-top: 1px dashed #9AA0A8; }"_s);
    return line;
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
    , m_receipt(receipt)
{
    setObjectName(u"receiptView"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);

    auto *name = new QLabel(receipt.storeName, this);
    name->setObjectName(u"receiptStoreName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setStyleSheet(u"font-size: 16px; font-weight: 700;"_s);
    column->addWidget(name);
    if (!receipt.storeAddress.isEmpty()) {
        QLabel *address = monoLabel(receipt.storeAddress, this);
        address->setAlignment(Qt::AlignCenter);
        column->addWidget(address);
    }
    column->addSpacing(4);
    column->addWidget(divider(this));
    column->addSpacing(4);

    if (receipt.isRefund()) {
        QLabel *title = monoLabel(receipt.title(), this, true);
        title->setObjectName(u"receiptTitle"_s);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        for (const QString &row : ReceiptService::infoRows(receipt))
            column->addWidget(monoLabel(row, this));
    } else {
        column->addWidget(monoLabel(receipt.numberRow(), this));
        column->addWidget(monoLabel(formatTanggalJam(receipt.dateTime), this));
        // On screen the method never names the bank.
        column->addWidget(
            monoLabel(u"Metode: "_s + paymentMethodLabel(receipt.paymentMethod), this));
    }
    if (!receipt.remarks.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(divider(this));
        column->addSpacing(4);
        for (const QString &row : receipt.remarks) {
            QLabel *remark = monoLabel(row, this, true);
            remark->setObjectName(u"receiptRemark"_s);
            column->addWidget(remark);
        }
    }
    column->addSpacing(4);
    column->addWidget(divider(this));
    column->addSpacing(4);

    for (const ReceiptLine &line : receipt.lines) {
        column->addWidget(monoLabel(line.name, this));
        addPair(column, QString::number(line.qty) + u" x "_s + formatRupiah(line.price),
                formatRupiah(line.lineTotal), this);
        column->addSpacing(2);
    }
    column->addSpacing(2);
    column->addWidget(divider(this));
    column->addSpacing(4);

    for (const ReceiptService::AmountRow &row : ReceiptService::amountRows(receipt))
        addPair(column, row.label, row.amount, this, row.bold);
    for (const QString &row : ReceiptService::closingRows(receipt))
        column->addWidget(monoLabel(row, this));
    column->addSpacing(4);
    column->addWidget(divider(this));
    column->addSpacing(4);

    QLabel *footer = monoLabel(receipt.footer, this);
    footer->setObjectName(u"receiptFooter"_s);
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);
}

QStringList ReceiptView::texts() const
{
    QStringList texts;
    // findChildren lists in creation order, which is top to bottom here.
    for (const QLabel *label : findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace warmika
