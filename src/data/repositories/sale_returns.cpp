/*
 * Decides whether a stored sale can be voided or returned, and how the amount splits into cash,
 * debt, tax and points. read gathers the sale, its lines, earlier refunds, debts and settings in
 * one job, and the other members calculate from that snapshot without asking the database. The
 * snapshot therefore goes stale as soon as another return or payment is stored. The refusal
 * methods answer a message, empty when allowed, while returnAmounts throws on a bad request.
 * Neither amounts method consults the refusals, so a caller has to ask for those separately.
 */
#include "data/repositories/sale_returns.h"

#include "core/money.h"
#include "data/db/sql.h"
#include "data/db/tables/customers_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/repositories/repository_support.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"

#include <QHash>
#include <QSet>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Marked noreturn because callers carry on as if the check had passed, for example using a line
// pointer right after its null test.
[[noreturn]] void refuseReturn(const QString &why)
{
    throw std::invalid_argument(why.toStdString());
}

qint64 checkedSum(qint64 a, qint64 b)
{
    return money::checked(money::add(a, b));
}

// The points a sale keeps when `returned` of its total came back.
qint64 pointsKept(qint64 total, qint64 returned)
{
    // A total of 25.000 with 8.000 returned leaves 17.000, which keeps 1 point. Returning the
    // total or more keeps none.
    const qint64 kept = total > returned ? total - returned : 0;
    return kept / SaleRepository::kRupiahPerPoint;
}

// floor(tax × part ÷ whole) without overflowing on the way.
qint64 taxShare(qint64 tax, qint64 part, qint64 whole)
{
    // Also guards the division against a whole of zero.
    if (whole <= 0 || part <= 0 || tax <= 0)
        return 0;
    __extension__ using Wide = __int128;
    // The product can exceed 64 bits although the result cannot: part is capped at whole, so the
    // share is never more than the tax. A tax of 1.100 with part 1 of 3 gives 366.
    const Wide share = Wide(tax) * Wide(std::min(part, whole)) / Wide(whole);
    return qint64(share);
}

QDate localDate(const QDateTime &at)
{
    // Days are counted on this computer's calendar, so a sale at 23:50 is already yesterday's at
    // 00:10.
    return at.toLocalTime().date();
}

// One amount summed over the refunds made so far.
qint64 sumOf(const QList<Refund> &refunds, qint64 Refund::*amount)
{
    qint64 sum = 0;
    for (const Refund &refund : refunds)
        sum = checkedSum(sum, refund.*amount);
    return sum;
}

} // namespace

qint64 SaleReturns::refundedSubtotal() const
{
    return sumOf(refunds, &Refund::subtotal);
}

qint64 SaleReturns::refundedTax() const
{
    return sumOf(refunds, &Refund::tax);
}

qint64 SaleReturns::refundedTotal() const
{
    return sumOf(refunds, &Refund::total);
}

qint64 SaleReturns::returnedUnits() const
{
    qint64 sum = 0;
    // Capped per line, so surplus units returned on one line cannot stand in for units still out
    // on another.
    for (const ReturnableLine &line : lines)
        sum = checkedSum(sum, std::min(line.returned, line.item.qty));
    return sum;
}

qint64 SaleReturns::soldUnits() const
{
    qint64 sum = 0;
    // A line with a negative quantity adds nothing to the units sold.
    for (const ReturnableLine &line : lines)
        sum = checkedSum(sum, std::max<qint64>(line.item.qty, 0));
    return sum;
}

bool SaleReturns::fullyReturned() const
{
    // Also true for a sale without any lines, which returnRefusal then reports as fully returned.
    return std::all_of(lines.cbegin(), lines.cend(),
                       [](const ReturnableLine &line) { return line.remaining() == 0; });
}

const ReturnableLine *SaleReturns::line(const QString &transactionItemId) const
{
    // The answer points into lines and is valid only while that list is unchanged.
    for (const ReturnableLine &l : lines) {
        if (l.item.id == transactionItemId)
            return &l;
    }
    return nullptr;
}

QString SaleReturns::voidRefusal(const QDateTime &now) const
{
    // Either the void record or the sale's status is enough to refuse. The refund test below works
    // the same way.
    if (voided || sale.status == TransactionStatus::voidStatus)
        return u"Transaksi ini sudah dibatalkan."_s;
    if (!refunds.isEmpty() || sale.status == TransactionStatus::refunded)
        return u"Transaksi yang sudah diretur tidak bisa dibatalkan. Gunakan Retur untuk "
               u"barang yang tersisa."_s;
    // Another computer's drawer took the money: the void would hand back cash
    // this drawer never had.
    if (!thisComputer)
        return u"Transaksi dari komputer lain tidak bisa dibatalkan di sini. Gunakan Retur."_s;
    if (localDate(sale.createdAt) != localDate(now))
        return u"Hanya transaksi hari ini yang bisa dibatalkan. Gunakan Retur."_s;
    return {};
}

