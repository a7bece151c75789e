/*
 * Checks how ShiftRepository reckons the cash drawer, using sales, refunds, voids, repayments and
 * cash movements written by the real repositories into one database. init() gives each test, and
 * each data row, a new database with one customer and no open shift. happen() turns short texts
 * such as "cash:22000:50000" into repository calls, sell() makes the sales, and the reports are
 * then compared term by term through termsOf() and termsIn(). The order of events matters: a row
 * counts in the shift that is open when it is made. Raw SQL is used where a case needs rows or
 * clock times that the repositories would not write.
 */
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/refund_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
#include "support/await_future.h"
#include "support/temp_database.h"

#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Has to differ from the id this computer gives itself, so that sales under it are another till's.
const QString kOtherComputer = u"till-2"_s;

// One line of one unit, so the price alone is the total of the sale.
SaleItemInput item(qint64 price)
{
    return SaleItemInput{.productId = u"p1"_s,
                         .variantId = std::nullopt,
                         .name = u"Teh"_s,
                         .sku = u"T1"_s,
                         .price = price,
                         .costPrice = price / 2,
                         .qty = 1};
}

// "opening=100000 cash_sales=22000": the terms a case expects, the others 0.
QMap<QString, qint64> termsOf(const QString &text)
{
    // All eight terms start at 0, so a term that a case does not name is checked to be 0 and not
    // left out. "cash_out=-25000" sets cash_out to -25000. A misspelt name would add a ninth key
    // and fail the comparison instead of being ignored.
    QMap<QString, qint64> terms{{u"opening"_s, 0},      {u"cash_sales"_s, 0}, {u"credit_cash"_s, 0},
                                {u"repayments"_s, 0},   {u"cash_in"_s, 0},    {u"cash_out"_s, 0},
                                {u"refunds_cash"_s, 0}, {u"voids_cash"_s, 0}};
    for (const QString &pair : text.split(u' ', Qt::SkipEmptyParts))
        terms[pair.section(u'=', 0, 0)] = pair.section(u'=', 1).toLongLong();
    return terms;
}

// Takes the cash section without its total lines, which leaves the amounts the expected cash is
// added up from. The result is compared with termsOf() as a whole map, so the report has to list a
// term even when it is 0.
QMap<QString, qint64> termsIn(const ShiftReport &report)
{
    QMap<QString, qint64> terms;
    for (const ShiftReportLine &line : report.linesOf(ShiftReportLine::Section::Cash)) {
        if (!line.total)
            terms.insert(line.key, line.amount);
    }
    return terms;
}

// Gives -1 for a line the report does not have. No case expects that amount, so a missing line
// shows up as a failed comparison and not as a null pointer.
qint64 amountOf(const ShiftReport &report, const QString &key)
{
    const ShiftReportLine *line = report.line(key);
    return line ? line->amount : -1;
}

// Creates the cashier in the database and builds a matching record by hand. The id and the name
// are filled in here; the other fields keep their defaults.
Cashier cashierNamed(CashierRepository &cashiers, const QString &name)
{
    Cashier cashier;
    cashier.id = await(cashiers.createCashier(name, u"1234"_s));
    cashier.name = name;
    return cashier;
}

} // namespace

class TestShiftRepository : public QObject
{
    Q_OBJECT

private:
    // The repositories below are made from a reference to this database, so it has to be created
    // before them and destroyed after them.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ShiftRepository> m_shifts;
    std::unique_ptr<SaleRepository> m_sales;
    std::unique_ptr<CustomerRepository> m_customers;
    // The id of the customer made in init(). Credit sales and repayments share this one customer,
    // so a repayment in a case lowers the same balance that its credit sales raise.
    QString m_customer;

    // The first star opens the unique_ptr, the second is TempDatabase's own and gives the
    // AppDatabase.
    AppDatabase &db() { return **m_db; }

    // Makes a sale of one item and returns its receipt. Invoice numbers count up from INV-1 within
    // a test, other computers' sales included, and the cases name sales by them. An empty device
    // means this computer. Paid may be above the total, which is a sale with change.
    Receipt sell(PaymentMethod method, qint64 total, qint64 paid, const QString &device = {},
                 std::optional<Cashier> servedBy = std::nullopt)
    {
        SaleRepository::NewSale sale;
        sale.deviceId = device;
        sale.invoiceNo = u"INV-"_s + QString::number(++m_invoice);
        sale.items = {item(total)};
        sale.paid = paid;
        sale.paymentMethod = method;
        sale.servedBy = std::move(servedBy);
        // Just credit sales get the customer, so sales by other methods leave the customer's
        // balance alone.
        if (method == PaymentMethod::credit)
            sale.customerId = m_customer;
        return await(m_sales->createSale(sale));
    }

