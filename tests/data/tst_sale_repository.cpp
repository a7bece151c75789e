/*
 * Sells goods through SaleRepository on a temporary database and checks what each sale leaves
 * behind: the header, its lines, stock movements, customer debt, loyalty points and the receipt. A
 * test usually makes a sale with createSale, waits for the future, then reads the rows back,
 * either raw through readAll or through a repository, and compares exact figures. Other tests make
 * a sale fail and count that nothing stayed in the database. Sales with chosen times are inserted
 * directly, since createSale takes no time from its caller. The repositories work on the database
 * held by the fixture, so it has to be built before them and outlive them.
 */
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/await_future.h"
#include "support/refused_writes.h"
#include "support/temp_database.h"

#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Passed explicitly by the tests that compare device ids, so a row carrying it shows that the
// caller's id was kept. A sale that leaves the id out gets the installation's own instead.
const QString kDevice = u"device-7"_s;

// Name and SKU are derived from the product id, so a test can predict the snapshots: "a" gives
// "Barang a" and "SKU-a". The cost is half the price by integer division, so 5000 gives 2500 and a
// price of 1 gives 0.
SaleItemInput line(const QString &productId, qint64 price, qint64 qty,
                   std::optional<QString> variantId = std::nullopt)
{
    return SaleItemInput{.productId = productId,
                         .variantId = std::move(variantId),
                         .name = u"Barang "_s + productId,
                         .sku = u"SKU-"_s + productId,
                         .price = price,
                         .costPrice = price / 2,
                         .qty = qty};
}

// Reads a whole table as typed records. The template does not tie Record to the table, so the
// caller must pass a matching pair. Ordering by rowid returns the rows of these freshly filled
// tables as they were inserted, which lets tests take at(0) for the first line sold.
template <typename Record>
QList<Record> readAll(AppDatabase &db, const TableInfo &table)
{
    // The column list comes from the table's own description, not from SELECT *, so the order of
    // the columns is the one the description gives. The text is finished before the job starts,
    // and the lambda carries its own copy.
    const std::string text =
        "SELECT " + selectList(table).toStdString() + " FROM \"" + table.name + "\" ORDER BY rowid";
    return await(db.run([text](SQLite::Database &c) {
        SQLite::Statement st(c, text);
        QList<Record> out;
        while (st.executeStep())
            out.append(Record::fromRow(st));
        return out;
    }));
}

// The table name is pasted into the SQL as a quoted identifier and cannot be bound as a parameter,
// so only plain table names belong here.
qint64 rowCount(AppDatabase &db, const char *table)
{
    const std::string text = std::string("SELECT COUNT(*) FROM \"") + table + "\"";
    return await(
        db.run([text](SQLite::Database &c) { return qint64(c.execAndGet(text).getInt64()); }));
}

