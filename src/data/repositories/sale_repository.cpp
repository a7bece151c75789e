/*
 * Stores a sale and builds the receipts and history pages read from it. createSale checks the cart
 * and computes its amounts on the caller's side, then hands copies to one transaction that writes
 * header, lines, stock movements, points and debt. The receipt is then read back from those rows
 * by readReceipt, which also serves reopened sales. shiftFor has to run before the first insert,
 * because it can refuse the sale. The history queries share one order, creation time and then
 * rowid, and the paging relies on it.
 */
#include "data/repositories/sale_repository.h"

#include "core/clock.h"
#include "core/ids.h"
#include "core/money.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/customer_debt_payments_table.h"
#include "data/repositories/receipt_service.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/sale_returns.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_ledger.h"
#include "data/repositories/stock_movement_writer.h"

#include <QFuture>

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Refused before the database is asked: the future fails at once.
QFuture<Receipt> refused(std::exception_ptr error)
{
    // Keeps createSale's contract uniform: callers meet a bad cart as a failed future, the same
    // way as a failure inside the job, and never as a direct throw.
    return QtFuture::makeExceptionalFuture<Receipt>(std::move(error));
}

// The amounts of one cart, computed once before the job. lineTotals runs parallel to the cart's
// items, one entry per item in the same order.
struct SaleAmounts
{
    qint64 subtotal = 0;
    qint64 total = 0;
    qint64 change = 0;
    qint64 unpaid = 0;
    QList<qint64> lineTotals;
};

// Exact integer sums; an amount past the 64-bit range fails instead of
// wrapping into a wrong total.
SaleAmounts computeAmounts(const SaleRepository::NewSale &sale)
{
    SaleAmounts out;
    for (const SaleItemInput &item : sale.items) {
        // The smallest 64-bit value has no positive counterpart, and createSale later negates qty
        // for the stock movement, so it is turned away here even when the price would let the
        // product fit.
        if (item.qty == std::numeric_limits<qint64>::min())
            money::throwTooLarge();
        const qint64 line = money::checked(money::multiply(item.price, item.qty));
        out.subtotal = money::checked(money::add(out.subtotal, line));
        out.lineTotals.append(line);
    }
    out.total = money::checked(money::add(out.subtotal, sale.tax));
    // change and unpaid mirror each other. With a total of 25.000, paying 50.000 gives change
    // 25.000 and unpaid -25.000; paying 10.000 gives change -15.000 and unpaid 15.000. Only a
    // positive unpaid on a credit sale becomes debt.
    out.change = money::checked(money::subtract(sale.paid, out.total));
    out.unpaid = money::checked(money::subtract(out.total, sale.paid));
    return out;
}

// What came back of each sale of a page (at most a page of ids, well within
// SQLite's parameters), for the history's marks.
void readRefundedTotals(SQLite::Database &db, SaleRepository::SalesPage &page)
{
    if (page.sales.isEmpty())
        return;
    // One placeholder per sale, so the ids are bound as values and never become part of the SQL
    // text. Three sales give "?, ?, ?".
    QStringList marks;
    for (qsizetype i = 0; i < page.sales.size(); ++i)
        marks << u"?"_s;
    SQLite::Statement st =
        sql::prepare(db, u"SELECT \"transaction_id\", SUM(\"total\") FROM \"refunds\" WHERE "
                         u"\"transaction_id\" IN ("_s +
                             marks.join(u", "_s) + u") GROUP BY \"transaction_id\""_s);
    // SQLite numbers parameters from 1, the list from 0.
    for (qsizetype i = 0; i < page.sales.size(); ++i)
        sql::bind(st, int(i + 1), page.sales.at(i).id);
    while (st.executeStep())
        page.refunded.insert(readText(st, 0), readInt(st, 1));
}

// The cashier who served a stored sale, by the name they have now (hidden
// ones too); none for the owner or a cashier this file does not hold.
std::optional<QString> servedByName(SQLite::Database &db, const QString &saleId)
{
    // The inner join drops a sale whose cashier_id is null or matches no cashier, so both cases
    // end as no row.
    SQLite::Statement st(db, "SELECT c.\"name\" FROM \"transactions\" t JOIN \"cashiers\" c ON "
                             "c.\"id\" = t.\"cashier_id\" WHERE t.\"id\" = ?");
    sql::bind(st, 1, saleId);
    if (!st.executeStep())
        return std::nullopt;
    return readText(st, 0);
}

} // namespace

