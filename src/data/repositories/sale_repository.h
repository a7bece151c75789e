#pragma once

#include "data/db/tables/enums.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/sale_item_input.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace warmika {

class AppDatabase;

// Records a paid cart and reads the sales back for the history.
class SaleRepository
{
public:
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
    };

    static constexpr qint64 kRupiahPerPoint = 10000;
    static constexpr int kRecentLimit = 100;
    static inline const QString kCreditNeedsCustomer =
        QStringLiteral("Transaksi utang wajib mengaitkan pelanggan (customerId).");
    // A sale is at least one line; an empty one would be money without goods.
    static inline const QString kNoItems = QStringLiteral("Tidak ada barang yang dijual");

    explicit SaleRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Writes the sale, its lines, one sale movement per line, the customer's
    // points and, on credit, the unpaid part as debt, all in one transaction;
    // returns the sale's id. A credit sale without a customer fails before any
    // write (std::invalid_argument).
    QFuture<QString> createSale(const NewSale &sale);

    // The newest 100 sales, newest first.
    QFuture<QList<Transaction>> getRecentTransactions();
    // The lines of one sale in the order they were written.
    QFuture<QList<TransactionItem>> getTransactionItems(const QString &transactionId);

private:
    AppDatabase &m_db;
};

} // namespace warmika