    // One event of a case: "cash:22000:50000" (method, total, paid),
    // "repay:30000", "in:100000", "out:25000", "refund:INV-2" (every unit of
    // that sale back), "void:INV-2"; "other:" before a sale makes it another
    // computer's; "before:" a sale made before the shift opened.
    void happen(const QString &event)
    {
        const QStringList part = event.split(u':');
        if (part[0] == u"refund"_s || part[0] == u"void"_s) {
            // Cases name a sale by its invoice number but the repositories want its id. The sale
            // must therefore have been made earlier in the same test.
            const QString saleId =
                text(u"SELECT id FROM transactions WHERE invoice_no = '%1'"_s.arg(part[1]));
            RefundRepository undo(db());
            if (part[0] == u"void"_s) {
                // A void takes the whole sale and needs no list of lines, so it ends here; a
                // refund goes on to name what comes back.
                await(undo.voidSale({saleId, u"Transaksi ganda"_s, {}, {}}));
                return;
            }
            // Starts with no lines. The loop then adds every item of the sale with its full
            // quantity, which makes it a return of the whole sale.
            RefundRepository::RefundRequest request{saleId, {}, u"Rusak"_s, {}, {}};
            for (const TransactionItem &line : await(m_sales->getTransactionItems(saleId)))
                request.lines.append({line.id, line.qty, true});
            await(undo.createRefund(request));
        } else if (part[0] == u"repay"_s) {
            await(m_customers->recordDebtPayment(part[1].toLongLong(), m_customer));
        } else if (part[0] == u"in"_s || part[0] == u"out"_s) {
            // "in" and "out" share a call and differ in the direction; the amount is positive both
            // ways. The reason is filled in because a movement with a blank one is refused.
            await(m_shifts->recordCashMovement(
                {part[0] == u"in"_s ? CashDirection::in : CashDirection::out, part[1].toLongLong(),
                 u"Alasan"_s, std::nullopt}));
        } else if (part[0] == u"other"_s) {
            // The prefix moves the rest along by one: in "other:cash:80000:100000" the method is
            // part 1, the total part 2 and the paid amount part 3.
            sell(paymentMethodFromStored(part[1]), part[2].toLongLong(), part[3].toLongLong(),
                 kOtherComputer);
        } else {
            // Whatever matched no word above is read as a sale, with its first part as the stored
            // name of the payment method.
            sell(paymentMethodFromStored(part[0]), part[1].toLongLong(), part[2].toLongLong());
        }
    }

    // Gives the first column of the first row as text. The query is captured by value as a
    // std::string, so the job has its own copy; count() and exec() do the same.
    QString text(const QString &sql)
    {
        const std::string query = sql.toStdString();
        return await(db().run([query](SQLite::Database &c) {
            return QString::fromStdString(c.execAndGet(query).getString());
        }));
    }

    qint64 count(const QString &sql)
    {
        const std::string text = sql.toStdString();
        return await(
            db().run([text](SQLite::Database &c) { return c.execAndGet(text).getInt64(); }));
    }

    void exec(const QString &sql)
    {
        const std::string text = sql.toStdString();
        await(db().run([text](SQLite::Database &c) { c.exec(text); }));
    }