// Needs the sale and its lines already stored on this connection. The caller supplies the
// cashier's name, since a new sale knows it from the cart and a reopened one has to look it up.
Receipt SaleRepository::readReceipt(SQLite::Database &db, const QString &saleId,
                                    const std::optional<QString> &cashierName,
                                    ReceiptService::Occasion occasion)
{
    const std::optional<Transaction> sale =
        readById<Transaction>(db, TransactionsTable::info(), saleId);
    if (!sale)
        throw std::runtime_error("transaksi tidak ditemukan");
    // rowid follows the order of insertion, so the receipt lists the lines as createSale wrote
    // them.
    SQLite::Statement lines =
        sql::prepare(db, selectFrom(TransactionItemsTable::info()) +
                             u"WHERE \"transaction_id\" = ? ORDER BY rowid"_s);
    sql::bind(lines, 1, saleId);
    const QList<TransactionItem> items = readRecords<TransactionItem>(lines);
    // The shop as the settings hold it now, in one read.
    const SettingValues stored =
        SettingsRepository::readValues(db, StoreIdentity::keys() + ReceiptSettings::keys());
    Receipt receipt =
        ReceiptService::fromStoredSale(*sale, items, StoreIdentity::fromValues(stored),
                                       ReceiptSettings::fromValues(stored), cashierName, occasion);
    // Added after the receipt is built, because a void or refund is stored apart from the sale and
    // leaves the sold lines and totals as they were.
    receipt.remarks = ReceiptService::remarksFor(SaleReturns::readVoid(db, saleId),
                                                 SaleReturns::readRefunds(db, saleId));
    return receipt;
}

Receipt SaleRepository::reopenedReceipt(SQLite::Database &db, const QString &saleId)
{
    return readReceipt(db, saleId, servedByName(db, saleId), ReceiptService::Occasion::Reopened);
}

std::optional<Shift> SaleRepository::shiftFor(SQLite::Database &db, const QString &deviceId,
                                              const std::optional<Cashier> &person,
                                              const QString &noShift)
{
    // The shift is looked up even when none is required, so that a sale made during an open shift
    // is still stamped with it.
    const std::optional<Shift> shift = shiftledger::shiftToStamp(db, deviceId);
    // With the requirement off, the result may be empty or belong to another cashier; callers must
    // handle having no shift.
    if (!SettingsRepository::read<ShiftSettings>(db).requireOpenShift)
        return shift;
    if (!shift)
        throw std::runtime_error(noShift.toStdString());
    // Without a person, the owner is writing and this check is skipped. A cashier passes only when
    // the shift carries their own id.
    if (person && shift->cashierId != person->id)
        throw std::runtime_error(SaleRepository::notYourShiftMessage(*shift).toStdString());
    return shift;
}

QString SaleRepository::notYourShiftMessage(const Shift &open)
{
    return u"Shift yang terbuka milik %1. Lakukan serah terima shift dulu."_s.arg(open.person());
}

