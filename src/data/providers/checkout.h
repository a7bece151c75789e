#pragma once

#include "data/repositories/receipt.h"
#include "data/repositories/sale_repository.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace warmika {

class CartNotifier;
class CashierSession;
class ReceiptPrinter;
class Sounds;

// The registry's sale of the cart. The payment sheet fills a NewSale with
// what it showed; `checkout` numbers the invoice, names who is on duty and
// records it (one repository call, one transaction, with this computer's
// device id and the receipt read inside it), then beeps, takes exactly the
// sold lines out of the cart and hands the receipt back. Once the sale is
// stored the cart is emptied even if the sheet has closed, so a stored sale is
// never charged a second time; a failure to store arrives as the future's
// exception and leaves the cart as it was.
//
// The counter's printer then prints the receipt and opens the drawer as the
// store settings say. That runs on its own: the sale is stored whatever the
// printer does, and a printer that fails is told to `printerTrouble` in the
// owner's words.
class Checkout : public QObject
{
    Q_OBJECT

public:
    Checkout(SaleRepository &sales, CartNotifier &cart, CashierSession &session,
             ReceiptPrinter &printer, std::shared_ptr<Sounds> sounds, QObject *parent = nullptr);
    ~Checkout() override;

    QFuture<Receipt> checkout(SaleRepository::NewSale sale,
                              std::function<void(const QString &)> printerTrouble = {});

    // "INV-yyyyMMdd-HHmmss-" and the first 8 characters of a new random id;
    // the time is written in local time.
    static QString makeInvoiceNumber(const QDateTime &now);

private:
    SaleRepository &m_sales;
    CartNotifier &m_cart;
    CashierSession &m_session;
    ReceiptPrinter &m_printer;
    std::shared_ptr<Sounds> m_sounds;
};

} // namespace warmika
