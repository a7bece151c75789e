/*
 * Runs SQL queries over a shop's SQLite file and turns each row they return into a line of text,
 * so an empty list of violations means no broken rule was found. checkSaleInvariants asks SQLite
 * about the file's structure, then runs the sale rules, then the refund and void rules if their
 * tables exist, and last collects the invoice numbers. Exceptions become violations too. The
 * copying functions work on a temporary folder, because opening a database can change it.
 */
#include "reliability/sale_invariants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;

namespace warmika::test {

namespace {

// Each query lists the sales (by invoice) or rows that break one rule. The
// per-sale sums are grouped once and joined, so an old file without the
// program's indexes is checked in one pass rather than one scan per sale.
struct Rule
{
    const char *name;
    // The rule holds when this returns no rows. Column 0 of each row is read as text and names the
    // culprit in the report.
    const char *sql;
};

// Ends at WHERE so that a rule adds just its condition, as an adjacent string literal. The LEFT
// JOINs keep a sale that has no lines, movements or debt, with NULLs that the conditions must
// handle through IS NULL or COALESCE, because comparing with NULL is never true. Sold stock has a
// negative qty_change, so its sum is negated: lines of 2 and 3 units need movements of -2 and -3,
// giving 5 on both sides. Debt counts amounts above zero, which leaves out the negative entries of
// refunds.
#define WARMIKA_PER_SALE                                                                           \
    "WITH items AS (SELECT transaction_id AS sale, COUNT(*) AS n, SUM(qty) AS qty, "               \
    "SUM(line_total) AS amount FROM transaction_items GROUP BY transaction_id), "                  \
    "moves AS (SELECT ref_id AS sale, COUNT(*) AS n, -SUM(qty_change) AS qty FROM "                \
    "stock_movements WHERE type = 'sale' AND ref_type = 'transaction' GROUP BY ref_id), "          \
    "debts AS (SELECT transaction_id AS sale, COUNT(*) AS n, SUM(amount) AS amount, "              \
    "MIN(customer_id) AS customer FROM customer_debt_payments WHERE transaction_id IS NOT NULL "   \
    "AND amount > 0 GROUP BY transaction_id) "                                                     \
    "SELECT t.invoice_no FROM transactions t LEFT JOIN items i ON i.sale = t.id "                  \
    "LEFT JOIN moves m ON m.sale = t.id LEFT JOIN debts d ON d.sale = t.id WHERE "

// The two credit rules complement each other: a credit sale of 50,000 with 20,000 paid needs
// exactly one debt row of 30,000 for its customer, and one with 50,000 paid must have none. The
// movement rule compares count and quantity, since two lines of 3 units and a single movement of
// -6 agree in quantity but not in count.
const Rule kRules[] = {
    {"sale without lines", WARMIKA_PER_SALE "i.n IS NULL"},
    {"lines do not sum to the subtotal", WARMIKA_PER_SALE "COALESCE(i.amount, 0) <> t.subtotal"},
    {"total is not subtotal + tax", WARMIKA_PER_SALE "t.total <> t.subtotal + t.tax"},
    {"change is not paid - total", WARMIKA_PER_SALE "t.change <> t.paid - t.total"},
    {"not one sale movement per line",
     WARMIKA_PER_SALE "COALESCE(i.n, 0) <> COALESCE(m.n, 0) OR COALESCE(i.qty, 0) <> "
                      "COALESCE(m.qty, 0)"},
    {"credit sale paid short without its one debt row",
     WARMIKA_PER_SALE "t.payment_method = 'credit' AND t.total > t.paid AND (d.n IS NULL OR "
                      "d.n <> 1 OR d.amount <> t.total - t.paid OR d.customer <> t.customer_id)"},
    {"debt row for a sale that is not credit paid short",
     WARMIKA_PER_SALE "d.n IS NOT NULL AND NOT (t.payment_method = 'credit' AND t.total > t.paid)"},
    {"line total is not price x qty",
     "SELECT id FROM transaction_items WHERE line_total <> price_snapshot * qty"},
    {"line without its sale",
     "SELECT i.id FROM transaction_items i LEFT JOIN transactions t ON t.id = i.transaction_id "
     "WHERE t.id IS NULL"},
    {"sale movement without its sale",
     "SELECT m.id FROM stock_movements m LEFT JOIN transactions t ON t.id = m.ref_id "
     "WHERE m.type = 'sale' AND t.id IS NULL"},
};

#undef WARMIKA_PER_SALE

// A refund or a void is whole or absent: its lines, its movements, its debt
// entry, the points and the sale's status all agree with it.
#define WARMIKA_RETURNED_PER_LINE                                                                  \
    "WITH back AS (SELECT i.transaction_item_id AS item, SUM(i.qty) AS qty FROM refund_items i "   \
    "JOIN refunds r ON r.id = i.refund_id GROUP BY i.transaction_item_id) "

// Keeps two tallies per refund: n and amount over all its lines, restocked and restockedQty over
// those with restock = 1. A refund of 3 lines, one of them not put back, has n = 3 but needs 2
// return movements. ref_type is tested as well as type because voids also have `return` movements,
// under 'sale_void'.
#define WARMIKA_PER_REFUND                                                                         \
    "WITH lines AS (SELECT refund_id AS refund, COUNT(*) AS n, SUM(line_total) AS amount, "        \
    "SUM(CASE WHEN restock = 1 THEN 1 ELSE 0 END) AS restocked, "                                  \
    "SUM(CASE WHEN restock = 1 THEN qty ELSE 0 END) AS restockedQty FROM refund_items "            \
    "GROUP BY refund_id), "                                                                        \
    "moves AS (SELECT ref_id AS refund, COUNT(*) AS n, SUM(qty_change) AS qty FROM "               \
    "stock_movements WHERE type = 'return' AND ref_type = 'refund' GROUP BY ref_id) "              \
    "SELECT r.refund_no FROM refunds r LEFT JOIN lines l ON l.refund = r.id "                      \
    "LEFT JOIN moves m ON m.refund = r.id WHERE "

// The status rule compares two truth values: with 3 units sold and 1 back, 1 >= 3 is false, so the
// sale must not read `refunded`; with 3 back it must. Points are divided per sale, in whole
// numbers, before they are summed: sales worth 25,000 and 18,000 after refunds earn 2 + 1 = 3
// points, not the 4 that 43,000 would give. The debt rule finds the entry by the refund's own id,
// so the two rows must share it.
const Rule kUndoRules[] = {
    {"refund without all of its lines",
     WARMIKA_PER_REFUND "COALESCE(l.n, 0) <> r.line_count OR COALESCE(l.amount, 0) <> r.subtotal"},
    {"refund's money does not add up",
     "SELECT refund_no FROM refunds WHERE total <> subtotal + tax OR total <> cash_amount + "
     "debt_amount OR cash_amount < 0 OR debt_amount < 0 OR tax < 0 OR points_taken < 0"},
    {"not one return movement per line back in stock",
     WARMIKA_PER_REFUND "COALESCE(l.restocked, 0) <> COALESCE(m.n, 0) OR COALESCE(l.restockedQty, "
                        "0) <> COALESCE(m.qty, 0)"},
    {"refund line is not price x qty",
     "SELECT id FROM refund_items WHERE line_total <> price_snapshot * qty OR qty <= 0"},
    {"refund line without its refund",
     "SELECT i.id FROM refund_items i LEFT JOIN refunds r ON r.id = i.refund_id WHERE r.id IS "
     "NULL"},
    {"return movement without its refund or void",
     "SELECT m.id FROM stock_movements m LEFT JOIN refunds r ON r.id = m.ref_id LEFT JOIN "
     "sale_voids v ON v.id = m.ref_id WHERE m.type = 'return' AND r.id IS NULL AND v.id IS NULL"},
    {"refund's debt entry does not match it",
     "SELECT r.refund_no FROM refunds r LEFT JOIN customer_debt_payments d ON d.id = r.id WHERE "
     "(r.debt_amount > 0 AND (d.id IS NULL OR d.amount <> -r.debt_amount OR d.transaction_id <> "
     "r.transaction_id)) OR (r.debt_amount = 0 AND d.id IS NOT NULL)"},
    {"more of a line returned than was sold",
     WARMIKA_RETURNED_PER_LINE "SELECT t.id FROM transaction_items t JOIN back b ON b.item = t.id "
                               "WHERE b.qty > t.qty"},
    {"sale's status does not follow its returns", WARMIKA_RETURNED_PER_LINE
     "SELECT t.invoice_no FROM transactions t JOIN (SELECT s.transaction_id AS sale, "
     "SUM(s.qty) AS sold, SUM(COALESCE(b.qty, 0)) AS back FROM transaction_items s LEFT JOIN "
     "back b ON b.item = s.id GROUP BY s.transaction_id) x ON x.sale = t.id WHERE t.status <> "
     "'void' AND (x.back >= x.sold AND x.back > 0) <> (t.status = 'refunded')"},
    {"refunds give back more than the sale",
     "SELECT t.invoice_no FROM transactions t JOIN (SELECT transaction_id AS sale, SUM(total) AS "
     "back FROM refunds GROUP BY transaction_id) r ON r.sale = t.id WHERE r.back > t.total"},
    {"void whose sale does not read void, or a void sale without one",
     "SELECT t.invoice_no FROM transactions t LEFT JOIN sale_voids v ON v.transaction_id = t.id "
     "WHERE (v.id IS NULL) <> (t.status <> 'void')"},
    {"void without a return movement per line",
     "SELECT v.id FROM sale_voids v JOIN (SELECT transaction_id AS sale, COUNT(*) AS n, SUM(qty) "
     "AS qty FROM transaction_items GROUP BY transaction_id) i ON i.sale = v.transaction_id LEFT "
     "JOIN (SELECT ref_id, COUNT(*) AS n, SUM(qty_change) AS qty FROM stock_movements WHERE type "
     "= 'return' AND ref_type = 'sale_void' GROUP BY ref_id) m ON m.ref_id = v.id WHERE "
     "COALESCE(m.n, 0) <> i.n OR COALESCE(m.qty, 0) <> i.qty"},
    {"customer's points are not what their sales keep",
     "SELECT c.name FROM customers c LEFT JOIN (SELECT t.customer_id AS customer, SUM(MAX(t.total "
     "- COALESCE(r.back, 0), 0) / 10000) AS points FROM transactions t LEFT JOIN (SELECT "
     "transaction_id AS sale, SUM(total) AS back FROM refunds GROUP BY transaction_id) r ON "
     "r.sale = t.id WHERE t.status <> 'void' AND t.customer_id IS NOT NULL GROUP BY "
     "t.customer_id) k ON k.customer = c.id WHERE c.points <> COALESCE(k.points, 0)"},
};

#undef WARMIKA_PER_REFUND
#undef WARMIKA_RETURNED_PER_LINE

// Runs the rules from begin up to, but not including, end. A query that fails throws, which skips
// the rules after it and leaves the exception to the caller.
void checkRules(SQLite::Database &db, const Rule *begin, const Rule *end, InvariantReport &report)
{
    for (const Rule *rule = begin; rule != end; ++rule) {
        SQLite::Statement st(db, rule->sql);
        while (st.executeStep()) {
            report.violations << QString::fromLatin1(rule->name) + u": "_s +
                                     QString::fromStdString(st.getColumn(0).getString());
        }
    }
}

} // namespace

// Keeps the order and the repeats of `confirmed`. The check goes one way: an invoice that is in
// the file but was not confirmed is not reported.
QStringList InvariantReport::missing(const QStringList &confirmed) const
{
    QStringList out;
    for (const QString &invoice : confirmed) {
        if (!invoices.contains(invoice))
            out << invoice;
    }
    return out;
}

// refundNumbers stays empty for a file without the refund tables, so there each confirmed refund
// counts as missing.
QStringList InvariantReport::missingRefunds(const QStringList &confirmed) const
{
    QStringList out;
    for (const QString &number : confirmed) {
        if (!refundNumbers.contains(number))
            out << number;
    }
    return out;
}

QString integrityOf(const QString &databasePath)
{
    try {
        // Without OPEN_CREATE a missing file is an error; with it SQLite would make a new, empty
        // database that passes the check.
        SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement integrity(db, "PRAGMA integrity_check");
        QStringList found;
        while (integrity.executeStep())
            found << QString::fromStdString(integrity.getColumn(0).getString());
        return found.join(u"; "_s);
    } catch (const std::exception &e) {
        return u"cannot be read: "_s + QString::fromUtf8(e.what());
    }
}

// A failed integrity check is recorded but does not stop the rules, so a damaged file can give
// both kinds of violation. If something throws later, the report keeps what was gathered until
// then.
InvariantReport checkSaleInvariants(const QString &databasePath)
{
    InvariantReport report;
    const QString integrity = integrityOf(databasePath);
    if (integrity != u"ok"_s)
        report.violations << u"integrity_check: "_s + integrity;
    try {
        SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READWRITE);
        checkRules(db, std::begin(kRules), std::end(kRules), report);
        // A file of an older program, or one never opened by this one, has
        // no returns to check.
        if (db.tableExists("refunds") && db.tableExists("sale_voids") &&
            db.tableExists("refund_items")) {
            checkRules(db, std::begin(kUndoRules), std::end(kUndoRules), report);
            SQLite::Statement refunds(db, "SELECT refund_no FROM refunds");
            while (refunds.executeStep()) {
                report.refundNumbers.insert(
                    QString::fromStdString(refunds.getColumn(0).getString()));
                ++report.refunds;
            }
            // Units left are summed over the sale's lines: lines of 2 and 1 units with 2 units
            // back leave 1, so the sale is listed. COALESCE makes a line without refunds count as
            // 0 back; otherwise its difference would be NULL and SUM would skip it.
            SQLite::Statement left(
                db, "SELECT t.invoice_no FROM transactions t JOIN transaction_items s ON "
                    "s.transaction_id = t.id LEFT JOIN (SELECT i.transaction_item_id AS item, "
                    "SUM(i.qty) AS qty FROM refund_items i JOIN refunds r ON r.id = i.refund_id "
                    "GROUP BY i.transaction_item_id) b ON b.item = s.id WHERE t.status = "
                    "'completed' GROUP BY t.id HAVING SUM(s.qty - COALESCE(b.qty, 0)) > 0 "
                    "ORDER BY t.rowid");
            while (left.executeStep())
                report.returnable << QString::fromStdString(left.getColumn(0).getString());
        }
        // When a rule throws before this point the invoice set stays empty, and missing() then
        // returns each confirmed invoice.
        SQLite::Statement sales(db, "SELECT invoice_no FROM transactions");
        while (sales.executeStep()) {
            report.invoices.insert(QString::fromStdString(sales.getColumn(0).getString()));
            ++report.sales;
        }
    } catch (const std::exception &e) {
        report.violations << u"cannot be read: "_s + QString::fromUtf8(e.what());
    }
    return report;
}

// The caller's `scratch` must outlive the returned path, since QTemporaryDir deletes its contents
// when destroyed. QFile::copy does not overwrite, so a second call with the same folder fails.
QString copyOfDataFile(const QString &dataDir, const QTemporaryDir &scratch, QString &failure)
{
    const QString copy = scratch.filePath(u"warmika.sqlite"_s);
    const QString source = QDir(dataDir).filePath(u"warmika.sqlite"_s);
    if (!QFile::copy(source, copy)) {
        failure = u"the file cannot be copied: "_s + source;
        return {};
    }
    // SQLite looks for the journal beside the database, under the database's name plus "-journal",
    // so it takes the copy's name here. Without it the copy would keep the half-written pages of
    // an interrupted transaction.
    if (QFile::exists(source + u"-journal"_s))
        QFile::copy(source + u"-journal"_s, copy + u"-journal"_s);
    return copy;
}

InvariantReport checkCopyOfDataFile(const QString &dataDir)
{
    QTemporaryDir scratch;
    QString failure;
    const QString copy = copyOfDataFile(dataDir, scratch, failure);
    if (copy.isEmpty()) {
        InvariantReport report;
        report.violations << failure;
        return report;
    }
    return checkSaleInvariants(copy);
}

} // namespace warmika::test