// Adds up the four tables a sale can fill. Counts cannot be negative, so a sum of 0 proves that
// all four are empty. Customers are left out, so a test may add one first and still expect 0, but
// it must then check points and updated_at by itself.
qint64 businessRows(AppDatabase &db)
{
    return rowCount(db, "transactions") + rowCount(db, "transaction_items") +
           rowCount(db, "stock_movements") + rowCount(db, "customer_debt_payments");
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data is not a test of its own:
// it fills the table of rows for the slot of the same name, which then runs once for each row.
class TestSaleRepository : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last, after the repositories built on it, even if
    // cleanup did not run.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<SaleRepository> m_sales;
    std::unique_ptr<CustomerRepository> m_customers;

    // The first star reaches the TempDatabase, the second the AppDatabase it wraps. Valid only
    // between init and cleanup, because m_db is null outside them.
    AppDatabase &db() { return **m_db; }

    // A customer whose timestamps lie in the past, so a change is visible.
    QString addCustomer(bool hidden = false)
    {
        const QString id = await(m_customers->createCustomer(u"Bu Sari"_s)).id;
        await(db().run([id, hidden](SQLite::Database &c) {
            SQLite::Statement st(c, "UPDATE customers SET created_at = 1000, updated_at = 1000, "
                                    "deleted_at = ? WHERE id = ?");
            // Binding an index without a value binds NULL, which leaves the customer visible. A
            // hidden one gets a deletion time in seconds, the same 1000 as the other two stamps.
            if (hidden)
                st.bind(1, int64_t(1000));
            else
                st.bind(1);
            st.bind(2, id.toStdString());
            st.exec();
        }));
        return id;
    }

private Q_SLOTS:
    // Runs before each test and before each data row, so no row sees the sales, settings or
    // customers of the one before it.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_sales = std::make_unique<SaleRepository>(db());
        m_customers = std::make_unique<CustomerRepository>(db());
    }

    // The repositories go first because they were constructed on the database. Qt Test calls this
    // after a failed comparison as well, so an early return from a test needs no tidying of its
    // own.
    void cleanup()
    {
        m_customers.reset();
        m_sales.reset();
        m_db.reset();
    }

    // The screen gives no device id: each write's own job stamps this
    // installation's on every row it writes.
    void rowsWithoutDeviceIdAreStampedInsideTheirJob()
    {
        const Customer sari = await(m_customers->createCustomer(u"Bu Sari"_s));
        await(m_customers->recordDebtPayment(1, sari.id));
        await(m_sales->createSale(
            {.invoiceNo = u"INV-1"_s, .items = {line(u"a"_s, 5000, 1)}, .paid = 5000}));
        // The id is asked for only after the three writes, so they cannot depend on someone having
        // read it earlier.
        const QString device = await(SettingsRepository(db()).deviceId());
        // Checking the length first also rules out an empty id, with which the comparisons below
        // could pass without any stamping.
        QCOMPARE(device.size(), 36);
        QCOMPARE(readAll<Transaction>(db(), TransactionsTable::info()).first().deviceId, device);
        QCOMPARE(readAll<StockMovement>(db(), StockMovementsTable::info()).first().deviceId,
                 device);
        QCOMPARE(
            readAll<CustomerDebtPayment>(db(), CustomerDebtPaymentsTable::info()).first().deviceId,
            device);
    }

    // The plain case with every stored figure spelled out: 2 x 5000 + 1 x 12000 gives a subtotal
    // of 22000, there is no tax or discount, and 50000 paid leaves 28000 change.
    void cashSaleWritesHeaderLinesAndMovements()
    {
        const QString id =
            await(m_sales->createSale({.deviceId = kDevice,
                                       .invoiceNo = u"INV-20240805-0001"_s,
                                       .items = {line(u"a"_s, 5000, 2), line(u"b"_s, 12000, 1)},
                                       .paid = 50000}))
                .saleId;

        const auto sales = readAll<Transaction>(db(), TransactionsTable::info());
        QCOMPARE(sales.size(), 1);
        const Transaction &t = sales.first();
        QCOMPARE(t.id, id);
        QCOMPARE(t.invoiceNo, u"INV-20240805-0001"_s);
        QCOMPARE(t.cashierId, std::optional<QString>());
        QCOMPARE(t.customerId, std::optional<QString>());
        QCOMPARE(t.subtotal, 22000);
        QCOMPARE(t.discount, 0);
        QCOMPARE(t.tax, 0);
        QCOMPARE(t.rounding, 0);
        QCOMPARE(t.total, 22000);
        QCOMPARE(t.paid, 50000);
        QCOMPARE(t.change, 28000);
        QCOMPARE(t.paymentMethod, PaymentMethod::cash);
        QCOMPARE(t.status, TransactionStatus::completed);
        QCOMPARE(t.note, std::optional<QString>());
        // A new sale gets one time for both stamps. The movements below must carry the same one,
        // so the whole sale shares a single reading of the clock.
        QCOMPARE(t.createdAt, t.updatedAt);
        QCOMPARE(t.deviceId, kDevice);
        QCOMPARE(t.syncedAt, std::optional<QDateTime>());

        const auto items = await(m_sales->getTransactionItems(id));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).productId, u"a"_s);
        QCOMPARE(items.at(0).nameSnapshot, u"Barang a"_s);
        QCOMPARE(items.at(0).skuSnapshot, std::optional<QString>(u"SKU-a"_s));
        QCOMPARE(items.at(0).priceSnapshot, 5000);
        QCOMPARE(items.at(0).costSnapshot, 2500);
        QCOMPARE(items.at(0).qty, 2);
        QCOMPARE(items.at(0).discount, 0);
        QCOMPARE(items.at(0).lineTotal, 10000);
        QCOMPARE(items.at(1).lineTotal, 12000);
        QCOMPARE(items.at(0).transactionId, id);

        const auto moves = readAll<StockMovement>(db(), StockMovementsTable::info());
        QCOMPARE(moves.size(), 2);
        // Movements hold the change in stock, so a sale writes the sold quantity with its sign
        // turned: 2 sold becomes -2.
        QCOMPARE(moves.at(0).qtyChange, -2);
        QCOMPARE(moves.at(1).qtyChange, -1);
        for (const StockMovement &m : moves) {
            QCOMPARE(m.type, StockMovementType::sale);
            // The pair of refType and refId is the link from a movement back to its sale.
            QCOMPARE(m.refType, std::optional<QString>(u"transaction"_s));
            QCOMPARE(m.refId, std::optional<QString>(id));
            QCOMPARE(m.note, std::optional<QString>());
            QCOMPARE(m.createdAt, t.createdAt);
            QCOMPARE(m.deviceId, kDevice);
        }
        // The sale was paid in full, so the debt ledger must stay untouched.
        QCOMPARE(rowCount(db(), "customer_debt_payments"), 0);
    }

    // The line without a variant comes second on purpose: a variant id carried over from the line
    // before it would show up on the second item or movement, where an empty value is expected.
    void variantIdOnLineAndMovement()
    {
        const QString id =
            await(m_sales->createSale(
                      {.deviceId = kDevice,
                       .invoiceNo = u"INV-2"_s,
                       .items = {line(u"kaos"_s, 50000, 1, u"merah"_s), line(u"kopi"_s, 5000, 3)},
                       .paid = 65000}))
                .saleId;
        const auto items = await(m_sales->getTransactionItems(id));
        const auto moves = readAll<StockMovement>(db(), StockMovementsTable::info());
        QCOMPARE(items.at(0).variantId, std::optional<QString>(u"merah"_s));
        QCOMPARE(moves.at(0).variantId, std::optional<QString>(u"merah"_s));
        QCOMPARE(items.at(1).variantId, std::optional<QString>());
        QCOMPARE(moves.at(1).variantId, std::optional<QString>());
    }

    // The expected points are one for each full 10000 of the total, rounded down: 22000 gives 2
    // and 9999 gives 0. In the tax row the price of 9000 alone would earn nothing, and only 9000 +
    // 1000 reaches the first point.
    void loyaltyPointsFromTheTotal_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<qint64>("points");
        QTest::newRow("22000 gives 2")
            << qint64(22000) << qint64(0) << int(PaymentMethod::cash) << false << qint64(2);
        QTest::newRow("9999 gives none")
            << qint64(9999) << qint64(0) << int(PaymentMethod::qris) << false << qint64(0);
        QTest::newRow("tax counts")
            << qint64(9000) << qint64(1000) << int(PaymentMethod::edc) << false << qint64(1);
        QTest::newRow("credit earns too")
            << qint64(30000) << qint64(0) << int(PaymentMethod::credit) << false << qint64(3);
        // The customer has deleted_at set and still earns, so the points update must not filter on
        // that column.
        QTest::newRow("hidden customer")
            << qint64(10000) << qint64(0) << int(PaymentMethod::cash) << true << qint64(1);
    }

    void loyaltyPointsFromTheTotal()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, tax);
        QFETCH(int, method);
        QFETCH(bool, hidden);
        QFETCH(qint64, points);
        const QString customer = addCustomer(hidden);
        const qint64 total = price + tax;
        const QString id = await(m_sales->createSale({.customerId = customer,
                                                      .deviceId = kDevice,
                                                      .invoiceNo = u"INV"_s,
                                                      .items = {line(u"p"_s, price, 1)},
                                                      .paid = total,
                                                      .paymentMethod = PaymentMethod(method),
                                                      .tax = tax}))
                               .saleId;
        // The hidden row relies on getById also finding customers whose deleted_at is set.
        const Customer after = *await(m_customers->getById(customer));
        QCOMPARE(after.points, points);
        const Transaction sale = await(m_sales->getRecentTransactions()).first();
        QCOMPARE(sale.id, id);
        QCOMPARE(sale.customerId, std::optional<QString>(customer));
        // No points, no write: updated_at stays as it was.
        QCOMPARE(after.updatedAt,
                 points > 0 ? sale.createdAt : QDateTime::fromSecsSinceEpoch(1000));
        // Earning points may move updated_at but must leave the creation time alone, whatever the
        // total.
        QCOMPARE(after.createdAt, QDateTime::fromSecsSinceEpoch(1000));
    }

    // The total of 30000 would earn 3 points, but no customer row matches the id. The sale must
    // neither fail on that nor create the missing customer.
    void unknownCustomerStillSells()
    {
        await(m_sales->createSale({.customerId = u"nobody"_s,
                                   .deviceId = kDevice,
                                   .invoiceNo = u"INV"_s,
                                   .items = {line(u"p"_s, 30000, 1)},
                                   .paid = 30000}));
        QCOMPARE(rowCount(db(), "transactions"), 1);
        QCOMPARE(rowCount(db(), "customers"), 0);
    }

    // The test sells 3 x 25000 = 75000, and change is paid minus total, so it goes below zero on a
    // short payment: 20000 - 75000 = -55000. For a credit sale that shortfall, turned positive, is
    // the debt.
    void creditLeavesTheUnpaidPartAsDebt_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<qint64>("debt"); // 0: no debt row
        QTest::newRow("nothing paid")
            << int(PaymentMethod::credit) << qint64(0) << qint64(-75000) << qint64(75000);
        QTest::newRow("part paid")
            << int(PaymentMethod::credit) << qint64(20000) << qint64(-55000) << qint64(55000);
        QTest::newRow("paid in full")
            << int(PaymentMethod::credit) << qint64(75000) << qint64(0) << qint64(0);
        // Paying more than the total gives ordinary change of 5000. It must not turn into a
        // negative debt, which would count as money owed to the customer.
        QTest::newRow("paid over")
            << int(PaymentMethod::credit) << qint64(80000) << qint64(5000) << qint64(0);
        // The change is the same -75000 as in the first row, yet no debt arises: the payment
        // method decides, not the negative change alone.
        QTest::newRow("cash short is no debt")
            << int(PaymentMethod::cash) << qint64(0) << qint64(-75000) << qint64(0);
    }

    void creditLeavesTheUnpaidPartAsDebt()
    {
        QFETCH(int, method);
        QFETCH(qint64, paid);
        QFETCH(qint64, change);
        QFETCH(qint64, debt);
        const QString customer = addCustomer();
        const QString id = await(m_sales->createSale({.customerId = customer,
                                                      .deviceId = kDevice,
                                                      .invoiceNo = u"INV-U"_s,
                                                      .items = {line(u"p"_s, 25000, 3)},
                                                      .paid = paid,
                                                      .paymentMethod = PaymentMethod(method)}))
                               .saleId;
        QCOMPARE(await(m_sales->getRecentTransactions()).first().change, change);
        const auto ledger = readAll<CustomerDebtPayment>(db(), CustomerDebtPaymentsTable::info());
        // The customer is new, so the outstanding debt can come from this sale only and must equal
        // the one ledger row checked below.
        QCOMPARE(await(m_customers->outstandingDebt(customer)), debt);
        // Without debt the ledger has to be empty, and the checks further down call first(), which
        // needs at least one row.
        if (debt == 0) {
            QCOMPARE(ledger.size(), 0);
            return;
        }
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(ledger.first().customerId, customer);
        QCOMPARE(ledger.first().transactionId, std::optional<QString>(id));
        QCOMPARE(ledger.first().amount, debt);
        QCOMPARE(ledger.first().note, std::optional<QString>());
        QCOMPARE(ledger.first().deviceId, kDevice);
    }

    // None of these sales names a customer, which is what the credit row is refused for. The
    // largest 64-bit price is a valid number by itself; it is the quantity of 2 that pushes the
    // line total out of range.
    void refusedBeforeAnyWrite_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noLines");
        QTest::newRow("credit without customer")
            << int(PaymentMethod::credit) << qint64(75000)
            << u"Transaksi utang wajib mengaitkan pelanggan (customerId)."_s << false;
        QTest::newRow("amount past 64 bits")
            << int(PaymentMethod::cash) << std::numeric_limits<qint64>::max()
            << u"Jumlah transaksi terlalu besar"_s << false;
        QTest::newRow("no lines") << int(PaymentMethod::cash) << qint64(0)
                                  << u"Tidak ada barang yang dijual"_s << true;
    }

    void refusedBeforeAnyWrite()
    {
        QFETCH(int, method);
        QFETCH(qint64, price);
        QFETCH(QString, message);
        QFETCH(bool, noLines);
        // The spy is attached before the call, so an announcement sent during createSale itself
        // would be counted too.
        QSignalSpy announced(&db(), &AppDatabase::tablesChanged);
        QList<SaleItemInput> items;
        if (!noLines)
            items.append(line(u"p"_s, price, 2));
        const QFuture<Receipt> sale = m_sales->createSale({.deviceId = kDevice,
                                                           .invoiceNo = u"INV-X"_s,
                                                           .items = items,
                                                           .paid = 2000,
                                                           .paymentMethod = PaymentMethod(method)});
        QVERIFY(sale.isFinished()); // at once, without a trip to the database
        QCOMPARE(failureOf(sale), message);
        QCOMPARE(businessRows(db()), 0);
        QCOMPARE(announced.count(), 0);
    }

    // Each row names the table in which one insert will be refused. Together they break the sale
    // at different stages, so the rollback is tested with different rows already written.
    void failingWriteRollsBackTheWholeSale_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("second line") << QString::fromLatin1(TransactionItemsTable::kName);
        QTest::newRow("movement") << QString::fromLatin1(StockMovementsTable::kName);
        QTest::newRow("debt") << QString::fromLatin1(CustomerDebtPaymentsTable::kName);
    }

    void failingWriteRollsBackTheWholeSale()
    {
        QFETCH(QString, table);
        const QString customer = addCustomer();
        // A real SQLite failure in the middle of the sale: the second row into
        // `table` aborts (the first for the debt ledger, which gets only one).
        const QByteArray name = table.toLatin1();
        // The threshold is the number of rows allowed in before the refusal. With two lines sold,
        // >= 1 lets the first row of the table through and stops the second. The ledger gets a
        // single row, so it needs >= 0, which refuses at once.
        const bool ledger = table == QLatin1String(CustomerDebtPaymentsTable::kName);
        refuseWrites(db(), {.table = name.constData(),
                            .when = u"(SELECT COUNT(*) FROM \""_s + table + u"\") >= "_s +
                                    (ledger ? u"0"_s : u"1"_s)});

        QSignalSpy announced(&db(), &AppDatabase::tablesChanged);
        // The sale is built to touch everything: two lines, two movements, a debt of 30000 + 2 x
        // 20000 = 70000, and a total high enough to earn points.
        const QString error = failureOf(
            m_sales->createSale({.customerId = customer,
                                 .deviceId = kDevice,
                                 .invoiceNo = u"INV-F"_s,
                                 .items = {line(u"a"_s, 30000, 1), line(u"b"_s, 20000, 2)},
                                 .paid = 0,
                                 .paymentMethod = PaymentMethod::credit}));
        // The text of the refused write has to reach the caller. It also shows that the sale got
        // as far as the database and was not turned down earlier by the checks on its input.
        QVERIFY2(error.contains(u"disk penuh"_s), qPrintable(error));
        QCOMPARE(businessRows(db()), 0);
        // The customer row is not part of businessRows, so its rollback is checked here: neither
        // points nor updated_at may have moved.
        const Customer after = *await(m_customers->getById(customer));
        QCOMPARE(after.points, 0);
        QCOMPARE(after.updatedAt, QDateTime::fromSecsSinceEpoch(1000));
        // Delivers events still waiting in the queue. Without this a count of 0 could just mean
        // that an announcement had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(announced.count(), 0);
    }

    void recentTransactionsAreTheNewestHundred()
    {
        // 150 sales stored in shuffled time order.
        QList<qint64> times;
        for (qint64 i = 0; i < 150; ++i)
            times << 1'700'000'000 + i * 60;
        // A fixed seed gives the same order on each run with the same standard library, so a
        // failure can be repeated.
        std::mt19937 shuffle(7);
        std::shuffle(times.begin(), times.end(), shuffle);
        // The rows are inserted directly because the test has to choose created_at. The ids are
        // built from the times, which are 60 seconds apart and therefore unique.
        await(db().transaction([times](SQLite::Database &c) {
            for (qint64 seconds : times) {
                TransactionsCompanion row;
                row.id = u"t"_s + QString::number(seconds);
                row.invoiceNo = QString::number(seconds);
                row.subtotal = qint64(1);
                row.discount = qint64(0);
                row.tax = qint64(0);
                row.rounding = qint64(0);
                row.total = qint64(1);
                row.paid = qint64(1);
                row.change = qint64(0);
                row.paymentMethod = PaymentMethod::cash;
                row.status = TransactionStatus::completed;
                row.createdAt = QDateTime::fromSecsSinceEpoch(seconds);
                row.updatedAt = QDateTime::fromSecsSinceEpoch(seconds);
                row.deviceId = kDevice;
                sql::insert(c, TransactionsTable::info(), row);
            }
        }));
        const auto recent = await(m_sales->getRecentTransactions());
        QCOMPARE(recent.size(), 100);
        // Index 0 must be the newest, at 149 minutes past the start, and index 99 the one at 50
        // minutes. The 50 oldest sales fall outside the limit.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(recent.at(i).createdAt.toSecsSinceEpoch(), 1'700'000'000 + (149 - i) * 60);

        // Sales of the same second: the one written last comes first.
        const QString first = await(m_sales->createSale({.deviceId = kDevice,
                                                         .invoiceNo = u"A"_s,
                                                         .items = {line(u"p"_s, 1, 1)},
                                                         .paid = 1}))
                                  .saleId;
        const QString second = await(m_sales->createSale({.deviceId = kDevice,
                                                          .invoiceNo = u"B"_s,
                                                          .items = {line(u"p"_s, 1, 1)},
                                                          .paid = 1}))
                                   .saleId;
        const auto newest = await(m_sales->getRecentTransactions());
        QCOMPARE(newest.at(0).id, second);
        QCOMPARE(newest.at(1).id, first);
    }

    // Page after page, newest first, the same order as the first 100 and every
    // sale once, also where many sales share one second (ties by file order),
    // whatever the page size.
    // The history of one person, or all, with the names of who served; a
    // removed cashier's sales keep the name, the owner's name none.
    void historyOfOnePerson()
    {
        CashierRepository cashiers(db());
        Cashier ani;
        // createCashier answers only the id here, so the Cashier that goes with the sale is put
        // together by hand from that id and the name.
        ani.id = await(cashiers.createCashier(u"Ani"_s, u"1234"_s));
        ani.name = u"Ani"_s;
        // Even numbers are served by Ani and odd ones by nobody named, which the filter later
        // treats as the owner: INV-2 and INV-4 are hers, and INV-1, INV-3 and INV-5 the owner's.
        for (int n = 1; n <= 5; ++n) {
            await(
                m_sales->createSale({.invoiceNo = u"INV-%1"_s.arg(n),
                                     .items = {line(u"a"_s, 1000, 1)},
                                     .paid = 1000,
                                     .servedBy = n % 2 == 0 ? std::optional(ani) : std::nullopt}));
        }
        // Removed before the first query, so each name found below was looked up for a cashier who
        // is already deleted.
        await(cashiers.softDeleteCashier(ani.id));
        const auto invoicesOf = [](const SaleRepository::SalesPage &page) {
            QStringList out;
            for (const Transaction &sale : page.sales)
                out << sale.invoiceNo;
            return out;
        };
        const SaleRepository::SalesPage all = await(m_sales->getTransactionsPage());
        QCOMPARE(all.sales.size(), 5);
        // Exactly one entry: the two sales by Ani share it, and the owner's three add none.
        QCOMPARE(all.cashierNames, (QHash<QString, QString>{{ani.id, u"Ani"_s}}));
        // With a page size of 1 the person has to be filtered before the page is cut. Otherwise
        // the newest sale, INV-5, would use up the page and hers would come back empty.
        const SaleRepository::SalesPage hers =
            await(m_sales->getTransactionsPage({}, std::nullopt, 1, SalesPerson::cashier(ani.id)));
        QCOMPARE(invoicesOf(hers), QStringList{u"INV-4"_s});
        QVERIFY(hers.next);
        // The position says only where to go on, so the same person is passed again for the second
        // page.
        QCOMPARE(invoicesOf(await(
                     m_sales->getTransactionsPage({}, hers.next, 1, SalesPerson::cashier(ani.id)))),
                 QStringList{u"INV-2"_s});
        // The text INV fits all five invoice numbers, so it is the person that narrows the list to
        // three. This also checks that the text and the person work together.
        const SaleRepository::SalesPage owners =
            await(m_sales->getTransactionsPage(u"INV"_s, std::nullopt, 100, SalesPerson::owner()));
        QCOMPARE(invoicesOf(owners), (QStringList{u"INV-5"_s, u"INV-3"_s, u"INV-1"_s}));
        QVERIFY(owners.cashierNames.isEmpty());
    }

    // Sizes 100 and 7 do not divide evenly into groups of six, so pages end in the middle of sales
    // that share a time. For example, 100 = 16 x 6 + 4 stops after the fourth of a group.
    void pagesWalkTheWholeHistory_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::newRow("100") << 100;
        QTest::newRow("7") << 7;
        QTest::newRow("1") << 1;
    }

    void pagesWalkTheWholeHistory()
    {
        QFETCH(int, pageSize);
        QList<qint64> times;
        // Integer division gives i = 0 to 5 the same minute, then 6 to 11 the next, so 240 sales
        // spread over 40 distinct times.
        for (qint64 i = 0; i < 240; ++i)
            times << 1'700'000'000 + (i / 6) * 60; // six sales in each minute
        std::mt19937 shuffle(11);
        std::shuffle(times.begin(), times.end(), shuffle);
        await(db().transaction([times](SQLite::Database &c) {
            int n = 0;
            for (qint64 seconds : times) {
                TransactionsCompanion row;
                row.id = u"t"_s + QString::number(n);
                // The increment comes after the id was built, so id and invoice share a number
                // while the status below sees the next one. Rows 4, 9, 14 and so on become void,
                // 48 in all.
                row.invoiceNo = u"INV-"_s + QString::number(n++);
                row.subtotal = qint64(1);
                row.discount = qint64(0);
                row.tax = qint64(0);
                row.rounding = qint64(0);
                row.total = qint64(1);
                row.paid = qint64(1);
                row.change = qint64(0);
                row.paymentMethod = PaymentMethod::cash;
                row.status =
                    n % 5 == 0 ? TransactionStatus::voidStatus : TransactionStatus::completed;
                row.createdAt = QDateTime::fromSecsSinceEpoch(seconds);
                row.updatedAt = QDateTime::fromSecsSinceEpoch(seconds);
                row.deviceId = kDevice;
                sql::insert(c, TransactionsTable::info(), row);
            }
        }));
        QList<Transaction> walked;
        // An empty position asks for the first page. After that each page supplies the position
        // for the next, and an empty one ends the walk.
        std::optional<SaleRepository::SalesPosition> next;
        int pages = 0;
        do {
            const SaleRepository::SalesPage page =
                await(m_sales->getTransactionsPage({}, next, pageSize));
            QVERIFY(page.sales.size() <= pageSize);
            walked += page.sales;
            next = page.next;
            // Size 1 needs exactly 240 pages, so this allows the longest correct walk and stops
            // one that would otherwise go on forever.
            QVERIFY(++pages <= 240);
        } while (next);
        QCOMPARE(walked.size(), 240); // every status is listed
        // Rounds up: 240 sales take 3 pages of 100, 35 of 7 or 240 of 1. The last case also shows
        // that a final full page reports no next one, as an empty extra page would make 241.
        QCOMPARE(pages, (240 + pageSize - 1) / pageSize);
        QStringList ids;
        for (qsizetype i = 0; i < walked.size(); ++i) {
            ids << walked.at(i).id;
            if (i > 0)
                QVERIFY(walked.at(i - 1).createdAt >= walked.at(i).createdAt);
        }
        // removeDuplicates returns how many entries it dropped. With 240 rows walked, 0 means that
        // none was repeated and so none was skipped.
        QCOMPARE(ids.removeDuplicates(), 0);
        const QList<Transaction> recent = await(m_sales->getRecentTransactions());
        // Compares whole records, so sales of the same second must be ordered alike by both
        // queries.
        QCOMPARE(walked.mid(0, 100), recent);
    }

    // The receipt createSale answers is built in the sale's own job from the
    // rows it stored: the figures, lines and time as stored, the shop as the
    // settings hold it, who served. Reopened from the history it is the same
    // receipt, who served included: the sale records its cashier.
    void saleReceiptIsWhatWasStored()
    {
        SettingsRepository settings(db());
        await(settings.set(SettingKeys::kStoreName, u"Warung Sari"_s));
        await(settings.set(SettingKeys::kStoreAddress, u"Jl. Melati No. 5"_s));
        await(settings.set(SettingKeys::kStorePhone, u"0812"_s));
        await(settings.set(SettingKeys::kReceiptFooter, u"Sampai jumpa"_s));
        // The names are replaced so that they no longer follow from the product id. The receipt
        // then has to print the name given with the sale.
        SaleItemInput tea = line(u"teh"_s, 5000, 3);
        tea.name = u"Teh Botol"_s;
        SaleItemInput shirt = line(u"kaos"_s, 8000, 2, u"v1"_s);
        shirt.name = u"Kaos - Merah"_s;

        Cashier budi;
        budi.id = await(CashierRepository(db()).createCashier(u"Budi"_s, u"1234"_s));
        budi.name = u"Budi"_s;

        // One second of room on each side, because the stored time is in whole seconds and may lie
        // slightly before the clock reading taken just ahead of the sale.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const Receipt r = await(m_sales->createSale({.deviceId = kDevice,
                                                     .invoiceNo = u"INV-20250131-142305-3f9c2a1b"_s,
                                                     .items = {tea, shirt},
                                                     .paid = 36410,
                                                     .paymentMethod = PaymentMethod::cash,
                                                     .tax = 3410,
                                                     .servedBy = budi}));
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        QCOMPARE(r.storeName, u"Warung Sari"_s);
        QCOMPARE(r.storeAddress, u"Jl. Melati No. 5"_s);
        QCOMPARE(r.storePhone, u"0812"_s);
        QCOMPARE(r.storeEmail, QString());
        QCOMPARE(r.footer, u"Sampai jumpa"_s);
        // Each entry holds name, quantity, unit price and line total. The totals 15000 and 16000
        // make the subtotal of 31000; with 3410 tax that is 34410, and 36410 paid leaves 2000.
        QCOMPARE(r.lines, (QList<ReceiptLine>{{u"Teh Botol"_s, 3, 5000, 15000},
                                              {u"Kaos - Merah"_s, 2, 8000, 16000}}));
        QCOMPARE(r.subtotal, 31000);
        QCOMPARE(r.tax, 3410);
        QCOMPARE(r.total, 34410);
        QCOMPARE(r.paid, 36410);
        QCOMPARE(r.change, 2000);
        QCOMPARE(r.paymentMethod, PaymentMethod::cash);
        QCOMPARE(r.edcBank, std::nullopt);
        QCOMPARE(r.cashierName, std::optional(u"Budi"_s));
        QCOMPARE(r.invoiceNo, u"INV-20250131-142305-3f9c2a1b"_s);
        QCOMPARE(r.dateTime.timeSpec(), Qt::UTC);
        QVERIFY(before <= r.dateTime && r.dateTime <= after);

        const Transaction stored = await(m_sales->getRecentTransactions()).constFirst();
        QCOMPARE(r.saleId, stored.id);
        QCOMPARE(r.dateTime, stored.createdAt);
        QCOMPARE(stored.cashierId, std::optional(budi.id));
        // Compares the complete receipt rebuilt from the stored rows with the one createSale
        // returned. The settings have not changed in between, so even the shop details must agree.
        QCOMPARE(await(m_sales->getSaleReceipt(r.saleId)), r);
    }

    void saleReceiptDefaults_data()
    {
        // The optional separates a setting that was never stored from one stored as an empty
        // string. The two must give different footers but the same shop name.
        QTest::addColumn<std::optional<QString>>("storeName");
        QTest::addColumn<std::optional<QString>>("footer");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedFooter");
        const std::optional<QString> missing;
        QTest::newRow("nothing set")
            << missing << missing << u"Toko"_s << u"Terima kasih atas kunjungan Anda"_s;
        QTest::newRow("empty values")
            << std::optional(QString()) << std::optional(QString()) << u"Toko"_s << QString();
    }

    // A receipt handed out at the counter always names the shop; a footer
    // stored empty prints empty.
    void saleReceiptDefaults()
    {
        QFETCH(std::optional<QString>, storeName);
        QFETCH(std::optional<QString>, footer);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedFooter);
        SettingsRepository settings(db());
        // A missing value skips the write, so no row exists for that key and the fallback is what
        // gets tested.
        if (storeName)
            await(settings.set(SettingKeys::kStoreName, *storeName));
        if (footer)
            await(settings.set(SettingKeys::kReceiptFooter, *footer));
        const Receipt r = await(m_sales->createSale({.deviceId = kDevice,
                                                     .invoiceNo = u"INV-1"_s,
                                                     .items = {line(u"p"_s, 700, 1)},
                                                     .paid = 700}));
        QCOMPARE(r.storeName, expectedName);
        QCOMPARE(r.footer, expectedFooter);
        QCOMPARE(r.storeAddress, QString());
        QCOMPARE(r.cashierName, std::nullopt);
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.total, 700);
    }

    // The receipt is part of the sale's job: when it cannot be read, the sale
    // is not stored either, and the cart stays to be sold again.
    void saleWithoutItsReceiptIsNotStored()
    {
        // Only the settings table is taken away. The tables of the sale keep their names, so
        // businessRows can still count them, and its 0 shows that the sale was undone.
        await(db().run(
            [](SQLite::Database &c) { c.exec("ALTER TABLE settings RENAME TO settings_gone"); }));
        QVERIFY(!failureOf(m_sales->createSale({.deviceId = kDevice,
                                                .invoiceNo = u"INV-1"_s,
                                                .items = {line(u"p"_s, 700, 1)},
                                                .paid = 700}))
                     .isEmpty());
        QCOMPARE(businessRows(db()), 0);
        AppDatabase broken([] { return QString(); });
        // A failing database must also be reported through the future. The temporary repository
        // lives until the end of the whole expression, so it still exists while failureOf looks at
        // the result.
        QVERIFY(!failureOf(SaleRepository(broken).createSale(
                               {.invoiceNo = u"INV-2"_s, .items = {line(u"p"_s, 700, 1)}}))
                     .isEmpty());
    }

    // The receipt of a stored sale: its own figures and lines, the bank of a
    // card sale without "EDC: ", the settings as stored (an empty store name
    // stays empty), the defaults for missing ones, no cashier.
    void storedSaleReceipt()
    {
        // 3 x 5000 plus 1500 tax is 16500, paid exactly. The bank is given only inside the note,
        // and the receipt must take it from there.
        const QString id = await(m_sales->createSale({.deviceId = kDevice,
                                                      .invoiceNo = u"INV-9"_s,
                                                      .items = {line(u"a"_s, 5000, 3)},
                                                      .note = u"EDC: BCA"_s,
                                                      .paid = 16500,
                                                      .paymentMethod = PaymentMethod::edc,
                                                      .tax = 1500}))
                               .saleId;
        Receipt receipt = await(m_sales->getSaleReceipt(id));
        QCOMPARE(receipt.storeName, u"Toko"_s);
        QCOMPARE(receipt.footer, u"Terima kasih atas kunjungan Anda"_s);
        QCOMPARE(receipt.invoiceNo, u"INV-9"_s);
        QCOMPARE(receipt.subtotal, 15000);
        QCOMPARE(receipt.tax, 1500);
        QCOMPARE(receipt.total, 16500);
        QCOMPARE(receipt.paid, 16500);
        QCOMPARE(receipt.change, 0);
        QCOMPARE(receipt.paymentMethod, PaymentMethod::edc);
        QCOMPARE(receipt.edcBank, std::optional<QString>(u"BCA"_s));
        QCOMPARE(receipt.cashierName, std::nullopt);
        QCOMPARE(receipt.lines.size(), 1);
        QCOMPARE(receipt.lines.constFirst().lineTotal, 15000);
        const Transaction stored = await(m_sales->getRecentTransactions()).constFirst();
        QCOMPARE(receipt.dateTime, stored.createdAt);

        // The settings change after the sale was stored. Reopening the receipt must show the new
        // values, so the shop details are read at that moment and not kept with the sale.
        SettingsRepository settings(db());
        await(settings.setMany({{SettingKeys::kStoreName, QString()},
                                {SettingKeys::kStoreAddress, u"Jl. Melati 3"_s},
                                {SettingKeys::kReceiptFooter, QString()}}));
        receipt = await(m_sales->getSaleReceipt(id));
        // Here an empty name stays empty, while createSale puts the default in its place. The two
        // ways to a receipt differ on this point.
        QCOMPARE(receipt.storeName, QString());
        QCOMPARE(receipt.storeAddress, u"Jl. Melati 3"_s);
        QCOMPARE(receipt.footer, QString());

        // An unknown id makes the future fail with a message, so no blank receipt is returned.
        QVERIFY(failureOf(m_sales->getSaleReceipt(u"tidak-ada"_s)).contains(u"tidak ditemukan"_s));
    }

    // The products are neither in alphabetical nor in reverse order, so sorting by product id
    // either way would be noticed.
    void itemsOfOneSaleInWrittenOrder()
    {
        const QString one =
            await(m_sales->createSale({.deviceId = kDevice,
                                       .invoiceNo = u"1"_s,
                                       .items = {line(u"zeta"_s, 1, 1), line(u"alfa"_s, 2, 1),
                                                 line(u"mid"_s, 3, 1)},
                                       .paid = 6}))
                .saleId;
        // A second sale puts a foreign line into the table, which must not appear among the items
        // of the first.
        await(m_sales->createSale(
            {.deviceId = kDevice, .invoiceNo = u"2"_s, .items = {line(u"x"_s, 1, 1)}, .paid = 1}));
        QStringList products;
        for (const TransactionItem &item : await(m_sales->getTransactionItems(one)))
            products << item.productId;
        QCOMPARE(products, (QStringList{u"zeta"_s, u"alfa"_s, u"mid"_s}));
        // An unknown sale gives an empty list here and no failure, unlike getSaleReceipt.
        QCOMPARE(await(m_sales->getTransactionItems(u"none"_s)).size(), 0);
    }
};

// Starts the tests with a QCoreApplication and no graphical interface, which is enough for the
// event processing used above. The include that follows is needed because a class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSaleRepository)
#include "tst_sale_repository.moc"
