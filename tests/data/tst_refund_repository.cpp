/*
 * Tests how returns and voids undo a stored sale: the money, debt, points, stock, status and
 * reports they leave, and the refusals they must give. A case sells through the sale repository,
 * starts a refund or void as a future, then waits for its receipt or its failure text and reads
 * the database back. The shop fixture is built anew for every test function and data row, so
 * counts over whole tables see just that case's rows. Returns name sale lines by their place,
 * which is turned into stored line ids before the request is sent.
 */
#include "core/pin_hash.h"
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/refund_repository.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/registry_fixture.h"
#include "support/worker_hold.h"

#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// One line of the sale a case starts from.
struct SoldLine
{
    QString product;
    std::optional<QString> variant;
    // Price and cost are for one unit, in whole rupiah. The price is what this sale charges, which
    // need not be the shelf price.
    qint64 price = 0;
    qint64 qty = 0;
    qint64 cost = 0;
};

// One return of a case: units of lines of the sale (by their place), and what
// it must give back, or the refusal it must meet.
struct ReturnStep
{
    struct Units
    {
        // Index into the lines of the sale, from 0, in the order they were sold.
        int line = 0;
        qint64 qty = 0;
        // False brings the money back but leaves the stock as the sale left it.
        bool restock = true;
    };
    QList<Units> units;
    qint64 total = 0;
    // Cash, debt and points are the parts expected on the refund's receipt: cash handed out, debt
    // struck off, points taken away. In the cases here cash and debt add up to the total.
    qint64 cash = 0;
    qint64 debt = 0;
    qint64 points = 0;
    // Empty means the step must succeed. Otherwise it is a piece of the expected message, and the
    // amounts above are not looked at.
    QString refusal{};
};

// How the sale is made. The defaults give a cash sale paid in full, without tax or customer, on
// this computer, so a case spells out just what differs.
struct SaleCase
{
    QList<SoldLine> lines;
    PaymentMethod method = PaymentMethod::cash;
    qint64 paid = -1; // -1: the total
    qint64 tax = 0;
    bool customer = false;
    bool otherComputer = false;
};

// Passed as the actor when a cashier does the undoing. The PIN hashed here is the cashier's own
// and differs from the owner PIN the tests type for approval.
const Cashier kSari{u"kasir-sari"_s, u"Sari"_s, hashPin(u"1111"_s), true, {}, {}, std::nullopt};

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template and must
// be used at global scope.
Q_DECLARE_METATYPE(QList<SoldLine>)
Q_DECLARE_METATYPE(QList<ReturnStep>)
Q_DECLARE_METATYPE(SaleCase)

