#pragma once

#include "data/db/tables/enums.h"
#include "data/repositories/receipt_line.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace warmika {

// Everything printed on one sale's receipt, fixed when it is built.
struct Receipt
{
    // The stored sale it is the receipt of.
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

    bool operator==(const Receipt &) const = default;

    // "Sisa Utang" while money is still owed, "Kembali" otherwise.
    QString changeRowLabel() const;
    // The change row shows the owed rest as a positive amount.
    qint64 changeRowAmount() const;
    // "Pemilik" when the owner served.
    QString servedBy() const;
};

} // namespace warmika