    // The number of the last invoice made. sell() raises it before use, so the first sale is
    // INV-1.
    int m_invoice = 0;

private Q_SLOTS:
    // Qt Test calls this before every test and every data row. The database comes first because
    // the repositories take a reference to it, and the customer last because it is made through
    // one of them. The invoice counter must go back to 0 as the same object runs all tests, and
    // cases count on fixed numbers such as INV-2.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_shifts = std::make_unique<ShiftRepository>(db());
        m_sales = std::make_unique<SaleRepository>(db());
        m_customers = std::make_unique<CustomerRepository>(db());
        m_customer = await(m_customers->createCustomer(u"Bu Sari"_s)).id;
        m_invoice = 0;
    }

    // Lets go of the repositories before the database they refer to.
    void cleanup()
    {
        m_customers.reset();
        m_sales.reset();
        m_shifts.reset();
        m_db.reset();
    }

    // Every term of the expected cash comes from its own ledger, and only
    // from rows made on this computer inside the shift. The X report while
    // open and the Z report at the closing give the same terms.
    void expectedCashTermByTerm_data()
    {
        // The columns are the opening cash, the events after opening, the terms that are not 0,
        // their sum, the cash counted at closing, and the wording of the difference.
        QTest::addColumn<qint64>("opening");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<QString>("difference");

        QTest::newRow("a shift with no sales")
            << qint64(200000) << QStringList{} << u"opening=200000"_s << qint64(200000)
            << qint64(200000) << u"Pas"_s;
        // 50000 is handed over and 28000 goes back as change, so the drawer gains the total of
        // 22000 and not the amount paid.
        QTest::newRow("a cash sale with change")
            << qint64(100000) << QStringList{u"cash:22000:50000"_s}
            << u"opening=100000 cash_sales=22000"_s << qint64(122000) << qint64(122000) << u"Pas"_s;
        // The 55000 still owed is not in the drawer; the 20000 paid at the counter is the whole
        // term.
        QTest::newRow("a credit sale paid partly in cash")
            << qint64(0) << QStringList{u"credit:75000:20000"_s} << u"credit_cash=20000"_s
            << qint64(20000) << qint64(20000) << u"Pas"_s;
        // Paying more than the total gives change on a credit sale too: 100000 less 25000 is
        // 75000.
        QTest::newRow("a credit sale paid in full with change")
            << qint64(0) << QStringList{u"credit:75000:100000"_s} << u"credit_cash=75000"_s
            << qint64(75000) << qint64(75000) << u"Pas"_s;
        QTest::newRow("a debt repayment")
            << qint64(50000) << QStringList{u"repay:30000"_s} << u"opening=50000 repayments=30000"_s
            << qint64(80000) << qint64(80000) << u"Pas"_s;
        // Cash out is a negative term, so the expected cash is a plain sum: 50000 + 100000 - 25000
        // = 125000.
        QTest::newRow("cash in and cash out")
            << qint64(50000) << QStringList{u"in:100000"_s, u"out:25000"_s}
            << u"opening=50000 cash_in=100000 cash_out=-25000"_s << qint64(125000) << qint64(125000)
            << u"Pas"_s;
        QTest::newRow("QRIS, card and transfer are not cash")
            << qint64(10000)
            << QStringList{u"qris:15000:15000"_s, u"edc:40000:40000"_s, u"transfer:9000:9000"_s}
            << u"opening=10000"_s << qint64(10000) << qint64(10000) << u"Pas"_s;
        QTest::newRow("a surplus") << qint64(100000) << QStringList{u"cash:20000:20000"_s}
                                   << u"opening=100000 cash_sales=20000"_s << qint64(120000)
                                   << qint64(125000) << u"Lebih Rp 5.000"_s;
        // The difference is 90000 - 120000 = -30000. The text carries the sign as a word, "Kurang"
        // for too little and "Lebih" for too much, and prints the amount without a minus.
        QTest::newRow("a shortfall") << qint64(100000) << QStringList{u"cash:20000:50000"_s}
                                     << u"opening=100000 cash_sales=20000"_s << qint64(120000)
                                     << qint64(90000) << u"Kurang Rp 30.000"_s;
        // An undo counts in the shift it was made in, whichever shift sold
        // the goods: the tea sold before this shift comes back in it.
        QTest::newRow("a cash refund of an earlier shift's sale")
            << qint64(100000) << QStringList{u"refund:INV-1"_s}
            << u"opening=100000 refunds_cash=-7000"_s << qint64(93000) << qint64(93000) << u"Pas"_s;
        // INV-2 is this shift's first sale, since the one made before the shift took INV-1. The
        // void does not remove the sale from cash_sales; it appears as a term of its own, and the
        // two cancel out.
        QTest::newRow("a cash sale voided in its shift")
            << qint64(50000) << QStringList{u"cash:22000:50000"_s, u"void:INV-2"_s}
            << u"opening=50000 cash_sales=22000 voids_cash=-22000"_s << qint64(50000)
            << qint64(50000) << u"Pas"_s;
        // Off what the customer still owes first (54.000: 1.000 was repaid
        // before the shift), the rest in cash: the 20.000 paid and that 1.000.
        QTest::newRow("a credit sale returned")
            << qint64(5000) << QStringList{u"credit:75000:20000"_s, u"refund:INV-2"_s}
            << u"opening=5000 credit_cash=20000 refunds_cash=-21000"_s << qint64(4000)
            << qint64(4000) << u"Pas"_s;
        QTest::newRow("another computer's sale never counts here")
            << qint64(100000) << QStringList{u"other:cash:80000:100000"_s, u"cash:5000:5000"_s}
            << u"opening=100000 cash_sales=5000"_s << qint64(105000) << qint64(105000) << u"Pas"_s;
        // 150000 + 22000 + 20000 + 30000 + 100000 - 25000 = 297000. The QRIS sale and the other
        // computer's credit sale add nothing. The count is 1000 short.
        QTest::newRow("everything at once")
            << qint64(150000)
            << QStringList{u"cash:22000:50000"_s,        u"credit:75000:20000"_s, u"repay:30000"_s,
                           u"qris:15000:15000"_s,        u"in:100000"_s,          u"out:25000"_s,
                           u"other:credit:60000:60000"_s}
            << u"opening=150000 cash_sales=22000 credit_cash=20000 repayments=30000 "
               u"cash_in=100000 cash_out=-25000"_s
            << qint64(297000) << qint64(296000) << u"Kurang Rp 1.000"_s;
    }

    void expectedCashTermByTerm()
    {
        QFETCH(qint64, opening);
        QFETCH(QStringList, events);
        QFETCH(QString, terms);
        QFETCH(qint64, expected);
        QFETCH(qint64, counted);
        QFETCH(QString, difference);

        // Before the shift: neither a sale nor a repayment counts in it.
        happen(u"cash:7000:7000"_s);
        happen(u"repay:1000"_s);
        await(m_shifts->openShift({opening, std::nullopt, std::nullopt}));
        for (const QString &event : events)
            happen(event);

        // Read while the shift is open, so it has an expected amount but no count. The Z report
        // below must give the same terms, as nothing happens between the two.
        const ShiftReport x = await(m_shifts->getCurrentReport());
        QCOMPARE(termsIn(x), termsOf(terms));
        QCOMPARE(x.expectedCash, expected);
        QCOMPARE(amountOf(x, u"expected"_s), expected);
        QVERIFY(!x.countedCash);

        const ShiftReport z = await(m_shifts->closeShift({counted, std::nullopt, std::nullopt}));
        QCOMPARE(termsIn(z), termsOf(terms));
        QCOMPARE(z.expectedCash, expected);
        QCOMPARE(amountOf(z, u"counted"_s), counted);
        QCOMPARE(ShiftReport::valueText(*z.line(u"difference"_s)), difference);
        // Counted less expected, so a shortfall is negative.
        QCOMPARE(*z.difference(), counted - expected);
        // The report read back later is the one made at the closing.
        QCOMPARE(await(m_shifts->getZReport(z.zReportId)), z);
    }

    // A sale of a closed shift returned in the next: the closed shift's Z
    // report stays as it was, the refund and the cash it gave back are the
    // next shift's, after its own sales.
    void anUndoCountsInTheShiftItWasMadeIn()
    {
        // The first shift expects 10000 + 30000 = 40000 and is counted so. The second opens with
        // that 40000, gives 30000 back and should end at 10000.
        await(m_shifts->openShift({10000, std::nullopt, std::nullopt}));
        const Receipt sold = sell(PaymentMethod::cash, 30000, 50000);
        const ShiftReport first = await(m_shifts->closeShift({40000, std::nullopt, std::nullopt}));
        await(m_shifts->openShift({40000, std::nullopt, std::nullopt}));
        // A sale that stays out of the drawer: it shows up in the net sales of the second shift
        // without hiding what the refund does to the cash.
        sell(PaymentMethod::qris, 8000, 8000);
        happen(u"refund:"_s + sold.invoiceNo);
        const ShiftReport second = await(m_shifts->closeShift({10000, std::nullopt, std::nullopt}));
        QCOMPARE(await(m_shifts->getZReport(first.zReportId)), first);
        // The first report has no refunds line at all, rather than one at 0.
        QCOMPARE(first.line(u"refunds"_s), nullptr);
        QCOMPARE(amountOf(second, u"refunds_cash"_s), -30000);
        QCOMPARE(second.expectedCash, 10000);
        QCOMPARE(amountOf(second, u"refunds"_s), -30000);
        QCOMPARE(second.line(u"refunds"_s)->count, qint64(1));
        // The net sales may fall below zero: 8000 sold less 30000 returned is -22000, although the
        // returned goods were sold in the shift before.
        QCOMPARE(amountOf(second, u"sales_net"_s), 8000 - 30000);
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM refunds WHERE shift_id = '%1'"_s.arg(second.shift.id)), 1);
    }

    // What was taken but never reached the drawer is listed beside it: QRIS,
    // card, transfer, and the unpaid part of credit sales; the sales by
    // method count every sale of the shift with the first and last invoice.
    void salesAndWhatIsNotCash()
    {
        await(m_shifts->openShift({0, std::nullopt, std::nullopt}));
        happen(u"cash:22000:50000"_s);
        happen(u"qris:15000:15000"_s);
        happen(u"credit:75000:20000"_s);
        happen(u"edc:40000:40000"_s);
        // Takes INV-5, so it would show as the last invoice if another computer's sales were let
        // in.
        happen(u"other:cash:9999:9999"_s);
        const ShiftReport x = await(m_shifts->getCurrentReport());
        QCOMPARE(x.salesCount, 4);
        // The full totals, paid or not: 22000 + 15000 + 75000 + 40000 = 152000.
        QCOMPARE(x.salesTotal, 152000);
        QCOMPARE(amountOf(x, u"sales_cash"_s), 22000);
        QCOMPARE(x.line(u"sales_qris"_s)->count, qint64(1));
        QCOMPARE(amountOf(x, u"sales_credit"_s), 75000);
        QCOMPARE(x.line(u"sales_transfer"_s), nullptr); // not used: not listed
        QCOMPARE(amountOf(x, u"qris"_s), 15000);
        QCOMPARE(amountOf(x, u"edc"_s), 40000);
        // 75000 less the 20000 paid in cash. The whole 75000 stands under sales_credit, so the two
        // lines answer different questions.
        QCOMPARE(amountOf(x, u"credit_unpaid"_s), 55000);
        QCOMPARE(x.firstInvoice, std::optional<QString>(u"INV-1"_s));
        QCOMPARE(x.lastInvoice, std::optional<QString>(u"INV-4"_s));
    }

    // A row belongs to the shift it was stamped with when it was made, not to
    // the shift whose hours its clock shows: a row of another computer that
    // names this shift, and a sale stamped a day ahead, count as stamped.
    void rowsBelongByTheirStampNotByTheClock()
    {
        const Shift shift = await(m_shifts->openShift({0, std::nullopt, std::nullopt}));
        happen(u"cash:10000:10000"_s);
        // Moves the sale 86400 seconds, one day, ahead, past any time at which this shift could be
        // open.
        exec(u"UPDATE transactions SET created_at = created_at + 86400"_s);
        // Written by hand because the case needs a row that carries this shift's id under another
        // computer's device id.
        exec(u"INSERT INTO transactions (id, invoice_no, subtotal, discount, tax, rounding, total, "
             u"paid, \"change\", payment_method, status, created_at, updated_at, device_id, "
             u"shift_id) VALUES ('x', 'INV-X', 500, 0, 0, 0, 500, 500, 0, 'cash', 'completed', 1, "
             u"1, '"_s +
             kOtherComputer + u"', '"_s + shift.id + u"')"_s);
        // 10000 and not 10500: the sale moved a day ahead still counts, while the other computer's
        // 500 adds nothing although the row names this shift.
        QCOMPARE(amountOf(await(m_shifts->getCurrentReport()), u"cash_sales"_s), 10000);
        QCOMPARE(count(u"SELECT COUNT(*) FROM transactions WHERE shift_id = '"_s + shift.id +
                       u"' AND device_id <> '"_s + kOtherComputer + u"'"_s),
                 1);
    }

    // The sale, its debt row and a repayment carry the shift and who served.
    void rowsAreStampedWithTheShiftAndTheCashier()
    {
        CashierRepository cashiers(db());
        const Cashier budi = cashierNamed(cashiers, u"Budi"_s);
        const QString budiId = budi.id;
        const Shift shift = await(m_shifts->openShift({0, std::nullopt, budi}));
        QCOMPARE(shift.cashierId, std::optional<QString>(budiId));
        QCOMPARE(shift.person(), u"Budi"_s);
        // Paid in part, so it writes a row of its own to the customer's payments besides the sale.
        // The next sale names nobody and leaves cashier_id empty, even though the shift was opened
        // by Budi.
        sell(PaymentMethod::credit, 30000, 10000, {}, budi);
        sell(PaymentMethod::cash, 5000, 5000);
        happen(u"repay:1000"_s);
        const QString inShift = u" WHERE shift_id = '"_s + shift.id + u'\'';
        QCOMPARE(count(u"SELECT COUNT(*) FROM transactions"_s + inShift), 2);
        QCOMPARE(count(u"SELECT COUNT(*) FROM transactions"_s + inShift + u" AND cashier_id = '"_s +
                       budiId + u'\''),
                 1);
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM transactions"_s + inShift + u" AND cashier_id IS NULL"_s),
            1);
        // Two rows: the 10000 paid at the credit sale and the later repayment of 1000.
        QCOMPARE(count(u"SELECT COUNT(*) FROM customer_debt_payments"_s + inShift), 2);
        // The reopened receipt names who served.
        const QString budiSale = await(db().run([](SQLite::Database &c) {
            return QString::fromStdString(
                c.execAndGet("SELECT id FROM transactions WHERE cashier_id IS NOT NULL")
                    .getString());
        }));
        // The receipt is built again from the database, so the name comes from the stored cashier
        // id and not from the record given to sell().
        QCOMPARE(await(m_sales->getSaleReceipt(budiSale)).cashierName,
                 std::optional<QString>(u"Budi"_s));

        // Outside a shift nothing is stamped and the column stays empty.
        await(m_shifts->closeShift({15000, std::nullopt, std::nullopt}));
        sell(PaymentMethod::cash, 1000, 1000);
        QCOMPARE(count(u"SELECT COUNT(*) FROM transactions WHERE shift_id IS NULL"_s), 1);
    }

    // Z numbers run 1, 2, 3 on each computer, whatever the other computers
    // and the clock do, and the file itself refuses a number used twice or a
    // second closing of one shift.
    void zNumbersRunWithoutGapsOrRepeats()
    {
        // The number 7 of another computer is there before this one closes its first shift; a
        // numbering shared by all computers would go on with 8.
        exec(u"INSERT INTO z_reports (id, shift_id, device_id, z_number, closed_at, "
             u"expected_cash, counted_cash, difference, sales_count, sales_total, lines) VALUES "
             u"('other-z', 'other-shift', '"_s +
             kOtherComputer + u"', 7, 1, 0, 0, 0, 0, 0, '[]')"_s);
        QList<qint64> numbers;
        QString lastShift;
        for (int i = 0; i < 3; ++i) {
            await(m_shifts->openShift({1000, std::nullopt, std::nullopt}));
            const ShiftReport z = await(m_shifts->closeShift({1000, std::nullopt, std::nullopt}));
            // The number is optional in the report; after a closing it has to be there.
            numbers << *z.zNumber;
            lastShift = z.shift.id;
            // A clock set back between closings changes nothing.
            exec(u"UPDATE z_reports SET closed_at = 5"_s);
        }
        // Every row was set to the same closing time after each round, so a next number taken from
        // the latest closing time could not be relied on to give this run.
        QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
        QCOMPARE(failureOf(m_shifts->closeShift({0, std::nullopt, std::nullopt})),
                 ShiftRepository::kNoOpenShift);

        // The list shows this computer's three reports and the other one's, and marks which is
        // which.
        const QList<ShiftRepository::ZReportEntry> list = await(m_shifts->getZReports());
        QCOMPARE(list.size(), 4);
        QCOMPARE(std::count_if(list.cbegin(), list.cend(),
                               [](const auto &entry) { return !entry.thisComputer; }),
                 1);

        // The rows inserted below need the device id this computer really uses, or they would not
        // clash with its own reports.
        const QString device = await(SettingsRepository(db()).deviceId());
        const QString insert =
            u"INSERT INTO z_reports (id, shift_id, device_id, z_number, closed_at, "
            u"expected_cash, counted_cash, difference, sales_count, sales_total, lines) VALUES "
            u"('%1', '%2', '%3', %4, 1, 0, 0, 0, 0, 0, '[]')"_s;
        // Repeats number 3 on this device under a shift and an id not used before, so the number
        // is the one thing that clashes. The first arg() fills %1 to %3, the second fills %4.
        QVERIFY(
            !failureOf(
                 db().run([sql = insert.arg(u"dup-number"_s, u"s9"_s, device).arg(3).toStdString()](
                              SQLite::Database &c) { c.exec(sql); }))
                 .isEmpty());
        // The reverse case: number 9 is free, and the shift is the one closed last.
        QVERIFY(!failureOf(db().run([sql = insert.arg(u"dup-shift"_s, lastShift, device)
                                               .arg(9)
                                               .toStdString()](SQLite::Database &c) {
                     c.exec(sql);
                 })).isEmpty());
    }

    // A Z report never changes: sales of the next shift, a new name for the
    // cashier, nothing reaches it.
    void aZReportNeverChanges()
    {
        CashierRepository cashiers(db());
        const Cashier budi = cashierNamed(cashiers, u"Budi"_s);
        const QString id = budi.id;
        await(m_shifts->openShift({50000, std::nullopt, budi}));
        happen(u"cash:10000:10000"_s);
        // The third value is who counted. The report keeps that name, which is why the new name
        // given below must not appear in it.
        const ShiftReport z = await(m_shifts->closeShift({60000, std::nullopt, budi}));
        QCOMPARE(z.countedBy, std::optional<QString>(u"Budi"_s));

        await(cashiers.updateName(id, u"Budi Santoso"_s));
        await(m_shifts->openShift({60000, std::nullopt, std::nullopt}));
        happen(u"cash:99000:99000"_s);
        happen(u"in:5000"_s);
        // Compared as a whole with the report from the closing, so a change in any line, total or
        // name would be noticed.
        const ShiftReport again = await(m_shifts->getZReport(z.zReportId));
        QCOMPARE(again, z);
        QCOMPARE(again.shift.person(), u"Budi"_s);
        QCOMPARE(failureOf(m_shifts->getZReport(u"nothing"_s)), ShiftRepository::kNoSuchReport);
    }

    // Counted by notes and coins: the count is kept with the shift and the Z
    // report, printed denomination by denomination, and has to add up.
    void aCountOfNotesAndCoins()
    {
        // 2 × 50000 + 10 × 1000 + 5 × 100 = 110500. The amount given to openShift() is the same
        // sum, as a count has to agree with its amount.
        CashCount opening;
        opening.pieces = {{50000, 2}, {1000, 10}, {100, 5}};
        QCOMPARE(opening.total(), std::optional<qint64>(110500));
        const Shift shift = await(m_shifts->openShift({110500, opening, std::nullopt}));
        // The shift keeps the count as text; reading that text back gives an equal count.
        QCOMPARE(CashCount::fromStored(*shift.openingCount), std::optional<CashCount>(opening));

        CashCount closing;
        closing.pieces = {{100000, 1}, {5000, 2}, {500, 1}};
        // The notes add up to 110500 but 110000 is stated. The refusal has to leave the shift
        // open, because the next call closes it with the right amount.
        QCOMPARE(failureOf(m_shifts->closeShift({110000, closing, std::nullopt})),
                 ShiftRepository::kCountMismatch);
        const ShiftReport z = await(m_shifts->closeShift({110500, closing, std::nullopt}));
        QCOMPARE(amountOf(z, u"count_100000"_s), 100000);
        QCOMPARE(z.line(u"count_5000"_s)->label, u"Rp 5.000 × 2"_s);
        // The report lists the closing count. The two 50000 notes were in the opening count and
        // have no line here.
        QCOMPARE(z.line(u"count_50000"_s), nullptr);
        QCOMPARE(await(m_shifts->getZReport(z.zReportId)).countedCount,
                 std::optional<CashCount>(closing));

        // Stored text that is no valid count gives nullopt and not a count with parts left out: a
        // denomination of 300, a negative number of pieces, and text that is not JSON.
        QCOMPARE(CashCount::fromStored(u"{\"300\":1}"_s), std::nullopt);
        QCOMPARE(CashCount::fromStored(u"{\"100\":-1}"_s), std::nullopt);
        QCOMPARE(CashCount::fromStored(u"not json"_s), std::nullopt);
    }

    // What the counter refuses, in the words it shows.
    void refusals_data()
    {
        // "open" says whether a shift with 50000 in it and a cash sale of 10000 exists first. The
        // message is matched from its start, since some end in details such as a time.
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("cash in without a shift")
            << false << u"in:1000"_s << ShiftRepository::kNoOpenShift;
        QTest::newRow("a report without a shift")
            << false << u"report"_s << ShiftRepository::kNoOpenShift;
        QTest::newRow("a negative float")
            << false << u"open:-1"_s << ShiftRepository::kNegativeCash;
        // A shift opened without a cashier is shown as the owner's, "Pemilik". The time that
        // follows changes with each run and is left out here.
        QTest::newRow("a second shift")
            << true << u"open:0"_s << u"Shift sudah dibuka oleh Pemilik sejak "_s;
        // The third part is a single space: a reason of nothing but spaces counts as none.
        QTest::newRow("no reason") << true << u"in:1000: "_s << ShiftRepository::kNoReason;
        QTest::newRow("nothing moved") << true << u"out:0"_s << ShiftRepository::kNoAmount;
        // The drawer holds 50000 + 10000 = 60000, and this is 1 more.
        QTest::newRow("more out than in the drawer")
            << true << u"out:60001"_s << u"Kas keluar melebihi uang di laci (Rp 60.000)."_s;
        QTest::newRow("a negative count")
            << true << u"close:-5"_s << ShiftRepository::kNegativeCash;
    }

    void refusals()
    {
        QFETCH(bool, open);
        QFETCH(QString, action);
        QFETCH(QString, message);
        if (open) {
            await(m_shifts->openShift({50000, std::nullopt, std::nullopt}));
            happen(u"cash:10000:10000"_s);
        }
        const QStringList part = action.split(u':');
        // value() gives an empty text when there is no second part, as in "report", and the amount
        // is then 0.
        const qint64 amount = part.value(1).toLongLong();
        QString failure;
        if (part[0] == u"report"_s) {
            failure = failureOf(m_shifts->getCurrentReport());
        } else if (part[0] == u"open"_s) {
            failure = failureOf(m_shifts->openShift({amount, std::nullopt, std::nullopt}));
        } else if (part[0] == u"close"_s) {
            failure = failureOf(m_shifts->closeShift({amount, std::nullopt, std::nullopt}));
        } else {
            // The usual reason is filled in unless the action brings its own, so a refusal for the
            // amount is not mistaken for one about the reason.
            failure = failureOf(m_shifts->recordCashMovement(
                {part[0] == u"in"_s ? CashDirection::in : CashDirection::out, amount,
                 part.size() > 2 ? part[2] : u"Bayar pemasok"_s, std::nullopt}));
        }
        QVERIFY2(failure.startsWith(message), qPrintable(failure));
        // Nothing of a refused action is stored.
        QCOMPARE(count(u"SELECT COUNT(*) FROM cash_movements"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM z_reports"_s), 0);
        // With a shift open beforehand there must still be exactly that one, which also shows that
        // the refused second opening stored nothing.
        QCOMPARE(count(u"SELECT COUNT(*) FROM shifts"_s), open ? 1 : 0);
    }

    // The handover is one count: the outgoing shift closes with it and the
    // incoming one opens with it, in one transaction.
    void aHandoverClosesAndOpensWithOneCount()
    {
        CashierRepository cashiers(db());
        const Cashier ani = cashierNamed(cashiers, u"Ani"_s);
        const Cashier budi = cashierNamed(cashiers, u"Budi"_s);
        await(m_shifts->openShift({100000, std::nullopt, ani}));
        happen(u"cash:20000:20000"_s);
        // 100000 + 20000 matches the expected cash, 100000 at the opening and 20000 sold, so Ani's
        // shift closes with no difference.
        CashCount count;
        count.pieces = {{100000, 1}, {20000, 1}};
        // The first argument closes the open shift as closeShift() would, the second names who
        // takes over. The counted 120000 becomes the opening cash of the new shift.
        const ShiftRepository::Handover handover =
            await(m_shifts->handOver({120000, count, ani}, budi));
        QCOMPARE(handover.closed.shift.person(), u"Ani"_s);
        QCOMPARE(*handover.closed.difference(), 0);
        QCOMPARE(handover.opened.person(), u"Budi"_s);
        QCOMPARE(handover.opened.openingCash, 120000);
        // The new shift names the one it took over from, so the two stay linked.
        QCOMPARE(handover.opened.previousShiftId, std::optional<QString>(handover.closed.shift.id));
        QCOMPARE(await(m_shifts->getOpenShift()), std::optional<Shift>(handover.opened));
        // Budi's shift starts from the count, without Ani's sales.
        happen(u"cash:5000:5000"_s);
        QCOMPARE(await(m_shifts->getCurrentReport()).expectedCash, 125000);

        // A handover that cannot close (no shift) opens nothing either.
        await(m_shifts->closeShift({125000, std::nullopt, budi}));
        // With nothing to close, Ani must not end up with a shift opened from this count.
        QCOMPARE(failureOf(m_shifts->handOver({0, std::nullopt, budi}, ani)),
                 ShiftRepository::kNoOpenShift);
        QCOMPARE(await(m_shifts->getOpenShift()), std::nullopt);
    }

    // "Wajib buka shift sebelum berjualan": off by default; on, a sale needs
    // an open shift, and a cashier sells only in their own (the owner in any).
    void aSaleCanRequireAnOpenShift()
    {
        SettingsRepository settings(db());
        CashierRepository cashiers(db());
        const Cashier ani = cashierNamed(cashiers, u"Ani"_s);
        const Cashier budi = cashierNamed(cashiers, u"Budi"_s);
        QVERIFY(!await(settings.storeSettings()).shifts.requireOpenShift);
        sell(PaymentMethod::cash, 1000, 1000, {}, ani);

        await(settings.set(SettingKeys::kRequireOpenShift, u"true"_s));
        // One record is reused for the attempts below, and just the person serving changes, so
        // that alone decides between refusal and sale.
        SaleRepository::NewSale sale{
            .invoiceNo = u"INV-R"_s, .items = {item(1000)}, .paid = 1000, .servedBy = ani};
        QCOMPARE(failureOf(m_sales->createSale(sale)), SaleRepository::kNoShift);
        await(m_shifts->openShift({0, std::nullopt, ani}));
        await(m_sales->createSale(sale));
        sale.servedBy = budi;
        QCOMPARE(failureOf(m_sales->createSale(sale)),
                 u"Shift yang terbuka milik Ani. Lakukan serah terima shift dulu."_s);
        // No cashier stands for the owner, who may sell while Ani's shift is open.
        sale.servedBy = std::nullopt;
        await(m_sales->createSale(sale));
        // The sale before the rule was switched on, Ani's and the owner's; the two refused
        // attempts left no row.
        QCOMPARE(count(u"SELECT COUNT(*) FROM transactions"_s), 3);
    }
};

QTEST_GUILESS_MAIN(TestShiftRepository)
#include "tst_shift_repository.moc"