QFuture<Receipt> SaleRepository::createSale(const NewSale &sale)
{
    // The debt entry further down dereferences customerId without asking again, so this check has
    // to stay ahead of the job.
    if (sale.paymentMethod == PaymentMethod::credit && !sale.customerId)
        return refused(
            std::make_exception_ptr(std::invalid_argument(kCreditNeedsCustomer.toStdString())));
    if (sale.items.isEmpty())
        return refused(std::make_exception_ptr(std::invalid_argument(kNoItems.toStdString())));

    // Computed before the transaction is queued, so an overflow fails the sale with nothing
    // written.
    SaleAmounts amounts;
    try {
        amounts = computeAmounts(sale);
    } catch (const std::overflow_error &) {
        return refused(std::current_exception());
    }

    // One id and one time for the whole sale: the header, stock movements, customer update and
    // debt entry all carry the same moment, however long the job waits to run.
    const QString saleId = newId();
    const QDateTime now = nowUtc();

    // Everything is captured by value because the job may run after the caller's cart is gone.
    return m_db.transaction([sale, amounts, saleId, now](SQLite::Database &db) {
        const QString deviceId = sale.deviceId.isEmpty() ? deviceIdOn(db) : sale.deviceId;
        // Comes before the first insert. It throws when the shop requires a shift and the open one
        // is missing or someone else's.
        const std::optional<Shift> shift = shiftFor(db, deviceId, sale.servedBy);
        TransactionsCompanion header;
        header.id = saleId;
        header.invoiceNo = sale.invoiceNo;
        header.cashierId =
            sale.servedBy ? std::optional<QString>(sale.servedBy->id) : std::optional<QString>();
        if (shift)
            header.shiftId = std::optional<QString>(shift->id);
        header.customerId = sale.customerId;
        header.subtotal = amounts.subtotal;
        header.discount = qint64(0);
        header.tax = sale.tax;
        header.rounding = qint64(0);
        header.total = amounts.total;
        header.paid = sale.paid;
        header.change = amounts.change;
        header.paymentMethod = sale.paymentMethod;
        header.status = TransactionStatus::completed;
        header.note = sale.note;
        header.createdAt = now;
        header.updatedAt = now;
        header.deviceId = deviceId;
        header.syncedAt = std::optional<QDateTime>();
        sql::insert(db, TransactionsTable::info(), header);

        // Holds the device and time shared by all the movements of this sale.
        StockMovementWriter movements(db, deviceId, now);
        for (qsizetype i = 0; i < sale.items.size(); ++i) {
            const SaleItemInput &item = sale.items.at(i);
            TransactionItemsCompanion line;
            line.id = newId();
            line.transactionId = saleId;
            line.productId = item.productId;
            line.variantId = item.variantId;
            // Name, SKU, price and cost are copied from the cart. Receipts and returns read these
            // copies, so a later change to the product does not alter what was sold.
            line.nameSnapshot = item.name;
            line.skuSnapshot = item.sku;
            line.priceSnapshot = item.price;
            line.costSnapshot = item.costPrice;
            line.qty = item.qty;
            line.discount = qint64(0);
            // Safe to index by i, as computeAmounts appended exactly one total per item in cart
            // order.
            line.lineTotal = amounts.lineTotals.at(i);
            sql::insert(db, TransactionItemsTable::info(), line);

            // A sale takes goods out, so three units sold are recorded as -3. refType and refId
            // tie the movement to this sale.
            movements.add({.productId = item.productId,
                           .variantId = item.variantId,
                           .qtyChange = -item.qty,
                           .type = StockMovementType::sale,
                           .refType = StockMovementWriter::kSaleRef,
                           .refId = saleId});
        }

        // One point per whole Rp 10.000 of the total, whatever the payment method.
        if (sale.customerId) {
            // Whole-number division on the total with tax: 25.000 gives 2 points, while 9.999
            // gives 0 and leaves the customer's row untouched.
            const qint64 points = amounts.total / kRupiahPerPoint;
            if (points >= 1) {
                // The addition happens in SQL on the stored value, so no earlier read of the
                // points is needed.
                SQLite::Statement st(db, "UPDATE \"customers\" SET \"points\" = \"points\" + ?, "
                                         "\"updated_at\" = ? WHERE \"id\" = ?");
                sql::bindAll(st, {points, toSql(now), *sale.customerId});
                st.exec();
            }
        }

        // Only the part still owed is entered: a total of 75.000 with 25.000 paid down gives a
        // debt of 50.000. A credit sale paid in full adds no entry.
        if (sale.paymentMethod == PaymentMethod::credit && amounts.unpaid > 0) {
            CustomerDebtPaymentsCompanion debt;
            debt.id = newId();
            debt.customerId = *sale.customerId;
            debt.transactionId = std::optional<QString>(saleId);
            debt.amount = amounts.unpaid;
            debt.note = std::optional<QString>();
            debt.createdAt = now;
            debt.deviceId = deviceId;
            if (shift)
                debt.shiftId = std::optional<QString>(shift->id);
            sql::insert(db, CustomerDebtPaymentsTable::info(), debt);
        }
        const std::optional<QString> cashierName =
            sale.servedBy ? std::optional<QString>(sale.servedBy->name) : std::nullopt;
        // Reads back through the same connection, so it sees the rows inserted above. A failure
        // here fails the whole job.
        return readReceipt(db, saleId, cashierName, ReceiptService::Occasion::Sale);
    });
}

QFuture<QList<Transaction>> SaleRepository::getRecentTransactions()
{
    return m_db.run([](SQLite::Database &db) {
        // Creation times can be equal, so rowid puts the later insert first and keeps the order
        // stable.
        SQLite::Statement st = sql::prepare(
            db, u"SELECT "_s + selectList(TransactionsTable::info()) +
                    u" FROM \"transactions\" ORDER BY \"created_at\" DESC, rowid DESC LIMIT ?"_s);
        sql::bind(st, 1, qint64(kRecentLimit));
        return readRecords<Transaction>(st);
    });
}

