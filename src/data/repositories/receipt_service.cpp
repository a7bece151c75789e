/*
 * Copies stored sale or refund rows into a Receipt value, then derives from that value the rows to
 * print. A refund starts as its sale's receipt and has its own number, time, lines and money
 * written over it; from then on the presence of `refund` decides which rows appear. The row
 * builders are shared by the renderers, so a wording change there reaches the ESC/POS slip as well
 * as the text. Remarks are built separately, and the caller has to put them on the receipt.
 */
#include "data/repositories/receipt_service.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Both rules are 32 characters whatever the paper, since the text receipt knows no column count.
const QString kEquals = QString(32, u'=');
const QString kHyphens = QString(32, u'-');

} // namespace

Receipt ReceiptService::fromStoredSale(const Transaction &sale, const QList<TransactionItem> &items,
                                       const StoreIdentity &shop, const ReceiptSettings &wording,
                                       const std::optional<QString> &cashierName, Occasion occasion)
{
    Receipt receipt;
    receipt.saleId = sale.id;
    // An empty stored name becomes "Toko" on a new sale but stays empty on a reopened receipt. A
    // name that was never stored becomes "Toko" on both.
    const bool named =
        occasion == Occasion::Sale ? shop.name && !shop.name->isEmpty() : shop.name.has_value();
    receipt.storeName = named ? *shop.name : kDefaultStoreName;
    receipt.storeAddress = shop.address;
    receipt.storePhone = shop.phone;
    receipt.storeEmail = shop.email;
    receipt.footer = wording.footer;
    receipt.invoiceNo = sale.invoiceNo;
    receipt.dateTime = sale.createdAt.toUTC();
    // Name and price come from the snapshots on the sold line, so later changes to the product do
    // not alter the receipt.
    for (const TransactionItem &item : items)
        receipt.lines.append({item.nameSnapshot, item.qty, item.priceSnapshot, item.lineTotal});
    receipt.subtotal = sale.subtotal;
    receipt.tax = sale.tax;
    receipt.total = sale.total;
    receipt.paid = sale.paid;
    receipt.change = sale.change;
    receipt.paymentMethod = sale.paymentMethod;
    // The bank of a card payment is read out of the sale's note.
    receipt.edcBank = edcBankFromNote(sale.note);
    receipt.cashierName = cashierName;
    receipt.saleStatus = sale.status;
    return receipt;
}

Receipt ReceiptService::fromStoredRefund(const Refund &refund, const QList<RefundItem> &items,
                                         const Transaction &sale, const StoreIdentity &shop,
                                         const ReceiptSettings &wording)
{
    // The shop's name as on the sale's reopened receipt: a refund is never
    // handed out at the moment of a sale.
    Receipt receipt =
        fromStoredSale(sale, {}, shop, wording, refund.cashierName, Occasion::Reopened);
    // From here the refund's own values replace what was copied from the sale. The payment method,
    // bank and status remain the sale's, and infoRows leaves the method out for a refund.
    receipt.invoiceNo = refund.refundNo;
    receipt.dateTime = refund.createdAt.toUTC();
    receipt.lines.clear();
    for (const RefundItem &item : items)
        receipt.lines.append({item.nameSnapshot, item.qty, item.priceSnapshot, item.lineTotal});
    receipt.subtotal = refund.subtotal;
    receipt.tax = refund.tax;
    receipt.total = refund.total;
    // The sale's payment and change would be wrong on a refund, so both are cleared; the money
    // handed back is in `refund` instead.
    receipt.paid = 0;
    receipt.change = 0;
    // The values follow the field order of ReceiptRefund. Cash, debt and points are all qint64, so
    // swapping two of them would still compile. The approver is filled in only when a cashier made
    // the return with the owner's approval; without a cashier, servedBy already prints "Pemilik".
    receipt.refund = ReceiptRefund{
        sale.invoiceNo,    refund.cashAmount,
        refund.debtAmount, refund.pointsTaken,
        refund.reason,     refund.cashierId && refund.ownerApproved ? u"Pemilik"_s : QString(),
    };
    return receipt;
}

