#pragma once

#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <SQLiteCpp/Database.h>

#include <memory>

namespace warmika::test {

// A window with a navigator over a real database file in a temporary documents
// folder, the platform's fakes and a plain home screen.
struct CustomerFixture
{
    testing::TestPlatform platform;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Navigator> navigator;
    int invoices = 0;

    explicit CustomerFixture(QSize size = {1000, 760})
    {
        AppContext::Options options;
        options.documentsDir = platform.documentsDirFn();
        options.platform = platform.services();
        context = std::make_unique<AppContext>(std::move(options));
        navigator = std::make_unique<Navigator>();
        navigator->resize(size);
        auto *home = new QWidget;
        home->setObjectName(QStringLiteral("home"));
        navigator->resetTo(home);
        navigator->show();
        QApplication::setActiveWindow(navigator.get());
        (void)QTest::qWaitForWindowActive(navigator.get());
    }

    ~CustomerFixture()
    {
        settle();
        navigator.reset();
        context.reset();
    }

    // Everything under way has come back (see test::settle).
    bool settle() { return test::settle(context->database()); }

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

    // Every write to the table fails as on a full disk, until lifted.
    void failWritesTo(const char *table)
    {
        const std::string sql = std::string("CREATE TEMP TRIGGER full_") + table +
                                " BEFORE INSERT ON " + table +
                                " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
        await(context->database().run([sql](SQLite::Database &db) { db.exec(sql); }));
    }

    void allowWritesTo(const char *table)
    {
        const std::string sql = std::string("DROP TRIGGER temp.full_") + table;
        await(context->database().run([sql](SQLite::Database &db) { db.exec(sql); }));
    }

    template <typename T>
    T *push(T *screen)
    {
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return navigator->currentScreen() == screen; }, 5000))
            qWarning("the pushed screen did not come on top");
        return screen;
    }

    template <typename T>
    T *topDialog() const
    {
        return navigator->topmostKind() == Navigator::RouteKind::Dialog
                   ? qobject_cast<T *>(navigator->topmostContent())
                   : nullptr;
    }

    QString message() const
    {
        FloatingMessage *m = navigator->floatingMessage();
        return m && m->isShowing() ? m->text() : QString();
    }

    // A key to whatever has the focus, as a person at the keyboard sends it.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    static void type(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, text);
    }
};

} // namespace warmika::test