QString SaleReturns::returnRefusal(const QDateTime &now) const
{
    if (voided || sale.status == TransactionStatus::voidStatus)
        return u"Transaksi ini sudah dibatalkan."_s;
    if (fullyReturned() || sale.status == TransactionStatus::refunded)
        return u"Semua barang transaksi ini sudah diretur."_s;
    // With a limit of 7, a sale of the 1st can be returned up to and including the 8th. A limit of
    // 0 allows the same day only and has its own wording.
    const qint64 age = localDate(sale.createdAt).daysTo(localDate(now));
    if (age > settings.daysBack) {
        if (settings.daysBack == 0)
            return u"Hanya transaksi hari ini yang bisa diretur (batas di Pengaturan Toko)."_s;
        return u"Transaksi lebih dari %1 hari yang lalu tidak bisa diretur (batas di Pengaturan "
               u"Toko)."_s.arg(settings.daysBack);
    }
    return {};
}

ReturnAmounts SaleReturns::voidAmounts() const
{
    ReturnAmounts out;
    out.subtotal = sale.subtotal;
    out.tax = sale.tax;
    out.total = sale.total;
    out.debt = std::max<qint64>(saleDebtLeft, 0);
    // What came into the drawer: the total of a cash sale (the change went
    // back then), what was paid towards a credit sale.
    if (sale.paymentMethod == PaymentMethod::cash || sale.paymentMethod == PaymentMethod::credit)
        out.cash = std::clamp<qint64>(std::min(sale.paid, sale.total), 0, sale.total);
    // Whatever is neither cash nor debt. A sale paid by another method puts its total here, less
    // any debt; a credit sale of 100.000 with 30.000 paid and 70.000 owed leaves 0.
    out.other =
        std::max<qint64>(money::checked(money::subtract(
                             money::checked(money::subtract(out.total, out.cash)), out.debt)),
                         0);
    if (customerKnown)
        out.points = pointsKept(sale.total, 0);
    return out;
}

QList<ReturnLineRequest> SaleReturns::withUnits(const QList<ReturnLineRequest> &lines)
{
    // Lines left at zero are simply not chosen. Negative quantities are kept, so that
    // returnAmounts can refuse them with a message.
    QList<ReturnLineRequest> out;
    for (const ReturnLineRequest &line : lines) {
        if (line.qty != 0)
            out.append(line);
    }
    return out;
}

ReturnAmounts SaleReturns::returnAmounts(const QList<ReturnLineRequest> &requested) const
{
    const QList<ReturnLineRequest> wanted = withUnits(requested);
    if (wanted.isEmpty())
        refuseReturn(u"Pilih jumlah barang yang diretur."_s);
    ReturnAmounts out;
    QSet<QString> seen;
    // Starts from the units returned earlier and grows with this request, to tell whether this
    // return completes the sale.
    qint64 unitsAfter = returnedUnits();
    for (const ReturnLineRequest &request : wanted) {
        const ReturnableLine *sold = line(request.transactionItemId);
        if (!sold)
            refuseReturn(u"Barang yang diretur bukan bagian dari transaksi ini."_s);
        // Each entry is compared with the remainder on its own, so two entries of 2 for a line of
        // 3 would both pass and return 4.
        if (seen.contains(request.transactionItemId))
            refuseReturn(u"Barang %1 disebut dua kali."_s.arg(sold->item.nameSnapshot));
        seen.insert(request.transactionItemId);
        if (request.qty < 0)
            refuseReturn(u"Jumlah retur %1 tidak boleh negatif."_s.arg(sold->item.nameSnapshot));
        if (request.qty > sold->remaining()) {
            refuseReturn(u"Jumlah retur %1 melebihi sisa yang bisa diretur (sisa %2)."_s.arg(
                sold->item.nameSnapshot, QString::number(sold->remaining())));
        }
        // Uses the price stored with the sale, not the product's present one.
        out.subtotal = checkedSum(
            out.subtotal, money::checked(money::multiply(sold->item.priceSnapshot, request.qty)));
        unitsAfter = checkedSum(unitsAfter, request.qty);
    }

    // The tax of everything returned so far, this return included, less what
    // the earlier returns paid back of it.
    const qint64 subtotalAfter = checkedSum(refundedSubtotal(), out.subtotal);
    // The return that completes the sale takes all the tax left, including what rounding down held
    // back. Three units of 10.000 with a tax of 1.000, returned one at a time, give back 333, 333
    // and 334.
    const bool last = unitsAfter >= soldUnits();
    const qint64 taxAfter = last ? sale.tax : taxShare(sale.tax, subtotalAfter, sale.subtotal);
    out.tax = std::max<qint64>(money::checked(money::subtract(taxAfter, refundedTax())), 0);
    out.total = checkedSum(out.subtotal, out.tax);

    if (sale.paymentMethod == PaymentMethod::credit && sale.customerId) {
        // Debt is cancelled before cash is handed out, up to the least of the return's total, the
        // sale's remaining debt and the customer's whole debt. With 60.000, 70.000 and 40.000, the
        // debt drops by 40.000 and 20.000 is paid in cash.
        out.debt = std::clamp<qint64>(
            std::min({out.total, saleDebtLeft, std::max<qint64>(customerDebt, 0)}), 0, out.total);
    }
    // The rest is cash whatever the original payment method was. Debt lies between 0 and the
    // total, so this cannot go below zero.
    out.cash = out.total - out.debt;

    if (customerKnown) {
        // Takes back the difference between points kept before and after, so rounding does not add
        // up over several returns. On 25.000, two returns of 8.000 take 1 point each. The last
        // return takes whatever is left.
        const qint64 before = refundedTotal();
        out.points = pointsKept(sale.total, before) -
                     (last ? 0 : pointsKept(sale.total, checkedSum(before, out.total)));
    }
    return out;
}

