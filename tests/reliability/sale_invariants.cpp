#include "reliability/sale_invariants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    const char *sql;
};

#define WARMIKA_PER_SALE                                                                           \
    "WITH items AS (SELECT transaction_id AS sale, COUNT(*) AS n, SUM(qty) AS qty, "               \
    "SUM(line_total) AS amount FROM transaction_items GROUP BY transaction_id), "                  \
    "moves AS (SELECT ref_id AS sale, COUNT(*) AS n, -SUM(qty_change) AS qty FROM "                \
    "stock_movements WHERE type = 'sale' AND ref_type = 'transaction' GROUP BY ref_id), "          \
    "debts AS (SELECT transaction_id AS sale, COUNT(*) AS n, SUM(amount) AS amount, "              \
    "MIN(customer_id) AS customer FROM customer_debt_payments WHERE transaction_id IS NOT NULL "   \
    "GROUP BY transaction_id) "                                                                    \
    "SELECT t.invoice_no FROM transactions t LEFT JOIN items i ON i.sale = t.id "                  \
    "LEFT JOIN moves m ON m.sale = t.id LEFT JOIN debts d ON d.sale = t.id WHERE "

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

} // namespace

QStringList InvariantReport::missing(const QStringList &confirmed) const
{
    QStringList out;
    for (const QString &invoice : confirmed) {
        if (!invoices.contains(invoice))
            out << invoice;
    }
    return out;
}

QString integrityOf(const QString &databasePath)
{
    try {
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

InvariantReport checkSaleInvariants(const QString &databasePath)
{
    InvariantReport report;
    const QString integrity = integrityOf(databasePath);
    if (integrity != u"ok"_s)
        report.violations << u"integrity_check: "_s + integrity;
    try {
        SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READWRITE);
        for (const Rule &rule : kRules) {
            SQLite::Statement st(db, rule.sql);
            while (st.executeStep()) {
                report.violations << QString::fromLatin1(rule.name) + u": "_s +
                                         QString::fromStdString(st.getColumn(0).getString());
            }
        }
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

QString copyOfDataFile(const QString &dataDir, const QTemporaryDir &scratch, QString &failure)
{
    const QString copy = scratch.filePath(u"warmika.sqlite"_s);
    const QString source = QDir(dataDir).filePath(u"warmika.sqlite"_s);
    if (!QFile::copy(source, copy)) {
        failure = u"the file cannot be copied: "_s + source;
        return {};
    }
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
