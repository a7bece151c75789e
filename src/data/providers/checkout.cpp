/*
 * Turns a filled-in sale into a stored one and runs what follows from it. The invoice number and
 * the cashier are set first, then the repository stores the sale, and its success leads to the
 * sound, the cart and the printer in that order. The returned future carries the receipt and does
 * not wait for the printer.
 */
#include "data/providers/checkout.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "core/ids.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "platform/sounds.h"

using namespace Qt::StringLiterals;

namespace warmika {

Checkout::Checkout(SaleRepository &sales, CartNotifier &cart, CashierSession &session,
                   ReceiptPrinter &printer, std::shared_ptr<Sounds> sounds, QObject *parent)
    : QObject(parent)
    , m_sales(sales)
    , m_cart(cart)
    , m_session(session)
    , m_printer(printer)
    , m_sounds(std::move(sounds))
{
}

Checkout::~Checkout() = default;

QFuture<Receipt> Checkout::checkout(SaleRepository::NewSale sale,
                                    std::function<void(const QString &)> printerTrouble)
{
    sale.invoiceNo = makeInvoiceNumber(QDateTime::currentDateTime());
    sale.servedBy = m_session.current();
    // Kept for the continuation: the cart may have changed by the time the sale is stored, and
    // only these quantities may leave it.
    const QList<SaleItemInput> sold = sale.items;
    return guarded::then(
        m_sales.createSale(sale), this, [this, sold, printerTrouble](const Receipt &receipt) {
            if (m_sounds)
                m_sounds->playSuccess();
            m_cart.removeSold(sold);
            // Handled on a branch of its own, so a printer failure cannot turn the stored sale's
            // future into a failed one.
            guarded::onFailed(m_printer.afterSale(receipt), this,
                              [printerTrouble](const QString &error) {
                                  if (printerTrouble)
                                      printerTrouble(u"Transaksi tersimpan, tetapi printer "
                                                     u"bermasalah: "_s +
                                                     error);
                              });
            return receipt;
        });
}

QString Checkout::makeInvoiceNumber(const QDateTime &now)
{
    // The random tail keeps apart two sales made within the same second.
    return u"INV-"_s + formatInvoiceStamp(now) + u'-' + newId().left(8);
}

} // namespace warmika
