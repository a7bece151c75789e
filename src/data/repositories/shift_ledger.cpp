/*
 * Builds the report of a shift from the rows that carry its id and its computer's id.
 * currentReport reads the sales by payment method once, and both salesLines and notCashLines work
 * from that map; undoLines then needs the total that salesLines has filled in. cashTerms gives
 * signed amounts that expectedCash simply adds up, so a term with the wrong sign would shift the
 * cash the drawer should hold. A shift counts as open while no row in z_reports names it, which is
 * what openShift looks for and shiftToStamp and openShiftIdOn build on.
 */
#include "data/repositories/shift_ledger.h"

#include "core/formatters.h"
#include "core/money.h"
#include "data/db/sql.h"
#include "data/db/tables/cash_movements_table.h"
#include "data/db/tables/enums.h"
#include "data/repositories/payment_method_label.h"
#include "data/repositories/record_rows.h"
#include "data/repositories/repository_support.h"

#include <QMap>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;

namespace warmika::shiftledger {

namespace {

using Section = ShiftReportLine::Section;

// ?1 is the shift, ?2 its computer.
constexpr const char *kOwnRows = " WHERE \"shift_id\" = ?1 AND \"device_id\" = ?2";

// What the drawer kept of a sale: what was paid less the change given back
// (a credit sale paid short gives none back).
constexpr const char *kCashKept = "\"paid\" - MAX(\"change\", 0)";

// `more` lands right after the finished WHERE, so it must start with a space and can add an AND
// condition, a GROUP BY or an ORDER BY. The numbered parameters let each caller bind the shift's
// id and device id in that order.
QString ownRows(const QString &select, const QString &from, const QString &more = {})
{
    return u"SELECT "_s + select + u" FROM \""_s + from + u'"' + QLatin1String(kOwnRows) + more;
}

// Takes the first column of the first row. SUM over no rows is NULL in SQL, so the queries passed
// in wrap it in COALESCE to give 0.
qint64 sumOf(SQLite::Database &db, const Shift &shift, const QString &query)
{
    SQLite::Statement st = sql::prepare(db, query);
    sql::bindAll(st, {shift.id, shift.deviceId});
    return st.executeStep() ? st.getColumn(0).getInt64() : 0;
}

// The amount is signed: money that left the drawer must come in negative.
ShiftReportLine cashTerm(const QString &key, const QString &label, qint64 amount)
{
    return {Section::Cash, key, label, amount, std::nullopt, false};
}

// The zeros matter: a method without sales has no entry in the map, and looking it up gives this
// default.
struct MethodSales
{
    qint64 count = 0;
    qint64 total = 0;
    // Read for credit sales only, to find what is still unpaid; cashTerms sums the kept cash with
    // its own queries.
    qint64 cashKept = 0;
};

// Voided and refunded sales are still counted here, since undoLines takes them off afterwards.
QMap<PaymentMethod, MethodSales> salesByMethod(SQLite::Database &db, const Shift &shift)
{
    SQLite::Statement st =
        sql::prepare(db, ownRows(u"\"payment_method\", COUNT(*), COALESCE(SUM(\"total\"), 0), "
                                 u"COALESCE(SUM("_s +
                                     QLatin1String(kCashKept) + u"), 0)"_s,
                                 u"transactions"_s, u" GROUP BY \"payment_method\""_s));
    sql::bindAll(st, {shift.id, shift.deviceId});
    QMap<PaymentMethod, MethodSales> out;
    while (st.executeStep()) {
        out.insert(paymentMethodFromStored(readText(st, 0)),
                   {readInt(st, 1), readInt(st, 2), readInt(st, 3)});
    }
    return out;
}

// `order` is pasted into the statement as "ASC" for the first sale or "DESC" for the last. Nothing
// comes back when the shift has no sales.
std::optional<QString> invoiceAt(SQLite::Database &db, const Shift &shift, const char *order)
{
    // In the order the sales were written, not by their clock.
    SQLite::Statement st =
        sql::prepare(db, ownRows(u"\"invoice_no\""_s, u"transactions"_s,
                                 u" ORDER BY rowid "_s + QLatin1String(order) + u" LIMIT 1"_s));
    sql::bindAll(st, {shift.id, shift.deviceId});
    if (!st.executeStep())
        return std::nullopt;
    return readText(st, 0);
}

// Fills `count` and `total` as well as the lines, starting both from zero whatever the caller had
// in them. Two cash sales of 30.000 together and one QRIS sale of 20.000 give a count of 3 and a
// total of 50.000.
QList<ShiftReportLine> salesLines(const QMap<PaymentMethod, MethodSales> &byMethod, qint64 &count,
                                  qint64 &total)
{
    QList<ShiftReportLine> lines;
    count = 0;
    total = 0;
    // This list sets the order on the report, and a method left out of it would be missing from
    // the total too.
    for (PaymentMethod method :
         {PaymentMethod::cash, PaymentMethod::qris, PaymentMethod::edc, PaymentMethod::transfer,
          PaymentMethod::credit, PaymentMethod::other}) {
        const MethodSales sales = byMethod.value(method);
        // Cash always shows; another method only when it was used.
        if (sales.count == 0 && method != PaymentMethod::cash)
            continue;
        lines.append({Section::Sales, u"sales_"_s + toStored(method), paymentMethodLabel(method),
                      sales.total, sales.count, false});
        count += sales.count;
        total = money::checked(money::add(total, sales.total));
    }
    lines.append({Section::Sales, u"sales_total"_s, u"Total penjualan"_s, total, count, true});
    return lines;
}

// Unlike the sales lines, these show even at zero. A credit sale of 100.000 with 30.000 paid
// leaves 70.000 as unpaid debt here, while the 30.000 is in the drawer and appears among the cash
// terms.
QList<ShiftReportLine> notCashLines(const QMap<PaymentMethod, MethodSales> &byMethod)
{
    const auto totalOf = [&byMethod](PaymentMethod method) { return byMethod.value(method).total; };
    const MethodSales credit = byMethod.value(PaymentMethod::credit);
    return {
        {Section::NotCash, u"qris"_s, u"QRIS"_s, totalOf(PaymentMethod::qris), std::nullopt, false},
        {Section::NotCash, u"edc"_s, u"Kartu (EDC)"_s, totalOf(PaymentMethod::edc), std::nullopt,
         false},
        {Section::NotCash, u"transfer"_s, u"Transfer Bank"_s, totalOf(PaymentMethod::transfer),
         std::nullopt, false},
        {Section::NotCash, u"other"_s, u"Lainnya"_s, totalOf(PaymentMethod::other), std::nullopt,
         false},
        {Section::NotCash, u"credit_unpaid"_s, u"Utang belum dibayar"_s,
         money::checked(money::subtract(credit.total, credit.cashKept)), std::nullopt, false},
    };
}

// Lists one by one the movements that cashTerms already sums as cash in and cash out, so these
// lines must not be added to the expected cash again.
QList<ShiftReportLine> movementLines(SQLite::Database &db, const Shift &shift)
{
    SQLite::Statement st =
        sql::prepare(db, ownRows(selectList(CashMovementsTable::info()),
                                 QLatin1String(CashMovementsTable::kName), u" ORDER BY rowid"_s));
    sql::bindAll(st, {shift.id, shift.deviceId});
    QList<ShiftReportLine> lines;
    for (const CashMovement &movement : readRecords<CashMovement>(st)) {
        const bool in = movement.direction == CashDirection::in;
        const QString label = movement.createdAt.toLocalTime().toString(u"HH:mm"_s) + u' ' +
                              (in ? u"Kas masuk"_s : u"Kas keluar"_s) + u" · "_s + movement.reason;
        // The table tells the direction in a column of its own, so the minus sign for cash out is
        // put on here.
        lines.append({Section::Movements, in ? u"cash_in_item"_s : u"cash_out_item"_s, label,
                      in ? movement.amount : -movement.amount, std::nullopt, false});
    }
    return lines;
}

// The undoes made in the shift, after its sales: the refunds with what they
// gave back, the voids with the totals of their sales, and the sales net of
// them. Nothing when there were none.
QList<ShiftReportLine> undoLines(SQLite::Database &db, const Shift &shift, qint64 salesTotal)
{
    // Expects a count and an amount, in that order, and leaves both untouched when there is no
    // row, hence the zeros they start from.
    const auto read = [&db, &shift](const QString &query, qint64 &count, qint64 &amount) {
        SQLite::Statement st = sql::prepare(db, query);
        sql::bindAll(st, {shift.id, shift.deviceId});
        if (st.executeStep()) {
            count = readInt(st, 0);
            amount = readInt(st, 1);
        }
    };
    qint64 refunds = 0;
    qint64 refunded = 0;
    read(ownRows(u"COUNT(*), COALESCE(SUM(\"total\"), 0)"_s, u"refunds"_s), refunds, refunded);
    qint64 voids = 0;
    qint64 voided = 0;
    // The shift and computer tested are those of the void, not of the sale, so a sale from an
    // earlier shift voided in this one is taken off here.
    read(u"SELECT COUNT(*), COALESCE(SUM(t.\"total\"), 0) FROM \"sale_voids\" v JOIN "
         u"\"transactions\" t ON t.\"id\" = v.\"transaction_id\" WHERE v.\"shift_id\" = ?1 AND "
         u"v.\"device_id\" = ?2"_s,
         voids, voided);
    if (refunds == 0 && voids == 0)
        return {};
    QList<ShiftReportLine> lines;
    if (refunds > 0)
        lines.append({Section::Sales, u"refunds"_s, u"Retur"_s, -refunded, refunds, false});
    if (voids > 0)
        lines.append({Section::Sales, u"voids"_s, u"Dibatalkan"_s, -voided, voids, false});
    // Sales of 500.000 with 50.000 refunded and 100.000 voided give 350.000. The result can fall
    // below zero when the shift undoes more than it sold.
    const qint64 net = money::checked(
        money::subtract(money::checked(money::subtract(salesTotal, refunded)), voided));
    lines.append({Section::Sales, u"sales_net"_s, u"Penjualan bersih"_s, net, std::nullopt, true});
    return lines;
}

ShiftReportLine drawerLine(SQLite::Database &db, const Shift &shift)
{
    // The query counts rows rather than summing money, so the result goes into the line's count
    // and its amount stays 0.
    const qint64 openings = sumOf(db, shift, ownRows(u"COUNT(*)"_s, u"drawer_openings"_s));
    return {Section::Drawer, u"drawer_openings"_s, u"Dibuka tanpa transaksi"_s, 0, openings, false};
}

} // namespace

// Gives the newest shift of this computer that has no Z report, by the order the rows were
// written, or nothing when each one is closed.
std::optional<Shift> openShift(SQLite::Database &db, const QString &deviceId)
{
    SQLite::Statement st = sql::prepare(
        db, selectFrom(ShiftsTable::info()) +
                u"WHERE \"device_id\" = ? AND NOT EXISTS (SELECT 1 FROM \"z_reports\" z WHERE "
                u"z.\"shift_id\" = \"shifts\".\"id\") ORDER BY rowid DESC LIMIT 1"_s);
    sql::bind(st, 1, deviceId);
    return readFirstRecord<Shift>(st);
}

std::optional<Shift> shiftToStamp(SQLite::Database &db, const QString &deviceId)
{
    // Preparing a statement on a table that does not exist fails in SQLite, so a database without
    // these tables answers that there is no shift to stamp.
    if (!db.tableExists(ShiftsTable::kName) || !db.tableExists("z_reports"))
        return std::nullopt;
    return openShift(db, deviceId);
}

std::optional<QString> openShiftIdOn(SQLite::Database &db)
{
    if (const std::optional<Shift> shift = shiftToStamp(db, deviceIdOn(db)))
        return shift->id;
    return std::nullopt;
}

// Each term is signed from the drawer's side and is listed even when it is 0. All but the opening
// cash are read afresh from the tables.
QList<ShiftReportLine> cashTerms(SQLite::Database &db, const Shift &shift)
{
    const auto sum = [&db, &shift](const QString &query) { return sumOf(db, shift, query); };
    // A cash sale of 45.000 paid with 50.000 has 5.000 in change and keeps 45.000. With a negative
    // change, MAX makes it 0, so a credit sale with 30.000 paid keeps those 30.000.
    const QString kept = u"COALESCE(SUM("_s + QLatin1String(kCashKept) + u"), 0)"_s;
    // Debt repayments are stored as negative amounts and turned positive here. Entries that name a
    // sale are skipped, so only payments standing on their own count as cash coming in.
    return {
        cashTerm(u"opening"_s, u"Modal awal"_s, shift.openingCash),
        cashTerm(u"cash_sales"_s, u"Penjualan tunai"_s,
                 sum(ownRows(kept, u"transactions"_s, u" AND \"payment_method\" = 'cash'"_s))),
        cashTerm(u"credit_cash"_s, u"Tunai dari penjualan utang"_s,
                 sum(ownRows(kept, u"transactions"_s, u" AND \"payment_method\" = 'credit'"_s))),
        cashTerm(u"repayments"_s, u"Pembayaran utang"_s,
                 sum(ownRows(u"COALESCE(SUM(-\"amount\"), 0)"_s, u"customer_debt_payments"_s,
                             u" AND \"transaction_id\" IS NULL AND \"amount\" < 0"_s))),
        cashTerm(u"cash_in"_s, u"Kas masuk"_s,
                 sum(ownRows(u"COALESCE(SUM(\"amount\"), 0)"_s, u"cash_movements"_s,
                             u" AND \"direction\" = 'in'"_s))),
        cashTerm(u"cash_out"_s, u"Kas keluar"_s,
                 -sum(ownRows(u"COALESCE(SUM(\"amount\"), 0)"_s, u"cash_movements"_s,
                              u" AND \"direction\" = 'out'"_s))),
        // What an undo handed back in cash, in the shift it was made in,
        // whichever shift sold the goods.
        cashTerm(u"refunds_cash"_s, u"Retur tunai"_s,
                 -sum(ownRows(u"COALESCE(SUM(\"cash_amount\"), 0)"_s, u"refunds"_s))),
        cashTerm(u"voids_cash"_s, u"Pembatalan tunai"_s,
                 -sum(ownRows(u"COALESCE(SUM(\"cash_amount\"), 0)"_s, u"sale_voids"_s))),
    };
}

// Pass the cash terms alone: totals and other sections of the report would count the same money
// twice. An opening of 200.000, cash sales of 500.000 and cash out of -50.000 give 650.000.
qint64 expectedCash(const QList<ShiftReportLine> &terms)
{
    return money::checked(
        money::sum(terms, [](const ShiftReportLine &term) { return std::optional(term.amount); }));
}

// `at` is only recorded in the report and does not limit the queries, which take in whatever the
// shift holds when they run. The order of the steps below is the order of the lines.
ShiftReport currentReport(SQLite::Database &db, const Shift &shift, const QDateTime &at)
{
    ShiftReport report;
    report.kind = ShiftReport::Kind::X;
    report.shift = shift;
    report.at = at;
    const QMap<PaymentMethod, MethodSales> byMethod = salesByMethod(db, shift);
    // Must come before undoLines, which starts from the salesTotal filled in here.
    report.lines = salesLines(byMethod, report.salesCount, report.salesTotal);
    report.lines += undoLines(db, shift, report.salesTotal);

    // Kept in a list of their own so that the sum covers these terms and nothing else; the
    // expected line is added after it.
    const QList<ShiftReportLine> terms = cashTerms(db, shift);
    report.expectedCash = expectedCash(terms);
    report.lines += terms;
    report.lines.append({Section::Cash, u"expected"_s, u"Kas seharusnya"_s, report.expectedCash,
                         std::nullopt, true});
    report.lines += notCashLines(byMethod);
    report.lines += movementLines(db, shift);
    report.lines.append(drawerLine(db, shift));
    // With a single sale in the shift, both hold the same invoice number.
    report.firstInvoice = invoiceAt(db, shift, "ASC");
    report.lastInvoice = invoiceAt(db, shift, "DESC");
    return report;
}

} // namespace warmika::shiftledger
