#pragma once

#include "data/db/tables/enums.h"
#include "data/providers/cart_item.h"
#include "data/repositories/receipt.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace warmika {

class AppContext;

// What the payment sheet decided about the sale of the cart.
struct CheckoutOrder
{
    // The lines as the sheet showed them when it opened: what is charged.
    QList<CartItem> items{};
    std::optional<QString> customerId{};
    PaymentMethod method = PaymentMethod::cash;
    qint64 paid = 0;
    qint64 change = 0; // negative: debt still owed
    qint64 tax = 0;
    std::optional<QString> edcBank{}; // EDC only, when given
};

// The sale of the order's lines: records it (one repository call, one
// transaction, stamped with this computer's device id inside it), then beeps,
// takes exactly the sold lines out of the cart and builds the receipt. The steps
// belong to the registry, not to a screen: once the sale is stored the cart is
// emptied even if the sheet has closed, so a stored sale is never charged a
// second time. A failure to store arrives as the future's exception and leaves
// the cart as it was; without the shop's details the receipt still shows the
// sale.
//
// Once the receipt is built, the counter's printer prints it and opens the
// drawer as the store settings say. That runs on its own: the sale is stored
// whatever the printer does, and a printer that fails is told to
// `printerTrouble` in the owner's words.
QFuture<Receipt> checkout(AppContext &context, const CheckoutOrder &order,
                          std::function<void(const QString &)> printerTrouble = {});

} // namespace warmika
