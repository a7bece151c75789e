#pragma once

#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/enums.h"
#include "data/db/tables/shifts_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/receipt.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/sale_item_input.h"
#include "data/repositories/sales_person.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace warmika {

class AppDatabase;

// Records a paid cart and reads the sales back for the history.
class SaleRepository
{
public:
    // A paid cart as the payment sheet showed it: what the customer agreed to.
    struct NewSale
    {
        std::optional<QString> customerId{};
        // Left empty, the job stamps this installation's id.
        QString deviceId{};
        QString invoiceNo{};
        QList<SaleItemInput> items{};
        std::optional<QString> note{};
        qint64 paid = 0;
        PaymentMethod paymentMethod = PaymentMethod::cash;
        qint64 tax = 0;
        // Who served (none: the owner): stored as the sale's cashier and named
        // on the receipt.
        std::optional<Cashier> servedBy{};
    };

    // Where a page of the history ends: the last sale's time and its place
    // in the file, which breaks ties between sales of the same second.
    struct SalesPosition
    {
        qint64 createdAt = 0; // seconds since the epoch
        qint64 rowid = 0;

        bool operator==(const SalesPosition &) const = default;
    };

    // One page of the history, newest first, and where the next one starts
    // (none: this was the last).
    struct SalesPage
    {
        QList<Transaction> sales;
        std::optional<SalesPosition> next;
        // What the refunds of the page's sales gave back, by sale id; a sale
        // without one is not in it.
        QHash<QString, qint64> refunded;
        // The names of the cashiers who served these sales, by id (hidden
        // cashiers too); the owner's sales name none.
        QHash<QString, QString> cashierNames;
    };

    static constexpr qint64 kRupiahPerPoint = CustomersTable::kRupiahPerPoint;
    static constexpr int kRecentLimit = 100;
    static inline const QString kCreditNeedsCustomer =
        QStringLiteral("Transaksi utang wajib mengaitkan pelanggan (customerId).");
    // A sale is at least one line; an empty one would be money without goods.
    static inline const QString kNoItems = QStringLiteral("Tidak ada barang yang dijual");
    // With "Wajib buka shift sebelum berjualan" on.
    static inline const QString kNoShift =
        QStringLiteral("Shift belum dibuka. Buka shift dulu sebelum berjualan.");
    static QString notYourShiftMessage(const Shift &open);

    explicit SaleRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Writes the sale (with who served and the open shift of its computer),
    // its lines, one sale movement per line, the customer's points and, on
    // credit, the unpaid part as debt, all in one transaction,
    // and answers the sale's receipt, built in the same job from the rows just
    // stored (the shop's name, a missing or empty one as "Toko"). A credit
    // sale without a customer fails before any write (std::invalid_argument).
    QFuture<Receipt> createSale(const NewSale &sale);

    // The newest 100 sales, newest first.
    QFuture<QList<Transaction>> getRecentTransactions();
    // The lines of one sale in the order they were written.
    QFuture<QList<TransactionItem>> getTransactionItems(const QString &transactionId);

    // Sales of every status, newest first, `limit` at a time: the page after
    // `after` (none: the newest), only those whose invoice number contains
    // `invoiceSearch` (ignoring case) when it is not empty, and only
    // `person`'s when it names one. Pages are found by their position, so an
    // old page costs no more than the first.
    QFuture<SalesPage> getTransactionsPage(const QString &invoiceSearch = {},
                                           std::optional<SalesPosition> after = std::nullopt,
                                           int limit = kRecentLimit,
                                           const SalesPerson &person = SalesPerson::everyone());

    // The receipt of a stored sale exactly as sold, by the same builder as
    // createSale's: its own lines, totals and time, and the shop's identity
    // as the settings hold it now (a name stored empty stays empty), and the
    // cashier who served by their name now (none for the owner). Fails when
    // there is no such sale.
    QFuture<Receipt> getSaleReceipt(const QString &transactionId);

    // The same receipt inside a job already on the worker; it also tells
    // what undid the sale since (a void, its refunds).
    static Receipt readReceipt(SQLite::Database &db, const QString &saleId,
                               const std::optional<QString> &cashierName,
                               ReceiptService::Occasion occasion);
    // The receipt getSaleReceipt answers, inside a job already on the worker.
    static Receipt reopenedReceipt(SQLite::Database &db, const QString &saleId);

    // The open shift of computer `deviceId` a write by `person` (none: the
    // owner) goes into, or none. With "Wajib buka shift" on, a write that
    // moves money needs one, and a cashier writes only into a shift of their
    // own (the owner into anyone's): the count at its closing answers for the
    // person who opened it.
    static std::optional<Shift> shiftFor(SQLite::Database &db, const QString &deviceId,
                                         const std::optional<Cashier> &person,
                                         const QString &noShift = kNoShift);

private:
    AppDatabase &m_db;
};

} // namespace warmika
