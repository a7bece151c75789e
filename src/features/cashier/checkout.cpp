/*
 * Turns a finished payment into a stored sale, a smaller cart and a receipt, as one chain of
 * futures. Both the sale record and the receipt details are filled before anything is stored; the
 * success sound, the cart and the printer are touched only in the continuation that follows
 * createSale. The chain hangs on the context and not on a widget, and its result is the receipt.
 */
#include "features/cashier/checkout.h"

#include "core/clock.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/receipt_printer.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/sale_repository.h"
#include "features/cashier/payment_calculations.h"
#include "platform/sounds.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<Receipt> checkout(AppContext &context, const CheckoutOrder &order,
                          std::function<void(const QString &)> printerTrouble)
{
    const QList<CartItem> &items = order.items;

    SaleRepository::NewSale sale;
    sale.customerId = order.customerId;
    // Made once and reused for the receipt details below, so the printed number is the stored one.
    sale.invoiceNo = PaymentCalculations::makeInvoiceNumber(QDateTime::currentDateTime());
    for (const CartItem &item : items)
        sale.items.append(toSaleItemInput(item));
    if (order.edcBank)
        sale.note = u"EDC: "_s + *order.edcBank;
    sale.paid = order.paid;
    sale.paymentMethod = order.method;
    sale.tax = order.tax;

    // The continuation runs later, when the caller's order may be gone, so it works on copies. The
    // cashier's name is also taken now: a change of cashier while the sale is being stored does
    // not alter the receipt.
    ReceiptService::SaleDetails details;
    if (const auto &cashier = context.cashierSession().current())
        details.cashierName = cashier->name;
    details.change = order.change;
    details.edcBank = order.edcBank;
    details.invoiceNo = sale.invoiceNo;
    details.items = items;
    details.paid = order.paid;
    details.paymentMethod = order.method;
    details.tax = order.tax;

    return guarded::then(
        context.saleRepository().createSale(sale), &context,
        [&context, items, details, printerTrouble](const QString &) {
            if (const auto &sounds = context.platform().sounds)
                sounds->playSuccess();
            // The charged lines are passed instead of emptying the cart, which may have changed
            // while the sale was being stored.
            context.cart().removeSold(items);
            const auto built = ReceiptService().buildReceipt(details, context.settingsRepository());
            // By now the sale is stored, so a receipt that cannot be built must not look like a
            // failed checkout. The fallback uses the same details with the shop's values left out.
            const auto receipt = guarded::recover(built, &context, [details] {
                return ReceiptService::assemble(details, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt, nowUtc());
            });
            // The printer's future is only watched for failure and not waited for: the receipt is
            // returned at once, and printer trouble cannot turn the result into an error.
            return guarded::then(receipt, &context, [&context, printerTrouble](const Receipt &r) {
                guarded::onFailed(context.receiptPrinter().afterSale(r), &context,
                                  [printerTrouble](const QString &error) {
                                      if (printerTrouble)
                                          printerTrouble(u"Transaksi tersimpan, tetapi printer "
                                                         u"bermasalah: "_s +
                                                         error);
                                  });
                return r;
            });
        });
}

} // namespace warmika