QFuture<QList<TransactionItem>> SaleRepository::getTransactionItems(const QString &transactionId)
{
    return m_db.run([transactionId](SQLite::Database &db) {
        SQLite::Statement st = sql::prepare(
            db, u"SELECT "_s + selectList(TransactionItemsTable::info()) +
                    u" FROM \"transaction_items\" WHERE \"transaction_id\" = ? ORDER BY rowid"_s);
        sql::bind(st, 1, transactionId);
        return readRecords<TransactionItem>(st);
    });
}

QFuture<SaleRepository::SalesPage>
SaleRepository::getTransactionsPage(const QString &invoiceSearch,
                                    std::optional<SalesPosition> after, int limit,
                                    const SalesPerson &person)
{
    // LIKE's own wildcards in the typed text match themselves.
    QString pattern = invoiceSearch.trimmed();
    // The backslash is doubled first; done last, it would also double the ones just added for %
    // and _. Typing 50%_ gives 50\%\_.
    pattern.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    // At least one row per page. A size of 0 would meet the full-page test below with no sale yet,
    // and constLast would be called on an empty list.
    const int pageSize = std::max(limit, 1);
    return m_db.run([pattern, after, pageSize, person](SQLite::Database &db) {
        // The position starts the scan of the date index where the last page
        // ended (keyset paging), instead of counting past every newer sale.
        QString where;
        // Each condition added here takes parameters that are bound below in the same order:
        // invoice pattern, person, position, limit. A change to one order needs the same change to
        // the other.
        if (!pattern.isEmpty())
            where += u" AND \"invoice_no\" LIKE ? ESCAPE '\\'"_s;
        where += person.condition(u"\"cashier_id\""_s);
        // Selects what sorts after the last sale shown. After time 1000 and rowid 57, the sale
        // (1000, 56) follows and so does (999, 90), but (1000, 58) was already shown. The first
        // comparison alone would repeat sales of that second.
        if (after) {
            where += u" AND \"created_at\" <= ?"
                     u" AND (\"created_at\" < ? OR rowid < ?)"_s;
        }
        // rowid comes first as column 0, which is why the record below is read from column 1.
        SQLite::Statement st =
            sql::prepare(db, u"SELECT rowid, "_s + selectList(TransactionsTable::info()) +
                                 u" FROM \"transactions\" WHERE 1"_s + where +
                                 u" ORDER BY \"created_at\" DESC, rowid DESC LIMIT ?"_s);
        // A running index, since the number of parameters depends on which filters are present.
        int at = 1;
        if (!pattern.isEmpty())
            sql::bind(st, at++, QString(u'%' + pattern + u'%'));
        for (const SqlValue &value : person.parameters())
            sql::bind(st, at++, value);
        if (after) {
            sql::bind(st, at++, after->createdAt);
            sql::bind(st, at++, after->createdAt);
            sql::bind(st, at++, after->rowid);
        }
        // One more than a page tells whether another page follows.
        sql::bind(st, at, qint64(pageSize) + 1);
        SalesPage page;
        qint64 lastRowid = 0;
        while (st.executeStep()) {
            // Reached only by the extra row, which is not added. With a page of 100, the 101st row
            // proves there is more, and next points at the 100th. When exactly 100 match, next
            // stays empty.
            if (page.sales.size() == pageSize) {
                const Transaction &last = page.sales.constLast();
                // lastRowid still belongs to the last sale added, because the extra row breaks out
                // before updating it. The time is converted to stored seconds so that it compares
                // directly with the column.
                page.next = SalesPosition{toStoredSeconds(last.createdAt), lastRowid};
                break;
            }
            lastRowid = readInt(st, 0);
            page.sales.append(Transaction::fromRow(st, 1));
        }
        // Needs the finished page, as it looks refunds up by the ids of the sales in it.
        readRefundedTotals(db, page);
        // A shop has a handful of cashiers: all their names in one read.
        SQLite::Statement names(db, "SELECT \"id\", \"name\" FROM \"cashiers\"");
        while (names.executeStep()) {
            const QString id = readText(names, 0);
            if (std::any_of(page.sales.cbegin(), page.sales.cend(),
                            [&id](const Transaction &sale) { return sale.cashierId == id; }))
                page.cashierNames.insert(id, readText(names, 1));
        }
        return page;
    });
}

QFuture<Receipt> SaleRepository::getSaleReceipt(const QString &transactionId)
{
    return m_db.run(
        [transactionId](SQLite::Database &db) { return reopenedReceipt(db, transactionId); });
}

} // namespace warmika
