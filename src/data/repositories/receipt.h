#pragma once

#include "data/db/tables/enums.h"
#include "data/repositories/receipt_line.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace warmika {

// What a "Struk Retur" says beyond a sale receipt's rows: the sale the goods
// came from and how the money went back.
struct ReceiptRefund
{
    QString saleInvoiceNo;
    qint64 cash{};   // handed back in cash
    qint64 debt{};   // taken off the customer's debt
    qint64 points{}; // loyalty points taken back
    QString reason;
    // "Pemilik" when the owner approved a cashier's return; empty otherwise.
    QString approvedBy;

    bool operator==(const ReceiptRefund &) const = default;
};

// Everything printed on one sale's receipt, fixed when it is built. A refund's
// receipt ("Struk Retur") is the same value with `refund` set: its number is
// `invoiceNo`, its lines are the goods that came back.
struct Receipt
{
    // The stored sale it is the receipt of (for a refund: the sale returned).
    QString saleId;
    QString storeName;
    QString storeAddress;
    QString storePhone;
    QString storeEmail;
    QString footer;
    QString invoiceNo;
    QDateTime dateTime; // UTC; shown in local time
    QList<ReceiptLine> lines;
    qint64 subtotal{};
    qint64 tax{};
    qint64 total{};
    qint64 paid{};
    qint64 change{}; // negative: debt still owed
    PaymentMethod paymentMethod = PaymentMethod::cash;
    std::optional<QString> edcBank;
    std::optional<QString> cashierName; // none: the owner served
    // The sale's state when the receipt was built: a void sale's receipt
    // says so.
    TransactionStatus saleStatus = TransactionStatus::completed;
    // What undid the sale or part of it since it was sold, one row each, for a
    // reopened receipt (empty on a new one).
    QStringList remarks;
    // Set on a Struk Retur.
    std::optional<ReceiptRefund> refund;

    bool operator==(const Receipt &) const = default;

    bool isRefund() const { return refund.has_value(); }
    // "STRUK RETUR" above a refund's rows; empty for a sale.
    QString title() const;
    // "Invoice: INV-…", or for a refund "No. Retur: RTR-…".
    QString numberRow() const;

    // "Sisa Utang" while money is still owed, "Kembali" otherwise.
    QString changeRowLabel() const;
    // The change row shows the owed rest as a positive amount.
    qint64 changeRowAmount() const;
    // "Pemilik" when the owner served.
    QString servedBy() const;
};

} // namespace warmika