QStringList ReceiptService::remarksFor(const std::optional<SaleVoid> &voided,
                                       const QList<Refund> &refunds)
{
    QStringList rows;
    // A void puts its three rows first, then each refund adds one row in the order of the list
    // given. With neither, the result is empty and the renderers leave out the remarks block and
    // its rule.
    if (voided) {
        rows << u"*** DIBATALKAN ***"_s;
        rows << u"Alasan: "_s + voided->reason;
        rows << u"Dibatalkan "_s + formatTanggalJam(voided->createdAt) + u" oleh "_s +
                    voided->cashierName.value_or(u"Pemilik"_s);
    }
    for (const Refund &refund : refunds)
        rows << u"Retur "_s + refund.refundNo + u": "_s + formatRupiah(refund.total);
    return rows;
}

QStringList ReceiptService::infoRows(const Receipt &receipt)
{
    QStringList rows;
    rows << receipt.numberRow();
    if (receipt.refund)
        rows << u"Invoice asal: "_s + receipt.refund->saleInvoiceNo;
    rows << formatTanggalJam(receipt.dateTime);
    rows << u"Kasir: "_s + receipt.servedBy();
    // A refund shows its approver, if it has one, where a sale shows its payment method.
    if (receipt.refund) {
        if (!receipt.refund->approvedBy.isEmpty())
            rows << u"Disetujui: "_s + receipt.refund->approvedBy;
    } else {
        rows << u"Metode: "_s + paymentMethodLabel(receipt.paymentMethod, receipt.edcBank);
    }
    return rows;
}

QList<ReceiptService::AmountRow> ReceiptService::amountRows(const Receipt &receipt)
{
    QList<AmountRow> rows;
    rows.append({u"Subtotal"_s, formatRupiah(receipt.subtotal)});
    if (receipt.tax > 0)
        rows.append({u"Pajak"_s, formatRupiah(receipt.tax)});
    // Refund rows end here, before the paid and change rows. With a total of 50000, cash 20000 and
    // debt 30000 print both rows; debt 50000 and cash 0 print only "Potong Utang"; with both at
    // zero, the cash row still appears.
    if (const std::optional<ReceiptRefund> &refund = receipt.refund) {
        rows.append({u"Total Retur"_s, formatRupiah(receipt.total), true});
        // Cash is named even at zero unless the debt took all of it, so the
        // customer reads where the money went.
        if (refund->cash > 0 || refund->debt == 0)
            rows.append({u"Tunai Dikembalikan"_s, formatRupiah(refund->cash)});
        if (refund->debt > 0)
            rows.append({u"Potong Utang"_s, formatRupiah(refund->debt)});
        if (refund->points > 0)
            rows.append({u"Poin Dikurangi"_s, QString::number(refund->points)});
        return rows;
    }
    rows.append({u"Total"_s, formatRupiah(receipt.total), true});
    rows.append({u"Bayar"_s, formatRupiah(receipt.paid)});
    // The label and the amount both follow the sign of `change`: -5000 prints as "Sisa Utang" with
    // 5000, and 2000 as "Kembali" with 2000. Zero counts as "Kembali".
    rows.append({receipt.changeRowLabel(), formatRupiah(receipt.changeRowAmount())});
    return rows;
}

QStringList ReceiptService::closingRows(const Receipt &receipt)
{
    if (!receipt.refund)
        return {};
    return {u"Alasan: "_s + receipt.refund->reason};
}

QString ReceiptService::renderAsText(const Receipt &receipt)
{
    QStringList rows;
    rows << receipt.storeName;
    if (!receipt.storeAddress.isEmpty())
        rows << receipt.storeAddress;
    if (!receipt.storePhone.isEmpty())
        rows << u"Telp: "_s + receipt.storePhone;
    if (!receipt.storeEmail.isEmpty())
        rows << u"Email: "_s + receipt.storeEmail;
    rows << kEquals;
    if (receipt.isRefund())
        rows << receipt.title();
    rows << infoRows(receipt);
    if (!receipt.remarks.isEmpty()) {
        rows << kHyphens;
        rows << receipt.remarks;
    }
    rows << kHyphens;
    for (const ReceiptLine &line : receipt.lines) {
        rows << line.name;
        rows << u"  "_s + QString::number(line.qty) + u" x "_s + formatRupiah(line.price) +
                    u" = "_s + formatRupiah(line.lineTotal);
    }
    rows << kHyphens;
    // Plain text has no bold, so the row's `bold` flag is ignored here.
    for (const AmountRow &row : amountRows(receipt))
        rows << row.label + u": "_s + row.amount;
    rows << closingRows(receipt);
    rows << kEquals;
    rows << receipt.footer;
    // Joining puts line feeds only between rows, so the last one is added by hand. An empty footer
    // still leaves a blank line.
    return rows.join(u'\n') + u'\n';
}

} // namespace warmika
