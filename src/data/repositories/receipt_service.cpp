#include "data/repositories/receipt_service.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kEquals = QString(32, u'=');
const QString kHyphens = QString(32, u'-');

} // namespace

Receipt ReceiptService::fromStoredSale(const Transaction &sale, const QList<TransactionItem> &items,
                                       const StoreIdentity &shop, const ReceiptSettings &wording,
                                       const std::optional<QString> &cashierName, Occasion occasion)
{
    Receipt receipt;
    receipt.saleId = sale.id;
    const bool named =
        occasion == Occasion::Sale ? shop.name && !shop.name->isEmpty() : shop.name.has_value();
    receipt.storeName = named ? *shop.name : kDefaultStoreName;
    receipt.storeAddress = shop.address;
    receipt.storePhone = shop.phone;
    receipt.storeEmail = shop.email;
    receipt.footer = wording.footer;
    receipt.invoiceNo = sale.invoiceNo;
    receipt.dateTime = sale.createdAt.toUTC();
    for (const TransactionItem &item : items)
        receipt.lines.append({item.nameSnapshot, item.qty, item.priceSnapshot, item.lineTotal});
    receipt.subtotal = sale.subtotal;
    receipt.tax = sale.tax;
    receipt.total = sale.total;
    receipt.paid = sale.paid;
    receipt.change = sale.change;
    receipt.paymentMethod = sale.paymentMethod;
    receipt.edcBank = edcBankFromNote(sale.note);
    receipt.cashierName = cashierName;
    return receipt;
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
    rows << u"Invoice: "_s + receipt.invoiceNo;
    rows << formatTanggalJam(receipt.dateTime);
    rows << u"Kasir: "_s + receipt.servedBy();
    rows << u"Metode: "_s + paymentMethodLabel(receipt.paymentMethod, receipt.edcBank);
    rows << kHyphens;
    for (const ReceiptLine &line : receipt.lines) {
        rows << line.name;
        rows << u"  "_s + QString::number(line.qty) + u" x "_s + formatRupiah(line.price) +
                    u" = "_s + formatRupiah(line.lineTotal);
    }
    rows << kHyphens;
    rows << u"Subtotal: "_s + formatRupiah(receipt.subtotal);
    if (receipt.tax > 0)
        rows << u"Pajak: "_s + formatRupiah(receipt.tax);
    rows << u"Total: "_s + formatRupiah(receipt.total);
    rows << u"Bayar: "_s + formatRupiah(receipt.paid);
    rows << receipt.changeRowLabel() + u": "_s + formatRupiah(receipt.changeRowAmount());
    rows << kEquals;
    rows << receipt.footer;
    return rows.join(u'\n') + u'\n';
}

} // namespace warmika
