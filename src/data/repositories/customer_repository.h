#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/repositories/customer_detail.h"
#include "data/repositories/receivables.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// Customers, their purchase history and their signed debt ledger. Customers are
// only ever added.
class CustomerRepository
{
public:
    using CustomerList = QList<Customer>;

    explicit CustomerRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Customers not hidden, by name; a non-empty search text keeps those whose
    // name or phone is LIKE %text%.
    std::unique_ptr<LiveQuery<CustomerList>>
    watchCustomers(std::optional<QString> searchQuery = std::nullopt);
    static LiveQuery<CustomerList>::Reader customerListReader(std::optional<QString> searchQuery);

    // Customers not hidden whose debt is above zero, largest first, with the
    // shop's total; one grouped read of the whole ledger. A non-empty search
    // text keeps the debtors whose name or phone is LIKE %text%, while the
    // total and count stay the shop's.
    std::unique_ptr<LiveQuery<Receivables>>
    watchReceivables(std::optional<QString> searchQuery = std::nullopt);
    static LiveQuery<Receivables>::Reader receivablesReader(std::optional<QString> searchQuery);

    // Returns the stored customer. An empty phone or note is stored as no value.
    QFuture<Customer> createCustomer(const QString &name,
                                     std::optional<QString> phone = std::nullopt,
                                     std::optional<QString> note = std::nullopt);
    // Hidden customers included.
    QFuture<std::optional<Customer>> getById(const QString &id);
    // The customer (hidden ones included), their history, their balance and
    // the shop's name, read in one job; nothing when there is no such customer.
    QFuture<std::optional<CustomerDetail>> getCustomerDetail(const QString &id);
    // Sum of the customer's ledger rows; 0 without any.
    QFuture<qint64> outstandingDebt(const QString &customerId);
    // Every sale linked to the customer, any status, newest first.
    QFuture<QList<Transaction>> transactionHistory(const QString &customerId);
    // Stores minus the absolute amount; not limited to the outstanding debt. An
    // empty device id stamps this installation's. Gives the customer's balance
    // as the same transaction leaves it, so a credit sale committed just before
    // is counted and none after it can be.
    QFuture<qint64> recordDebtPayment(qint64 amount, const QString &customerId,
                                      const QString &deviceId = {});

private:
    AppDatabase &m_db;
};

} // namespace warmika
