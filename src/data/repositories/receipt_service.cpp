#include "data/repositories/receipt_service.h"

#include "core/clock.h"
#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/money.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/payment_method_label.h"
#include "data/repositories/settings_repository.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

const QString kEquals = QString(32, u'=');
const QString kHyphens = QString(32, u'-');

} // namespace

QFuture<Receipt> ReceiptService::buildReceipt(const SaleDetails &sale,
                                              SettingsRepository &settings) const
{
    // The five reads queue one after another on the database worker.
    QList<QFuture<std::optional<QString>>> reads{
        settings.get(SettingKeys::kStoreName),     settings.get(SettingKeys::kStoreAddress),
        settings.get(SettingKeys::kStorePhone),    settings.get(SettingKeys::kStoreEmail),
        settings.get(SettingKeys::kReceiptFooter),
    };
    // Taken now, after the sale was stored: the receipt's own time.
    const QDateTime now = nowUtc();
    return guarded::then(QtFuture::whenAll(reads.begin(), reads.end()),
                         [sale, now](const QList<QFuture<std::optional<QString>>> &done) {
                             // result() rethrows a failed read into the returned future.
                             return assemble(sale, done.at(0).result(), done.at(1).result(),
                                             done.at(2).result(), done.at(3).result(),
                                             done.at(4).result(), now);
                         });
}

Receipt ReceiptService::assemble(const SaleDetails &sale, const std::optional<QString> &storeName,
                                 const std::optional<QString> &storeAddress,
                                 const std::optional<QString> &storePhone,
                                 const std::optional<QString> &storeEmail,
                                 const std::optional<QString> &footer, const QDateTime &now)
{
    Receipt receipt;
    receipt.storeName = storeName && !storeName->isEmpty() ? *storeName : kDefaultStoreName;
    receipt.storeAddress = storeAddress.value_or(QString());
    receipt.storePhone = storePhone.value_or(QString());
    receipt.storeEmail = storeEmail.value_or(QString());
    // An empty stored footer stays empty: the owner chose to print none.
    receipt.footer = footer.value_or(kDefaultFooter);
    receipt.invoiceNo = sale.invoiceNo;
    receipt.dateTime = now.toUTC();
    // The amounts of a stored sale, which its recording checked to fit.
    for (const CartItem &item : sale.items)
        receipt.lines.append({item.name, item.qty, item.price, item.lineAmount()});
    receipt.subtotal = subtotalOf(sale.items).value_or(0);
    receipt.tax = sale.tax;
    receipt.total = money::add(receipt.subtotal, sale.tax).value_or(0);
    receipt.paid = sale.paid;
    receipt.change = sale.change;
    receipt.paymentMethod = sale.paymentMethod;
    receipt.edcBank = sale.edcBank;
    receipt.cashierName = sale.cashierName;
    return receipt;
}

Receipt ReceiptService::fromStoredSale(const Transaction &sale, const QList<TransactionItem> &items,
                                       const std::optional<QString> &storeName,
                                       const std::optional<QString> &storeAddress,
                                       const std::optional<QString> &storePhone,
                                       const std::optional<QString> &storeEmail,
                                       const std::optional<QString> &footer)
{
    Receipt receipt;
    receipt.storeName = storeName.value_or(kDefaultStoreName);
    receipt.storeAddress = storeAddress.value_or(QString());
    receipt.storePhone = storePhone.value_or(QString());
    receipt.storeEmail = storeEmail.value_or(QString());
    receipt.footer = footer.value_or(kDefaultFooter);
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
    receipt.cashierName = std::nullopt;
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
