#pragma once

#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "features/customers/customer_detail_screen.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <SQLiteCpp/Database.h>

#include <memory>

namespace warmika::test {

// The test window over a plain home screen, with sales and debts as the
// counter records them.
// What the customer's page shows on its card, once the customer is read;
// the phone and the note only where the page shows them.
inline QString cardText(const CustomerDetailScreen *detail, const QString &name)
{
    if (!detail->isLoaded())
        return {};
    auto *label = part<QLabel>(detail, name);
    return label->isVisibleTo(detail) ? label->text() : QString();
}

inline QString debtText(const CustomerDetailScreen *detail)
{
    return cardText(detail, QStringLiteral("customerDebt"));
}

// The receivables banner over the list while the "Berutang" filter is on;
// empty while it is off.
inline QString bannerText(const QWidget *list, const QString &name)
{
    if (!part<QWidget>(list, QStringLiteral("receivablesSummary"))->isVisibleTo(list))
        return {};
    return part<QLabel>(list, name)->text();
}

struct CustomerFixture : WindowFixture
{
    int invoices = 0;

    explicit CustomerFixture(QSize size = {1000, 760})
        : WindowFixture({.size = size})
    {
    }

    CustomerRepository &customers() { return context->customerRepository(); }

    QString addCustomer(const QString &name, std::optional<QString> phone = std::nullopt,
                        std::optional<QString> note = std::nullopt)
    {
        return await(customers().createCustomer(name, phone, note)).id;
    }

    // A sale of one line through the program's own sale recording.
    QString sell(const std::optional<QString> &customerId, qint64 total, qint64 paid,
                 PaymentMethod method = PaymentMethod::credit)
    {
        ++invoices;
        return await(context->saleRepository().createSale(
                         {.customerId = customerId,
                          .invoiceNo =
                              QStringLiteral("INV-%1").arg(invoices, 3, 10, QLatin1Char('0')),
                          .items = {{.productId = QStringLiteral("p1"),
                                     .name = QStringLiteral("Beras 5 kg"),
                                     .price = total,
                                     .costPrice = total / 2,
                                     .qty = 1}},
                          .paid = paid,
                          .paymentMethod = method}))
            .saleId;
    }

    qint64 debtOf(const QString &customerId)
    {
        return await(customers().outstandingDebt(customerId));
    }

    // The signed ledger rows of a customer, oldest first.
    QList<qint64> ledgerOf(const QString &customerId)
    {
        return await(context->database().run([customerId](SQLite::Database &db) {
            SQLite::Statement st(db, "SELECT amount FROM customer_debt_payments "
                                     "WHERE customer_id = ? ORDER BY rowid");
            st.bind(1, customerId.toStdString());
            QList<qint64> out;
            while (st.executeStep())
                out << st.getColumn(0).getInt64();
            return out;
        }));
    }
};

} // namespace warmika::test
