/*
 * Exercises the customer side of the store over a temporary database: creating and finding
 * customers, their debt ledger, their sale history and the list of those who owe. Debts come about
 * as they do in the shop, through credit sales made by the sale repository, and repayments go
 * through the customer repository, so both share one database. One-off results are awaited and
 * compared directly. Live lists are polled until they settle, because a write or a new search text
 * reaches them only after a re-read.
 */
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/search_text_notifier.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "support/await_future.h"
#include "support/refused_writes.h"
#include "support/std_metatypes.h"
#include "support/temp_database.h"

#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Handed over with the sales and some repayments. A repayment recorded without it must carry
// another id, which is how a test tells the two cases apart.
const QString kDevice = u"device-3"_s;

// Keeps the order of the rows, so comparing the result checks sorting as well as content.
QStringList namesOf(const QList<Customer> &rows)
{
    QStringList out;
    for (const Customer &c : rows)
        out << c.name;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data functions, which
// feed rows to the slot of the same name. The helpers stay outside the slots section so that they
// are not run as tests.
class TestCustomerRepository : public QObject
{
    Q_OBJECT

private:
    // Declared before the repositories built on it: members are destroyed in reverse order, so the
    // database goes last even without cleanup().
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<CustomerRepository> m_customers;
    std::unique_ptr<SaleRepository> m_sales;

    // The first star opens the unique_ptr, the second asks TempDatabase for the database it holds.
    // Valid only between init() and cleanup().
    AppDatabase &db() { return **m_db; }

    // Makes a sale of one item whose price is the whole total, and returns its id. With credit,
    // total minus paid becomes debt: 75000 with 20000 paid leaves 55000. The invoice number comes
    // from the total, so two sales of the same total in one test share a number, as Citra's and
    // Andi's do in receivables().
    QString sell(const std::optional<QString> &customer, qint64 total, qint64 paid,
                 PaymentMethod method)
    {
        return await(m_sales->createSale({.customerId = customer,
                                          .deviceId = kDevice,
                                          .invoiceNo = u"INV-"_s + QString::number(total),
                                          .items = {{.productId = u"p"_s,
                                                     .name = u"Barang"_s,
                                                     .price = total,
                                                     .qty = 1}},
                                          .paid = paid,
                                          .paymentMethod = method}))
            .saleId;
    }

    // Marks the customer as deleted by writing the column directly; the row stays. The tests only
    // look at whether deleted_at is set, so the value 5 has no weight. Where a live list is
    // involved, this is called before the list is opened.
    void hide(const QString &id)
    {
        await(db().run([id](SQLite::Database &c) {
            SQLite::Statement st(c, "UPDATE customers SET deleted_at = 5 WHERE id = ?");
            st.bind(1, id.toStdString());
            st.exec();
        }));
    }

private Q_SLOTS:
    // Runs before each test and before each data row, so every case starts with an empty ledger
    // and no customers.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_customers = std::make_unique<CustomerRepository>(db());
        m_sales = std::make_unique<SaleRepository>(db());
    }

    // The repositories were built on the database, so they are released before it.
    void cleanup()
    {
        m_sales.reset();
        m_customers.reset();
        m_db.reset();
    }

    void createStoresNoValueForEmptyOptionals_data()
    {
        QTest::addColumn<QString>("phone"); // "-" for none
        QTest::addColumn<QString>("note");
        // "-" becomes an absent optional, while the next row passes an optional that holds an
        // empty string. Both must end up stored as no value.
        QTest::newRow("absent") << u"-"_s << u"-"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void createStoresNoValueForEmptyOptionals()
    {
        QFETCH(QString, phone);
        QFETCH(QString, note);
        const auto opt = [](const QString &v) {
            return v == u"-"_s ? std::nullopt : std::optional<QString>(v);
        };
        const Customer created =
            await(m_customers->createCustomer(u"Pak Joko"_s, opt(phone), opt(note)));
        const QString id = created.id;
        const Customer c = *await(m_customers->getById(id));
        QCOMPARE(created, c); // the record as stored
        QCOMPARE(c.id, id);
        QCOMPARE(c.name, u"Pak Joko"_s);
        QCOMPARE(c.phone, std::optional<QString>());
        QCOMPARE(c.note, std::optional<QString>());
        QCOMPARE(c.points, 0);
        // A new record gets one time for both fields, so an untouched customer can be told by
        // their being equal.
        QCOMPARE(c.createdAt, c.updatedAt);
        QCOMPARE(c.deletedAt, std::optional<QDateTime>());

        // The counterpart: text that is not empty must survive, so the rule above does not simply
        // drop the optional fields.
        const QString withPhone =
            await(m_customers->createCustomer(u"Bu Ani"_s, u"0812"_s, u"langganan"_s)).id;
        const Customer d = *await(m_customers->getById(withPhone));
        QCOMPARE(d.phone, std::optional<QString>(u"0812"_s));
        QCOMPARE(d.note, std::optional<QString>(u"langganan"_s));
    }

    void searchByNameOrPhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Capitals sort before small letters here, so "andi" comes after "Citra". A sort that
        // ignored case would put it first.
        const QStringList all{u"Budi Santoso"_s, u"Citra"_s, u"andi"_s};
        QTest::newRow("no search, by name") << QString() << all;
        QTest::newRow("other letter case") << u"bUDi"_s << QStringList{u"Budi Santoso"_s};
        QTest::newRow("part of a phone") << u"234"_s << QStringList{u"Budi Santoso"_s};
        // Matches inside "0899 100", so a space within the search text counts as a character like
        // the others.
        QTest::newRow("phone with space") << u"9 1"_s << QStringList{u"Citra"_s};
        // The text goes into the pattern unescaped: "%" matches every visible customer although no
        // name or phone contains it.
        QTest::newRow("percent wildcard") << u"%"_s << all;
        QTest::newRow("underscore wildcard") << u"c_tra"_s << QStringList{u"Citra"_s};
        // The leading space is searched for too, and "Budi Santoso" has none before the B.
        QTest::newRow("not trimmed") << u" budi"_s << QStringList{};
        QTest::newRow("quote stays text") << u"' OR 1=1 --"_s << QStringList{};
    }

    void searchByNameOrPhone()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Added in an order that differs from the expected one, so the list has to sort by itself.
        await(m_customers->createCustomer(u"Citra"_s, u"0899 100"_s));
        await(m_customers->createCustomer(u"andi"_s));
        await(m_customers->createCustomer(u"Budi Santoso"_s, u"081234567"_s));
        // Would match both "bUDi" and "234", so those rows also prove that hidden customers are
        // left out.
        hide(await(m_customers->createCustomer(u"Budi Hapus"_s, u"081234000"_s)).id);

        auto list = m_customers->watchCustomers(text);
        // Waits for the first read to finish; before that the list may have no value to compare.
        QTRY_VERIFY(list->hasValue() && !list->isRunning());
        QCOMPARE(namesOf(list->value()), expected);
    }

    void liveListFollowsWritesAndSearchText()
    {
        SearchTextNotifier search;
        auto list = watchFilteredCustomers(*m_customers, search);
        QTRY_VERIFY(list->hasValue() && !list->isRunning());
        QCOMPARE(list->value().size(), 0);

        await(m_customers->createCustomer(u"Dewi"_s, u"0857"_s));
        await(m_customers->createCustomer(u"Eka"_s));
        // Awaiting the writes does not mean the list has re-read, hence the retrying comparison.
        QTRY_COMPARE(namesOf(list->value()), (QStringList{u"Dewi"_s, u"Eka"_s}));

        search.setText(u"085"_s);
        QTRY_COMPARE(namesOf(list->value()), QStringList{u"Dewi"_s});
        // A sale that raises points changes the customers table: the list re-reads.
        const QString dewi = list->value().first().id;
        // A sale of 20000 earns 2 points. The search leaves Dewi as the only row, so first() below
        // is hers.
        sell(dewi, 20000, 20000, PaymentMethod::cash);
        QTRY_COMPARE(list->value().first().points, 2);
        search.setText(QString());
        QTRY_COMPARE(list->value().size(), 2);
    }

    void debtLedgerSumsSalesAndRepayments()
    {
        const QString id = await(m_customers->createCustomer(u"Bu Sari"_s)).id;
        QCOMPARE(await(m_customers->outstandingDebt(id)), 0);

        // 75000 less the 20000 paid at once.
        sell(id, 75000, 20000, PaymentMethod::credit); // owes 55000
        // Nothing was paid here, yet no debt arises: the payment method decides, not the unpaid
        // amount.
        sell(id, 30000, 0, PaymentMethod::cash);       // cash never enters the ledger
        QCOMPARE(await(m_customers->outstandingDebt(id)), 55000);

        // The repayment gives back the balance it leaves.
        QCOMPARE(await(m_customers->recordDebtPayment(55000, id, kDevice)), 0);
        QCOMPARE(await(m_customers->outstandingDebt(id)), 0);

        // A negative input is still a repayment; more than owed goes below zero.
        QCOMPARE(await(m_customers->recordDebtPayment(-10000, id, kDevice)), -10000);
        QCOMPARE(await(m_customers->outstandingDebt(id)), -10000);

        // Reads the raw ledger in the order of insertion, since a balance alone would not show how
        // the rows are signed. The columns come from the table's own list, which is what fromRow
        // reads.
        const auto ledger = await(db().run([](SQLite::Database &c) {
            SQLite::Statement st(c, ("SELECT " +
                                     selectList(CustomerDebtPaymentsTable::info()).toStdString() +
                                     " FROM customer_debt_payments ORDER BY rowid"));
            QList<CustomerDebtPayment> out;
            while (st.executeStep())
                out << CustomerDebtPayment::fromRow(st);
            return out;
        }));
        // One row for the credit sale and one for each repayment; the cash sale wrote none. Debts
        // are positive and repayments negative, so the balance is the plain sum: 55000 - 55000 -
        // 10000 = -10000.
        QCOMPARE(ledger.size(), 3);
        QCOMPARE(ledger.at(0).amount, 55000);
        QVERIFY(ledger.at(0).transactionId.has_value());
        QCOMPARE(ledger.at(1).amount, -55000);
        // A repayment settles the balance as a whole and points at no single sale, unlike the
        // credit row, which keeps its transaction id.
        QCOMPARE(ledger.at(1).transactionId, std::optional<QString>());
        QCOMPARE(ledger.at(1).note, std::optional<QString>());
        QCOMPARE(ledger.at(1).deviceId, kDevice);
        QCOMPARE(ledger.at(2).amount, -10000);

        // Another customer's ledger is separate.
        const QString other = await(m_customers->createCustomer(u"Pak Budi"_s)).id;
        QCOMPARE(await(m_customers->outstandingDebt(other)), 0);
    }

    void historyIsNewestFirstWhateverTheStatus()
    {
        const QString id = await(m_customers->createCustomer(u"Bu Tini"_s)).id;
        const QString other = await(m_customers->createCustomer(u"Lain"_s)).id;
        const QString first = sell(id, 1000, 1000, PaymentMethod::cash);
        const QString second = sell(id, 2000, 0, PaymentMethod::credit);
        // Neither another customer's sale nor the anonymous one below may show up in the history.
        sell(other, 3000, 3000, PaymentMethod::qris);
        sell(std::nullopt, 4000, 4000, PaymentMethod::cash);
        // An older, voided sale of this customer.
        await(db().run([id](SQLite::Database &c) {
            // Inserted directly so that status and time can be chosen. It is written last but
            // dated 1000 seconds after the epoch, so it must be listed last: sorting by insertion
            // would put it first.
            TransactionsCompanion row;
            row.id = u"void-1"_s;
            row.invoiceNo = u"OLD"_s;
            row.customerId = std::optional<QString>(id);
            row.subtotal = qint64(5);
            row.discount = qint64(0);
            row.tax = qint64(0);
            row.rounding = qint64(0);
            row.total = qint64(5);
            row.paid = qint64(5);
            row.change = qint64(0);
            row.paymentMethod = PaymentMethod::other;
            row.status = TransactionStatus::voidStatus;
            row.createdAt = QDateTime::fromSecsSinceEpoch(1000);
            row.updatedAt = QDateTime::fromSecsSinceEpoch(1000);
            row.deviceId = kDevice;
            sql::insert(c, TransactionsTable::info(), row);
        }));

        QStringList ids;
        for (const Transaction &t : await(m_customers->transactionHistory(id)))
            ids << t.id;
        QCOMPARE(ids, (QStringList{second, first, u"void-1"_s}));
    }

    void repaymentCountsASaleCommittedJustBefore()
    {
        const QString id = await(m_customers->createCustomer(u"Bu Rini"_s)).id;
        sell(id, 50000, 0, PaymentMethod::credit);
        // Both are queued before either runs: the sale commits first, and the
        // balance the repayment gives back includes it.
        auto sale = m_sales->createSale(
            {.customerId = id,
             .deviceId = kDevice,
             .invoiceNo = u"INV-late"_s,
             .items = {{.productId = u"p"_s, .name = u"Barang"_s, .price = 8000, .qty = 1}},
             .paid = 0,
             .paymentMethod = PaymentMethod::credit});
        // No device is passed. The debt is 50000 + 8000 = 58000 when this job runs, so 8000
        // remains; a balance read before the sale would give 0.
        auto repaid = m_customers->recordDebtPayment(50000, id);
        QCOMPARE(await(repaid), 8000);
        await(sale);
        // The device id was read inside the job: this installation's.
        const QString device = await(db().run([](SQLite::Database &c) {
            return QString::fromStdString(
                c.execAndGet("SELECT device_id FROM customer_debt_payments WHERE amount < 0")
                    .getString());
        }));
        // Only the repayment has a negative amount, so the query picks its row. An id different
        // from kDevice shows that it was not copied from the sales.
        QVERIFY(!device.isEmpty());
        QVERIFY(device != kDevice);
    }

    void failedRepaymentWritesNothing()
    {
        const QString id = await(m_customers->createCustomer(u"Bu Rini"_s)).id;
        sell(id, 50000, 0, PaymentMethod::credit);
        // Set after the credit sale, which has to write its debt into this same table.
        refuseWrites(db(), {.table = CustomerDebtPaymentsTable::kName,
                            .message = u"database or disk is full"_s});
        QVERIFY(failureOf(m_customers->recordDebtPayment(50000, id))
                    .contains(u"database or disk is full"_s));
        allowWrites(db());
        // Still the full debt of the sale: the refused repayment left no trace.
        QCOMPARE(await(m_customers->outstandingDebt(id)), 50000);
    }

    void detailIsReadInOneGo()
    {
        const QString id = await(m_customers->createCustomer(u"Bu Tini"_s, u"0812"_s)).id;
        const QString first = sell(id, 20000, 20000, PaymentMethod::cash);
        const QString second = sell(id, 75000, 20000, PaymentMethod::credit);
        sell(std::nullopt, 4000, 4000, PaymentMethod::cash);

        auto detail = await(m_customers->getCustomerDetail(id));
        QVERIFY(detail);
        QCOMPARE(detail->customer.name, u"Bu Tini"_s);
        // Points follow the total and not the money paid: the credit sale of 75000 earns 7
        // although only 20000 came in.
        QCOMPARE(detail->customer.points, 9); // 2 + 7
        QStringList ids;
        for (const Transaction &t : detail->history)
            ids << t.id;
        QCOMPARE(ids, (QStringList{second, first}));
        QCOMPARE(detail->outstandingDebt, 55000);
        // Without a stored setting the name is empty, not an error. Once set, it comes back
        // without the spaces around it.
        QCOMPARE(detail->storeName, QString());

        await(db().run([](SQLite::Database &c) {
            c.exec("INSERT INTO settings (key, value) VALUES ('store_name', ' Warung Bu Tini ')");
        }));
        detail = await(m_customers->getCustomerDetail(id));
        QCOMPARE(detail->storeName, u"Warung Bu Tini"_s);

        // A hidden customer still has a page; an unknown id has none.
        hide(id);
        QVERIFY(await(m_customers->getCustomerDetail(id)));
        QCOMPARE(await(m_customers->getCustomerDetail(u"none"_s)), std::optional<CustomerDetail>());
    }

    void receivables_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("debtors");
        QTest::addColumn<QList<qint64>>("balances");
        // Balances of Bu Sari, Andi, Citra and Pak Budi. Citra is added before Andi below, so the
        // tie at 20000 is really settled by name.
        const QList<qint64> all{55000, 20000, 20000, 3000};
        QTest::newRow("everyone who owes, largest first, ties by name")
            << QString() << QStringList{u"Bu Sari"_s, u"Andi"_s, u"Citra"_s, u"Pak Budi"_s} << all;
        QTest::newRow("by name, other case")
            << u"SARI"_s << QStringList{u"Bu Sari"_s} << QList<qint64>{55000};
        QTest::newRow("by phone") << u"0899"_s << QStringList{u"Citra"_s} << QList<qint64>{20000};
        QTest::newRow("nobody") << u"zz"_s << QStringList{} << QList<qint64>{};
        QTest::newRow("quote stays text") << u"' OR 1=1 --"_s << QStringList{} << QList<qint64>{};
    }

    void receivables()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, debtors);
        QFETCH(QList<qint64>, balances);
        // Returns the new id; leaving out the phone stores none, so such a customer can be found
        // by name only.
        const auto add = [this](const QString &name, std::optional<QString> phone = {}) {
            return await(m_customers->createCustomer(name, phone)).id;
        };
        const QString sari = add(u"Bu Sari"_s);
        sell(sari, 75000, 20000, PaymentMethod::credit); // 55000
        const QString budi = add(u"Pak Budi"_s);
        sell(budi, 10000, 0, PaymentMethod::credit);
        await(m_customers->recordDebtPayment(7000, budi)); // 3000 left
        const QString citra = add(u"Citra"_s, u"0899 100"_s);
        sell(citra, 20000, 0, PaymentMethod::credit);
        const QString andi = add(u"Andi"_s);
        sell(andi, 20000, 0, PaymentMethod::credit);
        // Fully repaid, so the balance is 0 and the customer is no debtor.
        const QString lunas = add(u"Lunas"_s);
        sell(lunas, 30000, 0, PaymentMethod::credit);
        await(m_customers->recordDebtPayment(30000, lunas)); // 0
        // Paid 9000 on a debt of 5000. The credit of 4000 must neither be listed nor lower the
        // shop's total.
        const QString lebih = add(u"Lebih Bayar"_s);
        sell(lebih, 5000, 0, PaymentMethod::credit);
        await(m_customers->recordDebtPayment(9000, lebih)); // -4000
        // Owes 9000 and would match "SARI", but hidden customers count neither in the list nor in
        // the total.
        const QString hidden = add(u"Sari Lama"_s);
        sell(hidden, 9000, 0, PaymentMethod::credit);
        hide(hidden);
        sell(add(u"Tunai Saja"_s), 50000, 0, PaymentMethod::cash);

        auto list = m_customers->watchReceivables(search);
        QTRY_VERIFY(list->hasValue() && !list->isRunning());
        QStringList names;
        QList<qint64> amounts;
        for (const CustomerBalance &row : list->value().debtors) {
            names << row.customer.name;
            amounts << row.balance;
        }
        QCOMPARE(names, debtors);
        // Checked apart from the names, so a right order with wrong amounts still fails.
        QCOMPARE(amounts, balances);
        // The shop's figures whatever the search.
        QCOMPARE(list->value().total, 98000);
        QCOMPARE(list->value().debtorCount, 4);
    }

    void receivablesFollowTheLedgerAndTheSearch()
    {
        SearchTextNotifier search;
        auto list = watchFilteredReceivables(*m_customers, search);
        QTRY_VERIFY(list->hasValue() && !list->isRunning());
        // With no debts the value equals a default-built one: no debtors and zero figures.
        QCOMPARE(list->value(), Receivables{});

        const QString dewi = await(m_customers->createCustomer(u"Dewi"_s, u"0857"_s)).id;
        const QString eka = await(m_customers->createCustomer(u"Eka"_s)).id;
        sell(dewi, 40000, 10000, PaymentMethod::credit);
        QTRY_COMPARE(list->value().total, 30000);
        sell(eka, 60000, 0, PaymentMethod::credit);
        QTRY_COMPARE(list->value().total, 90000);
        // Eka's 60000 goes ahead of Dewi's 30000, though Dewi's debt is older.
        QCOMPARE(list->value().debtors.first().customer.id, eka);

        search.setText(u"085"_s);
        QTRY_COMPARE(list->value().debtors.size(), 1);
        QCOMPARE(list->value().debtors.first().customer.id, dewi);
        // The search narrows the rows only; Eka's 60000 stays in the total.
        QCOMPARE(list->value().total, 90000);

        // Paid off: gone from the list and from the total.
        await(m_customers->recordDebtPayment(30000, dewi));
        QTRY_COMPARE(list->value().total, 60000);
        // The search still asks for "085", which Eka does not match, so no rows remain while the
        // count keeps her. The total was waited for first; list and figures come in one value, so
        // plain comparisons are enough here.
        QCOMPARE(list->value().debtors.size(), 0);
        QCOMPARE(list->value().debtorCount, 1);
    }

    // Looking up by id ignores the deletion mark, unlike the lists, and hands the mark back so
    // that the caller can see it. An unknown id gives an empty optional, not a failure.
    void hiddenCustomerFoundById()
    {
        const QString id = await(m_customers->createCustomer(u"Lama"_s)).id;
        hide(id);
        const auto c = await(m_customers->getById(id));
        QVERIFY(c.has_value());
        QVERIFY(c->deletedAt.has_value());
        QCOMPARE(await(m_customers->getById(u"none"_s)), std::optional<Customer>());
    }
};

// Starts the tests with a core application and no GUI, which still provides the event loop the
// live lists need. The class is declared in a .cpp file, so its moc output has to be included
// below.
QTEST_GUILESS_MAIN(TestCustomerRepository)
#include "tst_customer_repository.moc"