class TestRefundRepository : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RegistryFixture> m_shop;
    // Numbers the invoices of one case, so that two sales in the same shop never share an invoice
    // number.
    int m_invoices = 0;

    AppContext &ctx() { return *m_shop->context; }
    RefundRepository &refunds() { return ctx().refundRepository(); }

    QString addCustomer()
    {
        return await(
                   ctx().customerRepository().createCustomer(u"Bu Rina"_s, u"0812"_s, std::nullopt))
            .id;
    }

    // Stores a sale and waits for its receipt. No case puts goods in stock first, so selling
    // drives stock below zero: 2 sold reads as -2, and a full return brings it to 0.
    Receipt sell(const SaleCase &c, std::optional<QString> customerId = std::nullopt)
    {
        SaleRepository::NewSale sale;
        sale.invoiceNo = u"INV-%1"_s.arg(++m_invoices);
        sale.customerId = customerId;
        sale.paymentMethod = c.method;
        sale.tax = c.tax;
        // "till-2" stands for a computer other than the one the test runs as: its sale may be
        // returned here but not voided.
        sale.deviceId = c.otherComputer ? u"till-2"_s : QString();
        qint64 total = c.tax;
        for (const SoldLine &l : c.lines) {
            sale.items.append({.productId = l.product,
                               .variantId = l.variant,
                               .name = l.product + l.variant.value_or(QString()),
                               .price = l.price,
                               .costPrice = l.cost,
                               .qty = l.qty});
            total += l.price * l.qty;
        }
        // Any negative amount means paid in full, tax included. Zero is a real amount: a credit
        // sale with nothing paid yet.
        sale.paid = c.paid < 0 ? total : c.paid;
        return await(ctx().saleRepository().createSale(sale));
    }

    QList<TransactionItem> linesOf(const QString &saleId)
    {
        return await(ctx().saleRepository().getTransactionItems(saleId));
    }

    // Builds the request without sending it. It waits for a database read, so the tests that hold
    // the worker must call it before the hold begins.
    RefundRepository::RefundRequest refundOf(const QString &saleId,
                                             const QList<ReturnStep::Units> &units,
                                             RefundRepository::Actor actor = {})
    {
        // A refund names stored line ids, which the cases cannot know beforehand. Picking them by
        // place relies on the items being read back in the order they were sold; a place beyond
        // the last line is a mistake in the case.
        const QList<TransactionItem> lines = linesOf(saleId);
        RefundRepository::RefundRequest request;
        request.saleId = saleId;
        request.reason = u"Salah ukuran"_s;
        request.actor = std::move(actor);
        for (const ReturnStep::Units &u : units)
            request.lines.append({lines.at(u.line).id, u.qty, u.restock});
        return request;
    }

    // Looks up the line ids first and waits for that, then returns the refund's future unawaited,
    // so the caller can expect either a receipt or a refusal.
    QFuture<Receipt> startRefund(const QString &saleId, const QList<ReturnStep::Units> &units,
                                 RefundRepository::Actor actor = {})
    {
        return refunds().createRefund(refundOf(saleId, units, std::move(actor)));
    }

    // Unlike startRefund it needs no lookup and waits for nothing, so it can be called while the
    // worker is held.
    QFuture<Receipt> startVoid(const QString &saleId, RefundRepository::Actor actor = {})
    {
        return refunds().voidSale({saleId, u"Transaksi ganda"_s, std::move(actor)});
    }

    qint64 stockOf(const QString &product, const std::optional<QString> &variant = std::nullopt)
    {
        return await(ctx().stockRepository().stockOnHand(product, variant));
    }

    // Reads the stored balance by plain SQL, so the check does not lean on the repository code
    // that changed it.
    qint64 points(const QString &customerId)
    {
        return m_shop->count(u"SELECT points FROM customers WHERE id = '%1'"_s.arg(customerId));
    }

    qint64 debt(const QString &customerId)
    {
        return await(ctx().customerRepository().outstandingDebt(customerId));
    }

    QString status(const QString &saleId)
    {
        return m_shop->text(u"SELECT status FROM transactions WHERE id = '%1'"_s.arg(saleId));
    }

    // Moves a stored sale `days` back in time, as if it had been sold then.
    void age(const QString &saleId, int days)
    {
        // Whole calendar days are taken off the local time, then turned into UTC seconds, the form
        // the column is given. Only the sale's own row moves; its other records keep the time they
        // were written.
        const qint64 at = QDateTime::currentDateTime().addDays(-days).toUTC().toSecsSinceEpoch();
        await(ctx().database().run([saleId, at](SQLite::Database &db) {
            SQLite::Statement st(db, "UPDATE transactions SET created_at = ? WHERE id = ?");
            st.bind(1, static_cast<int64_t>(at));
            st.bind(2, saleId.toStdString());
            st.exec();
        }));
    }

    void setOwnerPin(const QString &pin) { await(ctx().settingsRepository().setOwnerPin(pin)); }

    void setDaysBack(int days)
    {
        SettingValues values;
        ReturnSettings{days}.toValues(values);
        await(ctx().settingsRepository().setMany(values));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and, for a function with data, before each row.
    void init()
    {
        m_shop = std::make_unique<RegistryFixture>();
        m_invoices = 0;
    }

    // Runs after a failed check too, so a broken case does not hand its shop on to the next.
    void cleanup() { m_shop.reset(); }

    // Each case sells once and returns in steps; every step gives back what
    // it must or is refused, and the stock, debt, points and status end as
    // they must.
    void returnsInSteps_data()
    {
        // Qt Test pairs this with returnsInSteps by the _data suffix. Each row must stream its
        // values in the order of these columns, with exactly these types, because QFETCH looks
        // them up by name and type.
        QTest::addColumn<SaleCase>("sale");
        QTest::addColumn<QList<ReturnStep>>("steps");
        QTest::addColumn<QString>("endStatus");
        QTest::addColumn<QList<qint64>>("endStock"); // per sold line's product or variant
        QTest::addColumn<qint64>("endDebt");
        QTest::addColumn<qint64>("endPoints");

        const SoldLine teh{u"teh"_s, {}, 5000, 2, 3000};
        const SoldLine kopi{u"kopi"_s, {}, 8000, 1, 5000};
        const SoldLine gula{u"gula"_s, {}, 12000, 3, 10000};

        // 2 × 5.000 and 1 × 8.000 make 18.000, all in cash.
        QTest::newRow("cash sale returned whole")
            << SaleCase{{teh, kopi}} << QList<ReturnStep>{{{{0, 2}, {1, 1}}, 18000, 18000, 0, 0}}
            << u"refunded"_s << QList<qint64>{0, 0} << qint64(0) << qint64(0);
        // Place 1 is the coffee, so its stock returns to 0 while the tea and sugar stay at -2 and
        // -3, and the sale is still "completed".
        QTest::newRow("one line of three")
            << SaleCase{{teh, kopi, gula}} << QList<ReturnStep>{{{{1, 1}}, 8000, 8000, 0, 0}}
            << u"completed"_s << QList<qint64>{-2, 0, -3} << qint64(0) << qint64(0);
        // The status turns "refunded" when the last unit is back, here after the second step. A
        // third step then finds nothing left.
        QTest::newRow("one line in two steps, a third refused")
            << SaleCase{{gula}}
            << QList<ReturnStep>{{{{0, 2}}, 24000, 24000, 0, 0},
                                 {{{0, 1}}, 12000, 12000, 0, 0},
                                 {{{0, 1}}, 0, 0, 0, 0, u"Semua barang"_s}}
            << u"refunded"_s << QList<qint64>{0} << qint64(0) << qint64(0);
        // Of 3 sold, 2 are back and 1 is left. Asking for 2 is refused whole rather than cut down
        // to 1, so the stock stays at -1.
        QTest::newRow("more than sold refused")
            << SaleCase{{gula}}
            << QList<ReturnStep>{{{{0, 2}}, 24000, 24000, 0, 0},
                                 {{{0, 2}},
                                  0,
                                  0,
                                  0,
                                  0,
                                  u"melebihi sisa yang bisa diretur (sisa 1)"_s}}
            << u"completed"_s << QList<qint64>{-1} << qint64(0) << qint64(0);
        // Paid 20.000 of 75.000: the debt goes first, the cash paid last.
        QTest::newRow("credit sale: off the debt, then the cash paid")
            << SaleCase{{{u"beras"_s, {}, 15000, 5, 12000}}, PaymentMethod::credit, 20000, 0, true}
            << QList<ReturnStep>{{{{0, 2}}, 30000, 0, 30000, 3}, {{{0, 3}}, 45000, 20000, 25000, 4}}
            << u"refunded"_s << QList<qint64>{0} << qint64(0) << qint64(0);
        // Both lines share one product, so only the variant tells them apart: the L goes back to 0
        // and the M stays at -2.
        QTest::newRow("a variant comes back as that variant")
            << SaleCase{{{u"kaos"_s, u"kaos-m"_s, 50000, 2, 30000},
                         {u"kaos"_s, u"kaos-l"_s, 55000, 1, 32000}}}
            << QList<ReturnStep>{{{{1, 1}}, 55000, 55000, 0, 0}} << u"completed"_s
            << QList<qint64>{-2, 0} << qint64(0) << qint64(0);
        // Sold at 4.500 while the shelf price was 5.000: 4.500 comes back.
        QTest::newRow("a discounted line at the price it was sold")
            << SaleCase{{{u"sabun"_s, {}, 4500, 3, 2500}}}
            << QList<ReturnStep>{{{{0, 1}}, 4500, 4500, 0, 0}} << u"completed"_s
            << QList<qint64>{-2} << qint64(0) << qint64(0);
        // The limit to this computer holds for voids, not for returns.
        QTest::newRow("another computer's sale")
            << SaleCase{{teh}, PaymentMethod::qris, -1, 0, false, true}
            << QList<ReturnStep>{{{{0, 1}}, 5000, 5000, 0, 0}} << u"completed"_s
            << QList<qint64>{-1} << qint64(0) << qint64(0);
        // 25.000 earned 2 points; what is kept earns (kept ÷ 10.000).
        QTest::newRow("points with remainders")
            << SaleCase{{{u"susu"_s, {}, 5000, 5, 4000}}, PaymentMethod::cash, -1, 0, true}
            << QList<ReturnStep>{{{{0, 1}}, 5000, 5000, 0, 0},
                                 {{{0, 1}}, 5000, 5000, 0, 1},
                                 {{{0, 3}}, 15000, 15000, 0, 1}}
            << u"refunded"_s << QList<qint64>{0} << qint64(0) << qint64(0);
        // 1.100 tax on 9.999: 366, 367 and the last 367, never more in all.
        QTest::newRow("tax in proportion, the rest with the last unit")
            << SaleCase{{{u"roti"_s, {}, 3333, 3, 2000}}, PaymentMethod::cash, -1, 1100}
            << QList<ReturnStep>{{{{0, 1}}, 3699, 3699, 0, 0},
                                 {{{0, 1}}, 3700, 3700, 0, 0},
                                 {{{0, 1}}, 3700, 3700, 0, 0}}
            << u"refunded"_s << QList<qint64>{0} << qint64(0) << qint64(0);
        // The customer still gets the full 10.000 and the sale ends "refunded", but the stock
        // remains at -2.
        QTest::newRow("damaged goods stay out of stock")
            << SaleCase{{teh}} << QList<ReturnStep>{{{{0, 2, false}}, 10000, 10000, 0, 0}}
            << u"refunded"_s << QList<qint64>{-2} << qint64(0) << qint64(0);
        // A line with quantity 0 does not count as a return: the request is refused and no empty
        // refund is written.
        QTest::newRow("nothing chosen")
            << SaleCase{{teh}}
            << QList<ReturnStep>{{{{0, 0}}, 0, 0, 0, 0, u"Pilih jumlah barang"_s}} << u"completed"_s
            << QList<qint64>{-2} << qint64(0) << qint64(0);
    }

    void returnsInSteps()
    {
        QFETCH(SaleCase, sale);
        QFETCH(QList<ReturnStep>, steps);
        QFETCH(QString, endStatus);
        QFETCH(QList<qint64>, endStock);
        QFETCH(qint64, endDebt);
        QFETCH(qint64, endPoints);

        // Without a customer there is no debt or points account, and the checks on them further
        // down are skipped.
        const std::optional<QString> customer =
            sale.customer ? std::optional<QString>(addCustomer()) : std::nullopt;
        const Receipt sold = sell(sale, customer);
        // The steps run strictly one after another, since each one's expected amounts depend on
        // what the earlier ones gave back.
        for (const ReturnStep &step : steps) {
            const QFuture<Receipt> done = startRefund(sold.saleId, step.units);
            if (!step.refusal.isEmpty()) {
                // The failure text is empty when the refund went through, so a step that wrongly
                // succeeds fails this check as well.
                const QString failure = failureOf(done);
                QVERIFY2(failure.contains(step.refusal), qPrintable(failure));
                // That a refused step changed nothing is shown by the end state, which is checked
                // after the loop.
                continue;
            }
            const Receipt receipt = await(done);
            QVERIFY(receipt.isRefund());
            QCOMPARE(receipt.refund->saleInvoiceNo, sold.invoiceNo);
            QVERIFY(receipt.invoiceNo.startsWith(u"RTR-"_s));
            // In the tax case the shares follow the running total rounded down: 1.100 × 3.333 ÷
            // 9.999 is 366, two units make 733 and three make 1.100. The steps therefore carry
            // 366, 367 and 367 on top of 3.333 each.
            QCOMPARE(receipt.total, step.total);
            // In the credit case 55.000 of 75.000 is owed. The first 30.000 comes wholly off the
            // debt and leaves 25.000; the next 45.000 clears that and pays the remaining 20.000 in
            // cash.
            QCOMPARE(receipt.refund->cash, step.cash);
            QCOMPARE(receipt.refund->debt, step.debt);
            // Points lost are those held less those the kept amount still earns. Of 25.000 with 2
            // points, returning 5.000 keeps 20.000, still worth 2, so none are lost; the next
            // 5.000 keeps 15.000, worth 1, so one is lost.
            QCOMPARE(receipt.refund->points, step.points);
        }
        QCOMPARE(status(sold.saleId), endStatus);
        // Needs one expected stock figure for each sold line, in the same order.
        for (qsizetype i = 0; i < sale.lines.size(); ++i)
            QCOMPARE(stockOf(sale.lines.at(i).product, sale.lines.at(i).variant), endStock.at(i));
        if (customer) {
            QCOMPARE(debt(*customer), endDebt);
            QCOMPARE(points(*customer), endPoints);
        }
        // Refunds and sale agree to the rupiah: what came back never exceeds
        // what was paid for.
        const qint64 backTotal = m_shop->count(u"SELECT COALESCE(SUM(total), 0) FROM refunds"_s);
        // Rounding may not lose a rupiah either: a sale returned in full must add up exactly, as
        // 3.699 + 3.700 + 3.700 = 11.099 does in the tax case.
        QVERIFY(backTotal <= sold.total);
        if (endStatus == u"refunded"_s)
            QCOMPARE(backTotal, sold.total);
    }

    // The record of a refund names what, who, when and why; its rows are
    // linked and stamped with this computer.
    void refundIsARecordOfItsOwn()
    {
        // With an owner PIN set, the cashier's refund needs approval, which is what puts
        // owner_approved = 1 in the row and the approver on the receipt.
        setOwnerPin(u"1234"_s);
        const Receipt sold = sell({{{u"teh"_s, {}, 5000, 2, 3000}}});
        const Receipt back =
            await(startRefund(sold.saleId, {{0, 1}}, {kSari, std::optional<QString>(u"1234"_s)}));
        const QString deviceId = await(ctx().settingsRepository().deviceId());
        // All the fields are tested in one WHERE clause, so a single wrong value turns the count
        // into 0.
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM refunds WHERE transaction_id = '%1' AND "
                               u"refund_no = '%2' AND cashier_id = 'kasir-sari' AND cashier_name = "
                               u"'Sari' AND owner_approved = 1 AND reason = 'Salah ukuran' AND "
                               u"device_id = '%3' AND line_count = 1"_s.arg(
                                   sold.saleId, back.invoiceNo, deviceId)),
                 1);
        // The refund line keeps the sale's price and cost for itself, so that later figures can be
        // worked out from it.
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM refund_items i JOIN refunds r ON r.id = "
                               u"i.refund_id WHERE i.qty = 1 AND i.price_snapshot = 5000 AND "
                               u"i.cost_snapshot = 3000 AND i.restock = 1"_s),
                 1);
        // The stock card's row names the refund.
        const QList<StockCardRow> card = await(ctx().stockRepository().stockCard(u"teh"_s));
        // Two movements: the sale takes the balance to -2 and the return of one unit brings it to
        // -1.
        QCOMPARE(card.size(), 2);
        QCOMPARE(card.last().movement.type, StockMovementType::returnStock);
        QCOMPARE(card.last().movement.note, std::optional<QString>(back.invoiceNo));
        QCOMPARE(card.last().movement.refType, std::optional<QString>(u"refund"_s));
        QCOMPARE(card.last().balance, -1);
        QCOMPARE(back.refund->approvedBy, u"Pemilik"_s);
        QCOMPARE(back.cashierName, std::optional<QString>(u"Sari"_s));
        // The sale's reopened receipt tells of its return.
        const Receipt reopened = await(ctx().saleRepository().getSaleReceipt(sold.saleId));
        QCOMPARE(reopened.remarks, QStringList{u"Retur "_s + back.invoiceNo + u": Rp 5.000"_s});
        // The receipt rebuilt from the stored refund must equal, field for field, the one given
        // when it was made.
        QCOMPARE(await(refunds().getRefundReceipt(m_shop->text(u"SELECT id FROM refunds"_s))),
                 back);
    }

    // A cashier needs the owner PIN while one is set; the owner never does.
    void whoMayUndo_data()
    {
        // The last column is the owner_approved value expected in the stored rows. The owner
        // counts as approved without typing anything, while a cashier in a shop with no owner PIN
        // may go ahead but is stored as not approved.
        QTest::addColumn<bool>("ownerPinSet");
        QTest::addColumn<bool>("cashier");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("approved");
        QTest::newRow("owner") << true << false << QString() << QString() << 1;
        QTest::newRow("cashier with the owner PIN") << true << true << u"1234"_s << QString() << 1;
        QTest::newRow("cashier with a wrong PIN")
            << true << true << u"9999"_s << RefundRepository::kWrongOwnerPin << 0;
        QTest::newRow("cashier without a PIN")
            << true << true << QString() << RefundRepository::kNeedsOwnerPin << 0;
        QTest::newRow("cashier, no owner PIN set") << false << true << QString() << QString() << 0;
    }

    void whoMayUndo()
    {
        QFETCH(bool, ownerPinSet);
        QFETCH(bool, cashier);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(int, approved);
        if (ownerPinSet)
            setOwnerPin(u"1234"_s);
        // An actor without a cashier is the owner.
        RefundRepository::Actor actor;
        if (cashier)
            actor.cashier = kSari;
        // A missing PIN is left unset rather than passed as empty text, since no PIN and a wrong
        // PIN must be refused with different messages.
        if (!typed.isEmpty())
            actor.ownerPin = typed;

        // Two separate sales, because a sale with a return can no longer be voided and the second
        // check would meet that refusal instead.
        const Receipt returned = sell({{{u"teh"_s, {}, 5000, 2, 3000}}});
        const Receipt voided = sell({{{u"kopi"_s, {}, 8000, 1, 5000}}});
        const QString refundFailure = failureOf(startRefund(returned.saleId, {{0, 1}}, actor));
        const QString voidFailure = failureOf(startVoid(voided.saleId, actor));
        QCOMPARE(refundFailure, refusal);
        QCOMPARE(voidFailure, refusal);
        // A refusal must come before anything is written: no refund, no void, and the sale keeps
        // its status.
        if (!refusal.isEmpty()) {
            QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM refunds"_s), 0);
            QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM sale_voids"_s), 0);
            QCOMPARE(status(voided.saleId), u"completed"_s);
            return;
        }
        QCOMPARE(m_shop->count(u"SELECT owner_approved FROM refunds"_s), approved);
        QCOMPARE(m_shop->count(u"SELECT owner_approved FROM sale_voids"_s), approved);
        // The owner's undo is stored without a cashier name, which COALESCE shows as "-".
        QCOMPARE(m_shop->text(u"SELECT COALESCE(cashier_name, '-') FROM sale_voids"_s),
                 cashier ? u"Sari"_s : u"-"_s);
    }

    // A void undoes the whole sale in one go, once.
    void voidUndoesTheWholeSaleOnce()
    {
        const QString customer = addCustomer();
        const Receipt sold =
            sell({{{u"kaos"_s, u"kaos-m"_s, 50000, 2, 30000}, {u"teh"_s, {}, 5000, 1, 3000}},
                  PaymentMethod::credit,
                  10000,
                  0,
                  true},
                 customer);
        // The starting point: 2 × 50.000 + 5.000 is 105.000, which earns 10 points, and with
        // 10.000 paid 95.000 is owed. Without this the zeros checked after the void could pass for
        // a sale that never earned or owed anything.
        QCOMPARE(points(customer), 10);
        QCOMPARE(debt(customer), 95000);

        const Receipt receipt = await(startVoid(sold.saleId));
        QCOMPARE(receipt.saleStatus, TransactionStatus::voidStatus);
        QCOMPARE(receipt.remarks.first(), u"*** DIBATALKAN ***"_s);
        QVERIFY(ReceiptService::renderAsText(receipt).contains(u"Alasan: Transaksi ganda\n"_s));
        QCOMPARE(status(sold.saleId), u"void"_s);
        QCOMPARE(stockOf(u"kaos"_s, u"kaos-m"_s), 0);
        QCOMPARE(stockOf(u"teh"_s), 0);
        QCOMPARE(debt(customer), 0);
        QCOMPARE(points(customer), 0);
        // Only the 10.000 really paid goes back as cash; the other 95.000 is struck off the debt.
        QCOMPARE(m_shop->count(u"SELECT cash_amount FROM sale_voids"_s), 10000);
        QCOMPARE(m_shop->count(u"SELECT debt_amount FROM sale_voids"_s), 95000);

        // Again, from this screen or any other: refused, nothing more written.
        const qint64 movements = m_shop->count(u"SELECT COUNT(*) FROM stock_movements"_s);
        QCOMPARE(failureOf(startVoid(sold.saleId)), u"Transaksi ini sudah dibatalkan."_s);
        QCOMPARE(failureOf(startRefund(sold.saleId, {{1, 1}})),
                 u"Transaksi ini sudah dibatalkan."_s);
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM stock_movements"_s), movements);
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM sale_voids"_s), 1);
        // A void sale leaves every figure of its day.
        const SalesFigures today =
            await(ctx().reportRepository().fetchSalesFigures(lastNDaysRangeUtc(1)));
        // Equal to an untouched summary: the voided sale is not counted as a sale, nor is its
        // undoing counted as a refund.
        QCOMPARE(today.summary, SalesSummary{});
    }

    void voidOnlyOfTodayHereAndUnreturned_data()
    {
        // Each row breaks just one of the three conditions, so the refusal it meets can come from
        // that one alone.
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("otherComputer");
        QTest::addColumn<bool>("returnedBefore");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("yesterday")
            << 1 << false << false
            << u"Hanya transaksi hari ini yang bisa dibatalkan. Gunakan Retur."_s;
        QTest::newRow("another computer")
            << 0 << true << false
            << u"Transaksi dari komputer lain tidak bisa dibatalkan di sini. Gunakan Retur."_s;
        QTest::newRow("returned in part")
            << 0 << false << true
            << u"Transaksi yang sudah diretur tidak bisa dibatalkan. Gunakan Retur untuk barang "
               u"yang tersisa."_s;
    }

    void voidOnlyOfTodayHereAndUnreturned()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, otherComputer);
        QFETCH(bool, returnedBefore);
        QFETCH(QString, refusal);
        const Receipt sold = sell(
            {{{u"teh"_s, {}, 5000, 2, 3000}}, PaymentMethod::cash, -1, 0, false, otherComputer});
        if (daysAgo > 0)
            age(sold.saleId, daysAgo);
        // One of two units goes back, so the sale is still "completed" and the void has to notice
        // the return itself.
        if (returnedBefore)
            await(startRefund(sold.saleId, {{0, 1}}));
        QCOMPARE(failureOf(startVoid(sold.saleId)), refusal);
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM sale_voids"_s), 0);
    }

    // How far back a return may go: the owner's setting, 7 days unless set.
    void daysBackLimit_data()
    {
        QTest::addColumn<int>("setting"); // -1: not set
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("allowed");
        // The rows sit on both sides of the limit: with 7 days, a sale 7 days old may still be
        // returned and one 8 days old may not.
        QTest::newRow("default, 7 days ago") << -1 << 7 << true;
        QTest::newRow("default, 8 days ago") << -1 << 8 << false;
        QTest::newRow("0: today only, today") << 0 << 0 << true;
        QTest::newRow("0: today only, yesterday") << 0 << 1 << false;
        QTest::newRow("30 days, 30 days ago") << 30 << 30 << true;
    }

    void daysBackLimit()
    {
        QFETCH(int, setting);
        QFETCH(int, daysAgo);
        QFETCH(bool, allowed);
        // 0 is a setting in its own right, today only, so just -1 leaves the default in place.
        if (setting >= 0)
            setDaysBack(setting);
        const Receipt sold = sell({{{u"teh"_s, {}, 5000, 2, 3000}}});
        age(sold.saleId, daysAgo);
        const QString failure = failureOf(startRefund(sold.saleId, {{0, 1}}));
        QCOMPARE(failure.isEmpty(), allowed);
        if (!allowed)
            QVERIFY2(failure.contains(u"bisa diretur"_s), qPrintable(failure));
    }

    // Two returns of one line that start together (the second sent while the
    // first still waits for the worker): one refund, one refusal, never more
    // back than was sold.
    void twoReturnsOfOneLineAtOnce()
    {
        const Receipt sold = sell({{{u"gula"_s, {}, 12000, 2, 10000}}});
        // Built before the hold, because looking up the line ids needs the worker. Both calls then
        // send the very same request, each asking for all 2 units.
        const RefundRepository::RefundRequest wholeLine = refundOf(sold.saleId, {{0, 2}});
        QFuture<Receipt> first;
        QFuture<Receipt> second;
        {
            WorkerHold hold(ctx().database());
            first = refunds().createRefund(wholeLine);
            second = refunds().createRefund(wholeLine);
            // Neither may be done yet, or the two would not have overlapped and the test would
            // show nothing.
            QVERIFY(!first.isFinished() && !second.isFinished());
        }
        // The hold has ended with its block, so the queued refunds can now run in the order they
        // were sent.
        QCOMPARE(failureOf(first), QString());
        // The second must count what is left when it runs, not when it was sent; otherwise both
        // would see 2 units and 4 would come back.
        QCOMPARE(failureOf(second), u"Semua barang transaksi ini sudah diretur."_s);
        QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM refunds"_s), 1);
        QCOMPARE(m_shop->count(u"SELECT SUM(qty) FROM refund_items"_s), 2);
        QCOMPARE(stockOf(u"gula"_s), 0);
    }

    // A void and a return sent together: whichever comes first wins whole.
    void voidAndReturnAtOnce()
    {
        const Receipt sold = sell({{{u"gula"_s, {}, 12000, 2, 10000}}});
        const RefundRepository::RefundRequest oneUnit = refundOf(sold.saleId, {{0, 1}});
        QFuture<Receipt> voided;
        QFuture<Receipt> returned;
        {
            WorkerHold hold(ctx().database());
            // The void is sent first and so must win; the return then finds the sale already
            // voided.
            voided = startVoid(sold.saleId);
            returned = refunds().createRefund(oneUnit);
        }
        QCOMPARE(failureOf(voided), QString());
        QCOMPARE(failureOf(returned), u"Transaksi ini sudah dibatalkan."_s);
        QCOMPARE(stockOf(u"gula"_s), 0);
    }

    // A refund counts in the range it was made in: the day of the sale keeps
    // its figures, the day of the refund shows it, net of it.
    void refundCountsWhereItWasMade()
    {
        const Receipt sold =
            sell({{{u"teh"_s, {}, 5000, 4, 3000}, {u"kopi"_s, {}, 8000, 1, 5000}}});
        // Two days back is within the default limit of 7, so the return is still allowed.
        age(sold.saleId, 2);
        const DateRange saleDay = lastNDaysRangeUtc(1, QDate::currentDate().addDays(-2));
        const SalesReport before = await(ctx().reportRepository().fetchSalesReport(saleDay));

        // The same two lines go back differently: the tea to the shelf, the coffee not.
        await(startRefund(sold.saleId, {{0, 1, true}, {1, 1, false}}));
        const SalesReport after = await(ctx().reportRepository().fetchSalesReport(saleDay));
        QCOMPARE(after, before);

        const SalesReport today =
            await(ctx().reportRepository().fetchSalesReport(lastNDaysRangeUtc(1)));
        QCOMPARE(today.figures.summary.totalSales, 0);
        QCOMPARE(today.figures.summary.refundCount, 1);
        // 5.000 for one tea and 8.000 for the coffee. With no sale today, the net figure is below
        // zero.
        QCOMPARE(today.figures.summary.refundTotal, 13000);
        QCOMPARE(today.figures.summary.netSales(), -13000);
        // The tea went back on the shelf (its margin back), the coffee was
        // thrown away (its whole price).
        QCOMPARE(today.figures.grossProfit, -(5000 - 3000) - 8000);
        QCOMPARE(today.topProducts,
                 (QList<TopProductEntry>{{u"teh"_s, -1, -5000}, {u"kopi"_s, -1, -8000}}));

        // Both days together: the sale less its refund.
        const SalesReport both =
            await(ctx().reportRepository().fetchSalesReport(lastNDaysRangeUtc(3)));
        QCOMPARE(both.figures.summary.netSales(), 28000 - 13000);
        // The sale earned 8.000 on the tea and 3.000 on the coffee; less the refund's 2.000 and
        // 8.000, 1.000 is left.
        QCOMPARE(both.figures.grossProfit, (20000 - 12000 + 8000 - 5000) - 2000 - 8000);
        // Three of four teas remain sold. The coffee nets to nothing yet keeps its place in the
        // list.
        QCOMPARE(both.topProducts,
                 (QList<TopProductEntry>{{u"teh"_s, 3, 15000}, {u"kopi"_s, 0, 0}}));
        QCOMPARE(both.figures,
                 await(ctx().reportRepository().fetchSalesFigures(lastNDaysRangeUtc(3))));
    }

    // With "Wajib buka shift" on an undo needs an open shift, a cashier's
    // their own (the owner's goes into any); it records the shift its cash
    // went out of, as its debt entry does.
    void anUndoGoesIntoTheShiftTheRuleAsksFor()
    {
        const Cashier ani{u"kasir-ani"_s, u"Ani"_s, hashPin(u"2222"_s), true, {}, {}, std::nullopt};
        const QString customer = addCustomer();
        // Nothing is paid, so the whole 15.000 is owed and returning one unit must write a debt
        // entry, the one looked up at the end.
        const Receipt sold =
            sell({{{u"teh"_s, {}, 5000, 3, 3000}}, PaymentMethod::credit, 0, 0, true}, customer);
        const Receipt voided = sell({{{u"kopi"_s, {}, 8000, 1, 5000}}});
        // Turned on after both sales are made, so that the rule meets only the undoes.
        await(ctx().settingsRepository().set(SettingKeys::kRequireOpenShift, u"true"_s));
        // No actor is given, so this is the owner: even the owner needs some shift to be open.
        QCOMPARE(failureOf(startRefund(sold.saleId, {{0, 1}})), RefundRepository::kNoShift);
        QCOMPARE(failureOf(startVoid(voided.saleId)), RefundRepository::kNoShift);

        const Shift shift = await(ctx().shiftRepository().openShift({0, std::nullopt, ani}));
        // No owner PIN is set in this shop, so what stops Sari is the shift being Ani's and not a
        // missing approval.
        QCOMPARE(failureOf(startRefund(sold.saleId, {{0, 1}}, {kSari, std::nullopt})),
                 u"Shift yang terbuka milik Ani. Lakukan serah terima shift dulu."_s);
        await(startRefund(sold.saleId, {{0, 1}}, {ani, std::nullopt}));
        // The owner's void goes through in a shift opened by Ani.
        await(startVoid(voided.saleId));
        QCOMPARE(m_shop->text(u"SELECT shift_id FROM refunds"_s), shift.id);
        QCOMPARE(m_shop->text(u"SELECT shift_id FROM sale_voids"_s), shift.id);
        // Debt struck off by a refund is stored as a negative payment. The voided sale was paid in
        // cash and owed nothing, so the refund's entry is the one found.
        QCOMPARE(m_shop->text(u"SELECT shift_id FROM customer_debt_payments WHERE amount < 0"_s),
                 shift.id);
    }

    // The wipe for a new owner empties voids, refunds and their lines too.
    void wipeEmptiesTheUndoes()
    {
        const Receipt returned = sell({{{u"teh"_s, {}, 5000, 2, 3000}}});
        const Receipt voided = sell({{{u"kopi"_s, {}, 8000, 1, 5000}}});
        // One return and one void put at least one row into each of the three tables, so there is
        // something for the wipe to remove.
        await(startRefund(returned.saleId, {{0, 1}}));
        await(startVoid(voided.saleId));
        await(ctx().settingsRepository().wipeForNewOwner(u"owner-2"_s));
        // A table name cannot be bound as an SQL parameter, so it is joined into the text from
        // this fixed list.
        for (const char *table : {"sale_voids", "refunds", "refund_items"})
            QCOMPARE(m_shop->count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)), 0);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestRefundRepository)
#include "tst_refund_repository.moc"