std::optional<SaleVoid> SaleReturns::readVoid(SQLite::Database &db, const QString &saleId)
{
    SQLite::Statement st =
        sql::prepare(db, selectFrom(SaleVoidsTable::info()) + u"WHERE \"transaction_id\" = ?"_s);
    sql::bind(st, 1, saleId);
    return readFirstRecord<SaleVoid>(st);
}

QList<Refund> SaleReturns::readRefunds(SQLite::Database &db, const QString &saleId)
{
    // Oldest first, with rowid deciding between refunds of the same time.
    SQLite::Statement st =
        sql::prepare(db, selectFrom(RefundsTable::info()) + u"WHERE \"transaction_id\" = ? "
                                                            u"ORDER BY \"created_at\", rowid"_s);
    sql::bind(st, 1, saleId);
    return readRecords<Refund>(st);
}

SaleReturns SaleReturns::read(SQLite::Database &db, const QString &saleId)
{
    SaleReturns out;
    const std::optional<Transaction> sale =
        readById<Transaction>(db, TransactionsTable::info(), saleId);
    if (!sale)
        throw std::runtime_error(kNoSale.toStdString());
    out.sale = *sale;

    QHash<QString, qint64> returned;
    {
        // Only lines whose refund is here count: another computer's lines can
        // arrive before their refund, or without it when the shop's server
        // refused it.
        SQLite::Statement st(db, "SELECT i.\"transaction_item_id\", SUM(i.\"qty\") FROM "
                                 "\"refund_items\" AS i JOIN \"refunds\" AS r ON r.\"id\" = "
                                 "i.\"refund_id\" WHERE i.\"transaction_id\" = ? GROUP BY "
                                 "i.\"transaction_item_id\"");
        sql::bind(st, 1, saleId);
        while (st.executeStep())
            returned.insert(readText(st, 0), readInt(st, 1));
    }
    SQLite::Statement lines =
        sql::prepare(db, selectFrom(TransactionItemsTable::info()) +
                             u"WHERE \"transaction_id\" = ? ORDER BY rowid"_s);
    sql::bind(lines, 1, saleId);
    // A line absent from the map has had nothing returned and counts as 0.
    for (const TransactionItem &item : readRecords<TransactionItem>(lines))
        out.lines.append({item, returned.value(item.id, 0)});

    out.voided = readVoid(db, saleId);
    out.refunds = readRefunds(db, saleId);

    // A customer id whose row is not here leaves customerKnown false, which turns off the points,
    // but the debt is still summed.
    if (out.sale.customerId) {
        const std::optional<Customer> customer =
            readById<Customer>(db, CustomersTable::info(), *out.sale.customerId);
        out.customerKnown = customer.has_value();
        if (customer)
            out.customerName = customer->name;
        // Covers all the customer's entries, not just this sale's. SUM over no rows is NULL, hence
        // the COALESCE to 0.
        SQLite::Statement debt(db, "SELECT COALESCE(SUM(\"amount\"), 0) FROM "
                                   "\"customer_debt_payments\" WHERE \"customer_id\" = ?");
        sql::bind(debt, 1, *out.sale.customerId);
        if (debt.executeStep())
            out.customerDebt = readInt(debt, 0);
    }
    // The sale's own entries: its debt, and the reversals of a void or returns.
    SQLite::Statement saleDebt(db, "SELECT COALESCE(SUM(\"amount\"), 0) FROM "
                                   "\"customer_debt_payments\" WHERE \"transaction_id\" = ?");
    sql::bind(saleDebt, 1, saleId);
    if (saleDebt.executeStep())
        out.saleDebtLeft = readInt(saleDebt, 0);

    // deviceIdOn stores an id when there is none yet, so read can write to the database.
    out.thisComputer = out.sale.deviceId == deviceIdOn(db);
    // Only whether a hash is stored is passed on, not the hash; a missing and an empty setting
    // both count as no PIN.
    out.ownerPinSet = !readSetting(db, SettingKeys::kOwnerPinHash).value_or(QString()).isEmpty();
    out.settings = SettingsRepository::read<ReturnSettings>(db);
    return out;
}

} // namespace warmika
