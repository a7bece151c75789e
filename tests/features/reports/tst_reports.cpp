/*
 * Checks the sales and stock figures from both sides: the plain calculations over fetched rows,
 * and the sums the database makes itself, which must agree. Most tests build a Shop, write rows
 * straight into its temporary database, read them back through ReportRepository and compare with
 * numbers worked out by hand. Others feed the calculations hand-made rows, or go through the
 * dashboard loader, the shared date range and the report cache. Days are local days in a zone with
 * summer time, set once before the first test, and the times built by local() depend on it.
 */
#include "core/date_range.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/product_variants_table.h"
#include "data/db/tables/products_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/stock_movements_table.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/providers/app_context.h"
#include "data/providers/report_date_range_notifier.h"
#include "data/providers/sales_report_cache.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/reports/dashboard.h"
#include "features/reports/report_calculations.h"
#include "support/await_future.h"
#include "support/registry_fixture.h"
#include "support/temp_database.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Gives a time in the process's own zone, so its instant depends on the TZ set in initTestCase().
// The default of noon keeps a date well away from the day boundaries.
QDateTime local(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// One line of a sale as addSale() takes it. Price and cost are for one unit; the line total is
// worked out as qty * price.
struct Line
{
    QString productId;
    // Empty for a sale of the product itself. The best sellers keep such a line apart from the
    // lines of the product's variants.
    std::optional<QString> variantId;
    QString name;
    qint64 qty;
    qint64 price;
    qint64 cost;
};

// A shop in a real database file, filled row by row as each test needs it.
struct Shop
{
    // Declared before the repository that is built on it, so it is opened first and destroyed
    // last.
    TempDatabase db;
    ReportRepository reports{*db};
    // One counter serves all prefixes, so ids run p1, v2, m3 and no two rows of a shop share one.
    int counter = 0;

    QString nextId(const QString &prefix) { return prefix + QString::number(++counter); }

    // Waits until fn has run on the database, so the rows are in place before the next read. The
    // callers' lambdas capture by value and hold no reference to a local.
    template <typename Fn>
    void write(Fn fn)
    {
        await(db->run([fn](SQLite::Database &c) { fn(c); }));
    }

    // Writes the product's row and no stock: stock exists only through addMovement(). With
    // hasVariants the variants have to be added separately, and a test may leave them out on
    // purpose.
    QString addProduct(const QString &name, qint64 cost, bool hasVariants = false,
                       bool active = true, bool deleted = false)
    {
        const QString id = nextId(u"p"_s);
        ProductsCompanion row;
        row.id = id;
        row.name = name;
        row.costPrice = cost;
        row.sellPrice = cost + 1000;
        row.hasVariants = hasVariants;
        row.isActive = active;
        row.createdAt = local(2024, 1, 1);
        row.updatedAt = local(2024, 1, 1);
        // A deleted product keeps its row and only gets a deletion time, so it is up to the
        // queries to leave it out.
        if (deleted)
            row.deletedAt = std::optional<QDateTime>(local(2024, 1, 2));
        write([row](SQLite::Database &c) { sql::insert(c, ProductsTable::info(), row); });
        return id;
    }

    // Does not touch the product's hasVariants flag, so the product must have been added with it
    // set for the variant to count as its stock.
    QString addVariant(const QString &productId, const QString &name, qint64 cost,
                       bool deleted = false)
    {
        const QString id = nextId(u"v"_s);
        ProductVariantsCompanion row;
        row.id = id;
        row.productId = productId;
        row.name = name;
        row.costPrice = cost;
        row.sellPrice = cost + 1000;
        row.createdAt = local(2024, 1, 1);
        row.updatedAt = local(2024, 1, 1);
        if (deleted)
            row.deletedAt = std::optional<QDateTime>(local(2024, 1, 2));
        write([row](SQLite::Database &c) { sql::insert(c, ProductVariantsTable::info(), row); });
        return id;
    }

    // qty is signed: a purchase of 10 is 10, a sale of 3 is -3. The ids are written as given,
    // which lets a test record a movement for a variant that has no row.
    void addMovement(const QString &productId, std::optional<QString> variantId, qint64 qty,
                     StockMovementType type, const QDateTime &at)
    {
        StockMovementsCompanion row;
        row.id = nextId(u"m"_s);
        row.productId = productId;
        row.variantId = variantId;
        row.qtyChange = qty;
        row.type = type;
        row.createdAt = at;
        row.deviceId = u"dev"_s;
        write([row](SQLite::Database &c) { sql::insert(c, StockMovementsTable::info(), row); });
    }

    // Works out the totals from the lines, so the row always adds up: 3 * 5000 + 2 * 8000 gives a
    // subtotal of 31000, and with a tax of 3410 the total is 34410. It writes no stock movement,
    // so a sale made here does not change the stock.
    QString addSale(const QDateTime &at, const QList<Line> &lines, qint64 tax = 0,
                    TransactionStatus status = TransactionStatus::completed)
    {
        const QString id = nextId(u"t"_s);
        qint64 subtotal = 0;
        for (const Line &l : lines)
            subtotal += l.qty * l.price;
        TransactionsCompanion sale;
        sale.id = id;
        sale.invoiceNo = u"INV-"_s + id;
        sale.subtotal = subtotal;
        sale.discount = qint64(0);
        // The tax stands on the sale alone. No line carries a share of it, which is why it shows
        // in the sales figures but not in the profit.
        sale.tax = tax;
        sale.rounding = qint64(0);
        sale.total = subtotal + tax;
        sale.paid = subtotal + tax;
        sale.change = qint64(0);
        sale.paymentMethod = PaymentMethod::cash;
        sale.status = status;
        sale.createdAt = at;
        sale.updatedAt = at;
        sale.deviceId = u"dev"_s;
        QList<TransactionItemsCompanion> items;
        for (const Line &l : lines) {
            TransactionItemsCompanion item;
            item.id = nextId(u"i"_s);
            item.transactionId = id;
            item.productId = l.productId;
            item.variantId = l.variantId;
            item.nameSnapshot = l.name;
            item.priceSnapshot = l.price;
            item.costSnapshot = l.cost;
            item.qty = l.qty;
            item.discount = qint64(0);
            item.lineTotal = l.qty * l.price;
            items.append(item);
        }
        // The sale goes in before its lines, so the transaction_id they carry already exists. The
        // lines follow in list order, which is the order fetchKeepsLinesInWrittenOrder() expects
        // back.
        write([sale, items](SQLite::Database &c) {
            sql::insert(c, TransactionsTable::info(), sale);
            for (const auto &item : items)
                sql::insert(c, TransactionItemsTable::info(), item);
        });
        return id;
    }

    // A sale of one line at `total`, for figures that only look at totals.
    QString addSaleOf(const QDateTime &at, qint64 total,
                      TransactionStatus status = TransactionStatus::completed)
    {
        // One unit priced at the whole total and costing nothing. All such sales share the product
        // "px", so their lines add up to a single best seller.
        return addSale(at, {{u"px"_s, std::nullopt, u"X"_s, 1, total, 0}}, 0, status);
    }
};

// Sorted as text, because the tests using it ask which sales came back and not in what order. The
// list compared with it has to be sorted too.
QStringList idsOf(const QList<Transaction> &sales)
{
    QStringList ids;
    for (const Transaction &t : sales)
        ids << t.id;
    ids.sort();
    return ids;
}

// Keeps the order of the result, unlike idsOf(), so a comparison with it checks the order as well.
QStringList namesOf(const QList<Product> &products)
{
    QStringList names;
    for (const Product &p : products)
        names << p.name;
    return names;
}

// Sales without lines and with the other numbers at zero, enough for computeSalesSummary(), which
// needs no database.
ReportData salesWithTotals(const QList<qint64> &totals)
{
    ReportData data;
    for (qint64 total : totals) {
        Transaction t{};
        t.total = total;
        data.transactions.append(t);
    }
    return data;
}

} // namespace

// Makes the list known to Qt's metatype system, through which QTest stores the totals column of
// salesSummary_data().
Q_DECLARE_METATYPE(QList<qint64>)

class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone with summer time, so day boundaries are not whole multiples of 24 h
        // from UTC and a calendar day can be 23 or 25 hours long.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the new TZ value. This runs before the data functions, so
        // their local() times are built in the same zone the tests run in.
        tzset();
    }

    // The end is the midnight after today and does not belong to the range. Today counts as one of
    // the n days: 7 days on 5 August start on 30 July.
    void lastNDaysRange_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("today") << 1 << QDate(2024, 8, 5) << local(2024, 8, 5, 0)
                               << local(2024, 8, 6, 0);
        QTest::newRow("seven days")
            << 7 << QDate(2024, 8, 5) << local(2024, 7, 30, 0) << local(2024, 8, 6, 0);
        // February 2024 has 29 days, so 1 March and the 29 days before it reach back to 1
        // February.
        QTest::newRow("thirty days over a month end")
            << 30 << QDate(2024, 3, 1) << local(2024, 2, 1, 0) << local(2024, 3, 2, 0);
        // Zero is treated as one day and does not give an empty range.
        QTest::newRow("n below one is today")
            << 0 << QDate(2024, 8, 5) << local(2024, 8, 5, 0) << local(2024, 8, 6, 0);
        // 31 March 2024 has 23 hours in Berlin; 27 October has 25.
        QTest::newRow("spring forward day")
            << 1 << QDate(2024, 3, 31) << local(2024, 3, 31, 0) << local(2024, 4, 1, 0);
        QTest::newRow("fall back day")
            << 1 << QDate(2024, 10, 27) << local(2024, 10, 27, 0) << local(2024, 10, 28, 0);
        // These seven days last 169 hours. Counting back 7 * 24 hours from the end would give
        // 01:00 on 24 October, so the start has to be found by the calendar.
        QTest::newRow("week across fall back")
            << 7 << QDate(2024, 10, 30) << local(2024, 10, 24, 0) << local(2024, 10, 31, 0);
    }

    // The expected ends are local midnights turned into UTC. On 31 March 2024 that is 23:00 UTC
    // the evening before to 22:00 UTC the same day.
    void lastNDaysRange()
    {
        QFETCH(int, n);
        QFETCH(QDate, today);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const DateRange range = lastNDaysRangeUtc(n, today);
        QCOMPARE(range.start, start.toUTC());
        QCOMPARE(range.end, end.toUTC());
        // Comparing two QDateTime values compares the instants only, so that the range is held in
        // UTC needs its own check.
        QCOMPARE(range.start.timeSpec(), Qt::UTC);
        // Whole local days: both ends are local midnights.
        QCOMPARE(range.start.toLocalTime().time(), QTime(0, 0));
        QCOMPARE(range.end.toLocalTime().time(), QTime(0, 0));
    }

    // Uses the default for today. The range is in UTC and now is local, but the comparison is
    // between instants, so no conversion is needed.
    void lastNDaysRangeEndsToday()
    {
        const DateRange range = lastNDaysRangeUtc(1);
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(range.start <= now && now < range.end);
    }

    // The totals are powers of two, so a sum shows which sales went into it: 38 can only be 2 + 4
    // + 32. The sales stand on both sides of each midnight, one second before and exactly on it.
    void fetchKeepsDayBoundariesAndCompletedSales()
    {
        Shop shop;
        const QString lastSecondBefore = shop.addSaleOf(local(2024, 3, 2, 23, 59, 59), 1);
        const QString firstSecond = shop.addSaleOf(local(2024, 3, 3, 0, 0, 0), 2);
        const QString lastSecond = shop.addSaleOf(local(2024, 3, 3, 23, 59, 59), 4);
        const QString nextDay = shop.addSaleOf(local(2024, 3, 4, 0, 0, 0), 8);
        const QString voided =
            shop.addSaleOf(local(2024, 3, 3, 12), 16, TransactionStatus::voidStatus);
        const QString refunded =
            shop.addSaleOf(local(2024, 3, 3, 13), 32, TransactionStatus::refunded);

        // A void sale never counts; one returned in full counts on the day it
        // was sold (its refunds count on the days they were made).
        const ReportData data = await(
            shop.reports.fetchReportData(localDaysRangeUtc(QDate(2024, 3, 3), QDate(2024, 3, 3))));
        QStringList expected{firstSecond, lastSecond, refunded};
        expected.sort();
        QCOMPARE(idsOf(data.transactions), expected);
        // Each sale has one line, so three lines means that those of the void sale and of the days
        // around were left out.
        QCOMPARE(data.items.size(), 3);
        for (const TransactionItem &item : data.items)
            QVERIFY(item.transactionId != voided);

        const SalesSummary summary = computeSalesSummary(data);
        QCOMPARE(summary.totalSales, 2 + 4 + 32);
        QCOMPARE(summary.transactionCount, 3);

        // A range of several days picked in the calendar: 1 to 3 March.
        const ReportData threeDays = await(
            shop.reports.fetchReportData(localDaysRangeUtc(QDate(2024, 3, 1), QDate(2024, 3, 3))));
        // Starting two days earlier adds only the last second of 2 March. The void sale and the
        // one at midnight on 4 March stay out.
        expected << lastSecondBefore;
        expected.sort();
        QCOMPARE(idsOf(threeDays.transactions), expected);
        // Its id is not compared anywhere: the sale proves its point by being absent from both
        // lists.
        Q_UNUSED(nextDay);
    }

    // One day has no sale and the other only a void one. Both must give empty lists and zeros, the
    // average included, although there is no count to divide by.
    void fetchEmptyRange()
    {
        Shop shop;
        shop.addSaleOf(local(2024, 3, 3, 10), 5000);
        shop.addSaleOf(local(2024, 3, 5, 10), 7000, TransactionStatus::voidStatus);
        for (const QDate day : {QDate(2024, 3, 4), QDate(2024, 3, 5)}) {
            const ReportData data =
                await(shop.reports.fetchReportData(localDaysRangeUtc(day, day)));
            QVERIFY(data.transactions.isEmpty());
            QVERIFY(data.items.isEmpty());
            QCOMPARE(computeSalesSummary(data), (SalesSummary{0, 0, 0}));
            QCOMPARE(computeGrossProfit(data), 0);
            QVERIFY(computeTopProducts(data).isEmpty());
        }
    }

    // The lines come in the order they were written, also when a sale written
    // later carries an earlier time (a corrected clock).
    void fetchKeepsLinesInWrittenOrder()
    {
        Shop shop;
        // By time the order would be B1, A1, A2, C1, so a read sorted by the time of sale would
        // fail here.
        shop.addSale(local(2024, 3, 3, 10), {{u"a"_s, std::nullopt, u"A1"_s, 1, 1000, 0},
                                             {u"a"_s, std::nullopt, u"A2"_s, 1, 1000, 0}});
        shop.addSale(local(2024, 3, 3, 9), {{u"b"_s, std::nullopt, u"B1"_s, 1, 1000, 0}});
        shop.addSale(local(2024, 3, 3, 11), {{u"c"_s, std::nullopt, u"C1"_s, 1, 1000, 0}});
        const ReportData data = await(
            shop.reports.fetchReportData(localDaysRangeUtc(QDate(2024, 3, 3), QDate(2024, 3, 3))));
        QStringList names;
        for (const TransactionItem &item : data.items)
            names << item.nameSnapshot;
        QCOMPARE(names, (QStringList{u"A1"_s, u"A2"_s, u"B1"_s, u"C1"_s}));
        QCOMPARE(data.transactions.size(), 3);
    }

    void fetchMoreSalesThanSqlParameters()
    {
        // More sales than SQLite accepts parameters in one statement (32766).
        constexpr int kSales = 33000;
        Shop shop;
        const qint64 at = local(2024, 3, 3, 10).toSecsSinceEpoch();
        // The rows go in through two prepared statements inside one transaction, as a commit for
        // each of the 66000 rows would be very slow.
        shop.write([at](SQLite::Database &c) {
            SQLite::Transaction tx(c);
            SQLite::Statement sale(
                c, "INSERT INTO transactions (id, invoice_no, subtotal, discount, tax,"
                   " rounding, total, paid, change, payment_method, status, created_at,"
                   " updated_at, device_id) VALUES (?, ?, 1000, 0, 0, 0, 1000, 1000, 0,"
                   " 'cash', 'completed', ?, ?, 'dev')");
            SQLite::Statement item(c,
                                   "INSERT INTO transaction_items (id, transaction_id, product_id,"
                                   " name_snapshot, price_snapshot, cost_snapshot, qty, discount,"
                                   " line_total) VALUES (?, ?, 'p', 'Teh', 1000, 600, 1, 0, 1000)");
            for (int i = 0; i < kSales; ++i) {
                const std::string id = QStringLiteral("t%1").arg(i).toStdString();
                sale.bind(1, id);
                sale.bind(2, "INV-" + id);
                // Spreads the sales over the hour from 10:00:00 to 10:59:59, so all of them stay
                // inside the one day that is read.
                sale.bind(3, static_cast<int64_t>(at + i % 3600));
                sale.bind(4, static_cast<int64_t>(at));
                sale.exec();
                // A statement has to be reset before it can be bound and run again.
                sale.reset();
                item.bind(1, QStringLiteral("i%1").arg(i).toStdString());
                item.bind(2, id);
                item.exec();
                item.reset();
            }
            // Without the commit the transaction rolls back when it goes out of scope, and the
            // shop would stay empty.
            tx.commit();
        });

        const ReportData data =
            await(shop.reports.fetchReportData(lastNDaysRangeUtc(1, QDate(2024, 3, 3))), 60000);
        QCOMPARE(data.transactions.size(), kSales);
        QCOMPARE(data.items.size(), kSales);
        QCOMPARE(computeSalesSummary(data).totalSales, qint64(kSales) * 1000);
        // Each sale earns 1000 - 600 = 400.
        QCOMPARE(computeGrossProfit(data), qint64(kSales) * 400);
        const QList<TopProductEntry> top = computeTopProducts(data);
        // Every line is for the product "p", so all the sales fall into one entry of 33000 units.
        QCOMPARE(top, (QList<TopProductEntry>{{u"Teh"_s, kSales, qint64(kSales) * 1000}}));
    }

    // The database's sums and groups give what the calculations give over
    // the same sales: few sales (read through the date index), many (read in
    // id order), and many on a file without that speed index.
    void sqlFiguresMatchCalculations_data()
    {
        QTest::addColumn<int>("sales");
        QTest::addColumn<bool>("dropIdIndex");
        // At one sale every 7 minutes, 300 sales cover about 35 hours and 6000 about 29 days.
        QTest::newRow("few sales") << 300 << false;
        QTest::newRow("many sales") << 6000 << false;
        QTest::newRow("many sales, no id index") << 6000 << true;
    }

    // Writes a varied but repeatable set of sales, then asks for the same figures twice over
    // several ranges: from the database, and from the calculations over the fetched rows. No
    // expected number is written down; the two ways have to agree with each other.
    void sqlFiguresMatchCalculations()
    {
        QFETCH(int, sales);
        QFETCH(bool, dropIdIndex);
        Shop shop;
        const qint64 start = local(2024, 3, 1, 0).toSecsSinceEpoch();
        shop.write([start, sales](SQLite::Database &c) {
            SQLite::Transaction tx(c);
            SQLite::Statement sale(
                c, "INSERT INTO transactions (id, invoice_no, subtotal, discount, tax,"
                   " rounding, total, paid, change, payment_method, status, created_at,"
                   " updated_at, device_id) VALUES (?, ?, 0, 0, ?, 0, ?, 0, 0, 'cash', ?, ?, ?,"
                   " 'dev')");
            SQLite::Statement item(c, "INSERT INTO transaction_items (id, transaction_id,"
                                      " product_id, variant_id, name_snapshot, price_snapshot,"
                                      " cost_snapshot, qty, discount, line_total)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
            // Counts on across all sales, not within one, so each line gets its own id.
            int line = 0;
            for (int i = 0; i < sales; ++i) {
                // Ids not in time order, a sale every 7 minutes over several
                // days, some of them void, a clock set back now and then.
                const std::string id = QStringLiteral("t%1").arg((i * 7919) % 100003).toStdString();
                // Sale 0 and every 97th after it move back a day. Sale 97 would be at 11:19 on 1
                // March and lands on 29 February, outside the first two ranges but inside the
                // third. The ids do not repeat, as 7919 and 100003 have no common factor and i
                // stays below 100003.
                const qint64 at = start + qint64(i) * 420 - (i % 97 == 0 ? 86400 : 0);
                sale.bind(1, id);
                sale.bind(2, "INV-" + id);
                sale.bind(3, int64_t(i % 5 * 100));
                // The total is not the sum of the lines, so a query that added up lines where it
                // should add up sales would give a different figure.
                sale.bind(4, int64_t(1000 + i % 13 * 250));
                // Void is tested first, so sale 187, divisible by both 11 and 17, is void.
                // Refunded sales still count, as fetchKeepsDayBoundariesAndCompletedSales() shows.
                sale.bind(5, i % 11 == 0 ? "void" : (i % 17 == 0 ? "refunded" : "completed"));
                sale.bind(6, int64_t(at));
                sale.bind(7, int64_t(at));
                sale.exec();
                sale.reset();
                // One to three lines a sale: sale 4 has 1 + 4 % 3 = 2.
                for (int l = 0; l < 1 + i % 3; ++l, ++line) {
                    // The lines of one sale differ by 5 or 10 before the remainder by 23, so no
                    // product comes twice in the same sale.
                    const int product = (i * 3 + l * 5) % 23;
                    item.bind(1, QStringLiteral("i%1").arg(line).toStdString());
                    item.bind(2, id);
                    item.bind(3, QStringLiteral("p%1").arg(product).toStdString());
                    // Products 0, 4, 8, 12, 16 and 20 are sold as variant v0 or v1. For the others
                    // the column is bound to null each time, because a reset keeps the old
                    // bindings and the last variant would otherwise carry over.
                    if (product % 4 == 0)
                        item.bind(4, QStringLiteral("v%1").arg(line % 2).toStdString());
                    else
                        item.bind(4);
                    // Renamed along the way: the first name in the range counts.
                    item.bind(
                        5,
                        QStringLiteral("Produk %1 (%2)").arg(product).arg(i / 500).toStdString());
                    // Price and cost depend on the product alone, so a unit earns 400 + 70 *
                    // product: product 2 sells at 1200, costs 660 and earns 540.
                    const int price = 1000 + product * 100;
                    const int qty = 1 + (i + l) % 4;
                    item.bind(6, price);
                    item.bind(7, 600 + product * 30);
                    item.bind(8, qty);
                    item.bind(9, price * qty);
                    item.exec();
                    item.reset();
                }
            }
            tx.commit();
        });
        // An index may change how fast the rows are found but not the figures. A query that
        // insisted on this index by name would fail here.
        if (dropIdIndex) {
            shop.write([](SQLite::Database &c) {
                c.exec("DROP INDEX idx_transactions_id_status_created_at");
            });
        }

        const QDate first = local(2024, 3, 1).date();
        // One day, a week, a span that holds every sale, and one far past the last sale. The third
        // begins on 29 February to take in the sales set back from 1 March, and runs over the
        // change to summer time on 31 March.
        const QList<DateRange> ranges = {localDaysRangeUtc(first, first),
                                         localDaysRangeUtc(first, first.addDays(6)),
                                         localDaysRangeUtc(first.addDays(-1), first.addDays(60)),
                                         localDaysRangeUtc(first.addDays(200), first.addDays(201))};
        for (const DateRange &range : ranges) {
            const ReportData data = await(shop.reports.fetchReportData(range), 30000);
            const SalesFigures figures = await(shop.reports.fetchSalesFigures(range), 30000);
            // The rows and the sums are read separately, so agreement here means that both reads
            // also draw the range's borders and skip void sales alike.
            QCOMPARE(figures.summary, computeSalesSummary(data));
            QCOMPARE(figures.grossProfit, computeGrossProfit(data));
            // There are at most 29 entries, 17 plain products and 6 with two variants. So 10 can
            // cut the list and 50 cannot, while -1 and 0 check that both ways treat such limits
            // the same.
            for (const qsizetype limit :
                 {qsizetype(10), qsizetype(50), qsizetype(-1), qsizetype(0)}) {
                const SalesReport report =
                    await(shop.reports.fetchSalesReport(range, limit), 30000);
                QCOMPARE(report.figures, figures);
                QCOMPARE(report.topProducts, computeTopProducts(data, limit));
            }
        }
        // Guards against a hollow pass: if nothing had been written, all the comparisons above
        // would hold between empty results.
        QVERIFY(!computeTopProducts(await(shop.reports.fetchReportData(ranges.at(2)), 30000))
                     .isEmpty());
    }

    // The average is a whole number with the fraction dropped: 15001 / 2 is 7500.5 and becomes
    // 7500, and 2 / 3 becomes 0. The first row has no sales and must not divide by zero.
    void salesSummary_data()
    {
        QTest::addColumn<QList<qint64>>("totals");
        QTest::addColumn<qint64>("totalSales");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("average");
        QTest::newRow("none") << QList<qint64>{} << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("fraction dropped")
            << QList<qint64>{10000, 5001} << qint64(15001) << qint64(2) << qint64(7500);
        QTest::newRow("exact") << QList<qint64>{3000, 6000, 9000} << qint64(18000) << qint64(3)
                               << qint64(6000);
        QTest::newRow("two thirds dropped")
            << QList<qint64>{1, 1, 0} << qint64(2) << qint64(3) << qint64(0);
        // Toward zero, not down: -10001 / 2 is -5000, not -5001.
        QTest::newRow("negative toward zero")
            << QList<qint64>{-10001, 0} << qint64(-10001) << qint64(2) << qint64(-5000);
    }

    void salesSummary()
    {
        QFETCH(QList<qint64>, totals);
        QFETCH(qint64, totalSales);
        QFETCH(qint64, count);
        QFETCH(qint64, average);
        // SalesSummary is filled in the order total, count, average.
        QCOMPARE(computeSalesSummary(salesWithTotals(totals)),
                 (SalesSummary{totalSales, count, average}));
    }

    // A product and its variant are sold in one sale with tax, and a void sale of 9 variants
    // follows. If the void sale counted, "A - X" would lead with 11 units instead of coming second
    // with 2.
    void bestSellersAndGrossProfit()
    {
        Shop shop;
        // Tax is on the sale, not on its lines: it counts in sales but not in profit.
        shop.addSale(local(2024, 3, 3, 9),
                     {{u"a"_s, std::nullopt, u"A"_s, 3, 5000, 3000},
                      {u"a"_s, u"x"_s, u"A - X"_s, 2, 8000, 6000}},
                     3410);
        shop.addSale(local(2024, 3, 3, 10), {{u"a"_s, u"x"_s, u"A - X"_s, 9, 8000, 6000}}, 0,
                     TransactionStatus::voidStatus);

        const ReportData data =
            await(shop.reports.fetchReportData(lastNDaysRangeUtc(1, QDate(2024, 3, 3))));
        QCOMPARE(computeTopProducts(data),
                 (QList<TopProductEntry>{{u"A"_s, 3, 15000}, {u"A - X"_s, 2, 16000}}));
        // Revenue less cost for each line: 6000 on the product and 4000 on the variant, 10000
        // together. The tax of 3410 appears only in the sales total below.
        QCOMPARE(computeGrossProfit(data), 15000 - 9000 + 16000 - 12000);
        QCOMPARE(computeSalesSummary(data).totalSales, 31000 + 3410);

        const DateRange day = lastNDaysRangeUtc(1, QDate(2024, 3, 3));
        const SalesFigures figures{computeSalesSummary(data), computeGrossProfit(data)};
        // Both sides leave out the limit, so this also holds the default of the database's list to
        // that of the calculation.
        QCOMPARE(await(shop.reports.fetchSalesReport(day)),
                 (SalesReport{figures, computeTopProducts(data)}));
        QCOMPARE(await(shop.reports.fetchSalesFigures(day)), figures);
    }

    // The summary and the best sellers for one person, or all: a sale counts
    // for the cashier it records, the owner's are those with none.
    void onePersonOrAll_data()
    {
        QTest::addColumn<int>("who"); // 0 everyone, 1 the owner, 2 Ani, 3 a cashier without sales
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("best");
        // All three sales, 10000 + 5000 + 2000. Teh leads with 3 units against 1, although Kopi
        // brought in more.
        QTest::newRow("everyone") << 0 << qint64(17000) << qint64(3)
                                  << QStringList{u"Teh"_s, u"Kopi"_s};
        QTest::newRow("the owner") << 1 << qint64(10000) << qint64(1) << QStringList{u"Kopi"_s};
        QTest::newRow("one cashier") << 2 << qint64(7000) << qint64(2) << QStringList{u"Teh"_s};
        // An unknown cashier gives zeros and an empty list, not an error and not everyone's
        // figures.
        QTest::newRow("a cashier who sold nothing") << 3 << qint64(0) << qint64(0) << QStringList{};
    }

    void onePersonOrAll()
    {
        QFETCH(int, who);
        QFETCH(qint64, total);
        QFETCH(qint64, count);
        QFETCH(QStringList, best);
        Shop shop;
        const QDateTime at = local(2024, 3, 3, 9);
        shop.addSale(at, {{u"k"_s, std::nullopt, u"Kopi"_s, 1, 10000, 5000}});
        const QString ani1 = shop.addSale(at, {{u"t"_s, std::nullopt, u"Teh"_s, 2, 2500, 1000}});
        const QString ani2 = shop.addSale(at, {{u"t"_s, std::nullopt, u"Teh"_s, 1, 2000, 1000}});
        // addSale() sets no cashier, so all three sales start as the owner's. This hands the two
        // Teh sales to "ani" and leaves the Kopi sale with the owner.
        shop.write([ani1, ani2](SQLite::Database &c) {
            SQLite::Statement st(c,
                                 "UPDATE transactions SET cashier_id = 'ani' WHERE id IN (?, ?)");
            sql::bindAll(st, {ani1, ani2});
            st.exec();
        });
        // The order of this list has to match the numbers in the who column.
        const SalesPerson person =
            QList<SalesPerson>{SalesPerson::everyone(), SalesPerson::owner(),
                               SalesPerson::cashier(u"ani"_s), SalesPerson::cashier(u"budi"_s)}
                .at(who);
        const DateRange day = lastNDaysRangeUtc(1, QDate(2024, 3, 3));
        const SalesFigures figures = await(shop.reports.fetchSalesFigures(day, person));
        QCOMPARE(figures.summary.totalSales, total);
        QCOMPARE(figures.summary.transactionCount, count);
        const SalesReport report = await(shop.reports.fetchSalesReport(day, 10, person));
        QCOMPARE(report.figures, figures);
        // Only the names are compared, in ranking order; the figures were checked above.
        QStringList names;
        for (const TopProductEntry &entry : report.topProducts)
            names << entry.name;
        QCOMPARE(names, best);
    }

    // Feeds hand-made lines to the calculation without a database, so the grouping and the ranking
    // are tested apart from the read.
    void bestSellerRanking()
    {
        auto line = [](const QString &product, std::optional<QString> variant, const QString &name,
                       qint64 qty, qint64 lineTotal) {
            TransactionItem item{};
            item.productId = product;
            item.variantId = variant;
            item.nameSnapshot = name;
            item.qty = qty;
            item.lineTotal = lineTotal;
            return item;
        };
        ReportData data;
        // Lines are grouped by product and variant, not by name. The two "kopi" lines become one
        // entry of 2 units and 200000 under the earlier name, and the two "teh" lines one of 4
        // units and 12000.
        data.items = {
            line(u"kopi"_s, std::nullopt, u"Kopi"_s, 1, 100000),
            line(u"teh"_s, std::nullopt, u"Teh"_s, 2, 6000),
            line(u"kopi"_s, std::nullopt, u"Kopi Susu"_s, 1, 100000), // renamed since
            line(u"roti"_s, u"keju"_s, u"Roti - Keju"_s, 5, 50000),
            line(u"roti"_s, u"coklat"_s, u"Roti - Coklat"_s, 1, 10000),
            line(u"teh"_s, std::nullopt, u"Teh"_s, 2, 6000),
        };
        // Units decide, not revenue; a rename keeps the first name seen.
        QCOMPARE(computeTopProducts(data),
                 (QList<TopProductEntry>{{u"Roti - Keju"_s, 5, 50000},
                                         {u"Teh"_s, 4, 12000},
                                         {u"Kopi"_s, 2, 200000},
                                         {u"Roti - Coklat"_s, 1, 10000}}));
        // The limit cuts after the ranking, so the two left are the best two. A limit above the
        // number of entries gives them all, and zero gives none.
        QCOMPARE(computeTopProducts(data, 2).size(), 2);
        QCOMPARE(computeTopProducts(data, 2).at(1).name, u"Teh"_s);
        QCOMPARE(computeTopProducts(data, 50).size(), 4);
        QVERIFY(computeTopProducts(data, 0).isEmpty());

        // A product's own line and its variant's line are separate entries.
        ReportData mixed;
        // Same product id, but only the second line has a variant: grouping by product alone would
        // give one entry of 4 units.
        mixed.items = {line(u"p"_s, std::nullopt, u"P"_s, 1, 1),
                       line(u"p"_s, u"v"_s, u"P - V"_s, 3, 3)};
        QCOMPARE(computeTopProducts(mixed).size(), 2);
    }

    // Figures past the money type's range are refused, in the database's sums
    // and in the calculations alike, never shown wrapped.
    void sumsPastTheRangeAreRefused()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        const QString tooLarge = u"Jumlah transaksi terlalu besar"_s;
        const DateRange day = lastNDaysRangeUtc(1, QDate(2024, 3, 3));
        {
            Shop shop; // two sales whose totals cannot be added
            // Each total fits by itself, so both rows can be stored and read back, and only adding
            // them passes the range.
            shop.addSaleOf(local(2024, 3, 3, 9), max - 10);
            shop.addSaleOf(local(2024, 3, 3, 10), max - 10);
            QCOMPARE(failureOf(shop.reports.fetchSalesFigures(day)), tooLarge);
            QCOMPARE(failureOf(shop.reports.fetchSalesReport(day)), tooLarge);
            const ReportData data = await(shop.reports.fetchReportData(day));
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, computeSalesSummary(data));
            // Both sales are of the product "px", so their line totals meet in one entry and
            // overflow there as well.
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, computeTopProducts(data));
        }
        {
            Shop shop; // one line whose cost × quantity cannot be formed
            // max / 2 + 1 is 2^62, and two of them make 2^63, one more than the type holds. The
            // price is only 1, so the sales total of 2 is fine and the failure comes from the
            // cost.
            shop.addSale(local(2024, 3, 3, 9), {{u"a"_s, std::nullopt, u"A"_s, 2, 1, max / 2 + 1}});
            QCOMPARE(failureOf(shop.reports.fetchSalesFigures(day)), tooLarge);
            QCOMPARE(failureOf(shop.reports.fetchSalesReport(day)), tooLarge);
            QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                     computeGrossProfit(await(shop.reports.fetchReportData(day))));
        }
        {
            Shop shop; // stock × cost past the range
            // The sell price is the cost plus 1000, which still fits at max / 2. Only the stock of
            // 3 times the cost goes past the range.
            const QString emas = shop.addProduct(u"Emas"_s, max / 2);
            shop.addMovement(emas, std::nullopt, 3, StockMovementType::initial, local(2024, 3, 1));
            QCOMPARE(failureOf(shop.reports.totalInventoryValue()), tooLarge);
            // An entry keeps quantity and cost apart, so listing the stock still works. The
            // product is formed, and refused, when the total is worked out.
            const QList<StockValueEntry> entries = await(shop.reports.stockValueEntries());
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, totalInventoryValue(entries));
        }
    }

    // Stock is the sum of a product's movements, or of each variant's when the product has
    // variants. The shop holds one product for each case that is counted, left out or valued in
    // its own way.
    void stockValue()
    {
        Shop shop;
        const QDateTime t = local(2024, 3, 1);
        const QString gula = shop.addProduct(u"Gula"_s, 12000);
        shop.addMovement(gula, std::nullopt, 10, StockMovementType::initial, t);
        shop.addMovement(gula, std::nullopt, -3, StockMovementType::sale, t);
        // A stray variant movement on a product without variants is not its stock.
        shop.addMovement(gula, u"stray"_s, 50, StockMovementType::purchase, t);

        const QString minus = shop.addProduct(u"Minus"_s, 1000);
        // Sold without ever being stocked. Negative stock stays in the list and lowers the total
        // by 2 * 1000.
        shop.addMovement(minus, std::nullopt, -2, StockMovementType::sale, t);

        // The product's own cost is deliberately far off: with variants only the variants' costs
        // count, so 99999 must not show in any value.
        const QString kaos = shop.addProduct(u"Kaos"_s, 99999, true);
        const QString merah = shop.addVariant(kaos, u"Merah"_s, 20000);
        // A deleted variant gets no entry, while the two around it do.
        shop.addVariant(kaos, u"Hapus"_s, 20000, true);
        const QString biru = shop.addVariant(kaos, u"Biru"_s, 25000);
        shop.addMovement(kaos, std::nullopt, 100, StockMovementType::initial, t); // ignored
        shop.addMovement(kaos, merah, 4, StockMovementType::purchase, t);
        shop.addMovement(kaos, biru, 2, StockMovementType::purchase, t);
        shop.addMovement(kaos, biru, -1, StockMovementType::sale, t);

        shop.addProduct(u"Tanpa Varian"_s, 5000, true); // flagged, none left: no entry
        const QString inactive = shop.addProduct(u"Nonaktif"_s, 1000, false, false);
        shop.addMovement(inactive, std::nullopt, 10, StockMovementType::initial, t);
        shop.addProduct(u"Dihapus"_s, 1000, false, true, true);
        // A product without a single movement is listed with a stock of 0, unlike the flagged
        // product without variants, which has no entry.
        shop.addProduct(u"Kosong"_s, 3000);

        const QList<StockValueEntry> entries = await(shop.reports.stockValueEntries());
        // Comparing the lists also checks the order, which here is the one in which products and
        // variants were added.
        QCOMPARE(entries, (QList<StockValueEntry>{{u"Gula"_s, 7, 12000},
                                                  {u"Minus"_s, -2, 1000},
                                                  {u"Kaos - Merah"_s, 4, 20000},
                                                  {u"Kaos - Biru"_s, 1, 25000},
                                                  {u"Kosong"_s, 0, 3000}}));
        // 7 * 12000, -2 * 1000, 4 * 20000 and 1 * 25000, together 187000. The database's own total
        // has to come to the same.
        QCOMPARE(totalInventoryValue(entries), 84000 - 2000 + 80000 + 25000);
        QCOMPARE(await(shop.reports.totalInventoryValue()), totalInventoryValue(entries));
        QCOMPARE(totalInventoryValue({}), 0);
    }

    // A product is slow when it had no sale in the 30 days before now. Each product here tries one
    // side of that rule, and its name says what it stands for.
    void slowMovers()
    {
        Shop shop;
        // Given in UTC so that days of 24 hours can be subtracted in seconds without a change of
        // clock moving the cut-off.
        const QDateTime now = QDateTime(QDate(2024, 6, 30), QTime(12, 0), Qt::UTC);
        const qint64 day = 24 * 60 * 60;

        const QString sold31 = shop.addProduct(u"Lama"_s, 1000);
        shop.addMovement(sold31, std::nullopt, -1, StockMovementType::sale, now.addSecs(-31 * day));
        const QString stockedYesterday = shop.addProduct(u"Baru Masuk"_s, 1000);
        // New stock is not a sale, and neither is the adjustment below, though it lowers the
        // stock. The product stays slow despite both.
        shop.addMovement(stockedYesterday, std::nullopt, 20, StockMovementType::purchase,
                         now.addSecs(-day));
        shop.addMovement(stockedYesterday, std::nullopt, -2, StockMovementType::adjustment,
                         now.addSecs(-day));
        const QString sold29 = shop.addProduct(u"Laris"_s, 1000);
        // The latest sale decides: the one 31 days ago alone would make it slow, the one 29 days
        // ago takes it off the list.
        shop.addMovement(sold29, std::nullopt, -1, StockMovementType::sale, now.addSecs(-31 * day));
        shop.addMovement(sold29, std::nullopt, -1, StockMovementType::sale, now.addSecs(-29 * day));
        const QString variantSold = shop.addProduct(u"Kaos"_s, 1000, true);
        // A variant's sale counts for its product, so "Kaos" is not slow.
        shop.addMovement(variantSold, u"v-merah"_s, -1, StockMovementType::sale, now.addSecs(-day));
        const QString atCutOff = shop.addProduct(u"Pas Batas"_s, 1000);
        // A sale exactly 30 days ago still counts as recent. One second earlier, as for the next
        // product, it does not.
        shop.addMovement(atCutOff, std::nullopt, -1, StockMovementType::sale,
                         now.addSecs(-30 * day));
        const QString justBefore = shop.addProduct(u"Lewat Sedetik"_s, 1000);
        shop.addMovement(justBefore, std::nullopt, -1, StockMovementType::sale,
                         now.addSecs(-30 * day - 1));
        // Never sold either, but an inactive product is left out, while the active one below is
        // listed.
        shop.addProduct(u"Nonaktif"_s, 1000, false, false);
        shop.addProduct(u"Tak Pernah"_s, 1000);

        QCOMPARE(namesOf(await(shop.reports.slowMovingProducts(now))),
                 (QStringList{u"Lama"_s, u"Baru Masuk"_s, u"Lewat Sedetik"_s, u"Tak Pernah"_s}));
    }

    // The dashboard takes a single local day. The sale at 23:59:59 belongs to 3 March and the one
    // at midnight to the next day.
    void dashboard()
    {
        Shop shop;
        const QDate today(2024, 3, 3);
        shop.addSale(local(2024, 3, 3, 8), {{u"a"_s, std::nullopt, u"A"_s, 2, 5000, 3000}});
        shop.addSale(local(2024, 3, 3, 23, 59, 59), {{u"b"_s, std::nullopt, u"B"_s, 1, 5001, 1}});
        shop.addSale(local(2024, 3, 4, 0, 0, 0), {{u"b"_s, std::nullopt, u"B"_s, 1, 7000, 1}});
        shop.addSale(local(2024, 3, 3, 9), {{u"b"_s, std::nullopt, u"B"_s, 1, 9000, 1}}, 0,
                     TransactionStatus::refunded);

        // The low stock count comes in as a ready future, so its number is simply passed through
        // and the test is about the sales figures.
        const DashboardData data =
            await(loadDashboard(shop.reports, QtFuture::makeReadyFuture(qsizetype(3)), today));
        // The sale returned since still counts on the day it was sold.
        QCOMPARE(data.summary, (SalesSummary{15001 + 9000, 3, 8000}));
        // The three sales earn 2 * (5000 - 3000), 5001 - 1 and 9000 - 1. The average above is
        // 24001 / 3 with the fraction dropped.
        QCOMPARE(data.grossProfit, 4000 + 5000 + 8999);
        QCOMPARE(data.lowStockCount, 3);

        const DashboardData nextDay = await(
            loadDashboard(shop.reports, QtFuture::makeReadyFuture(qsizetype(0)), today.addDays(1)));
        QCOMPARE(nextDay.summary, (SalesSummary{7000, 1, 7000}));
        QCOMPARE(nextDay.lowStockCount, 0);
    }

    // Uses the overload that counts low stock from the database itself. Stock equal to the
    // threshold counts as low, and a product with variants is judged by each variant.
    void dashboardCountsLowStock()
    {
        Shop shop;
        StockRepository stock(*shop.db);
        const QDateTime t = local(2024, 3, 1);
        const QString atThreshold = shop.addProduct(u"Pas"_s, 1000);
        shop.addMovement(atThreshold, std::nullopt, 5, StockMovementType::initial, t);
        const QString above = shop.addProduct(u"Cukup"_s, 1000);
        shop.addMovement(above, std::nullopt, 6, StockMovementType::initial, t);
        const QString kaos = shop.addProduct(u"Kaos"_s, 1000, true);
        const QString merah = shop.addVariant(kaos, u"Merah"_s, 1000);
        shop.addMovement(kaos, merah, 2, StockMovementType::purchase, t);
        // addSale() writes no stock movement, so "Cukup" stays at 6 and above the threshold.
        shop.addSale(local(2024, 3, 3, 8), {{above, std::nullopt, u"Cukup"_s, 1, 5000, 1000}});

        // Default threshold 5: "Pas" at 5 and "Kaos - Merah" at 2.
        const DashboardData data = await(loadDashboard(shop.reports, stock, QDate(2024, 3, 3)));
        QCOMPARE(data.lowStockCount, 2);
        QCOMPARE(data.summary, (SalesSummary{5000, 1, 5000}));
        QCOMPARE(data.grossProfit, 4000);

        // The same repository is asked again and must use the new setting. At a threshold of 2
        // only "Kaos - Merah" is still low.
        await(SettingsRepository(*shop.db).set(SettingKeys::kLowStockThreshold, u"2"_s));
        QCOMPARE(await(loadDashboard(shop.reports, stock, QDate(2024, 3, 3))).lowStockCount, 1);
    }

    // The dashboard joins two reads, and a failure of either has to reach the caller instead of a
    // half-filled result.
    void dashboardFailsWithEitherRead()
    {
        Shop shop;
        QPromise<qsizetype> lowStock;
        lowStock.start();
        // The future has already failed when it is handed over. Its message has to come out
        // unchanged, while the sales read beside it works.
        lowStock.setException(std::make_exception_ptr(std::runtime_error("stok tidak terbaca")));
        lowStock.finish();
        QCOMPARE(failureOf(loadDashboard(shop.reports, lowStock.future(), QDate(2024, 3, 3))),
                 u"stok tidak terbaca"_s);

        // A database that cannot open fails the sales read.
        AppDatabase broken([] { return QString(); });
        ReportRepository reports(broken);
        // The stock count is ready and good here, so the failure has to come from the sales read.
        QVERIFY(
            !failureOf(loadDashboard(reports, QtFuture::makeReadyFuture(qsizetype(1)))).isEmpty());
        QVERIFY(!failureOf(reports.stockValueEntries()).isEmpty());
        QVERIFY(!failureOf(reports.slowMovingProducts()).isEmpty());
        StockRepository stock(broken);
        // Now both reads fail, and the dashboard must still end with an error.
        QVERIFY(!failureOf(loadDashboard(reports, stock)).isEmpty());
    }

    // Range and cache belong to the context, so the report screens see the same period and share
    // its read. The test follows both through one context, and the order of the steps from the
    // first handle on matters.
    void sharedDateRange()
    {
        RegistryFixture registry;
        AppContext &context = *registry.context;
        ReportDateRangeNotifier &range = context.reportDateRange();
        QCOMPARE(&range, &context.reportDateRange());
        // Before anyone sets it, the shared range is today.
        QCOMPARE(range.value(), lastNDaysRangeUtc(1));

        QSignalSpy spy(&range, &ReportDateRangeNotifier::changed);
        const DateRange week = lastNDaysRangeUtc(7);
        range.setRange(week);
        // Setting an equal range again must stay silent, so listeners do not reload for nothing:
        // two calls, one signal.
        range.setRange(week);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(context.reportDateRange().value(), week);

        // The two sales reports of one range share one read while either
        // holds it; once neither does, the range is read afresh.
        SalesReportCache &reports = context.salesReports();
        SalesReportCache::Handle summary = reports.report(week);
        SalesReportCache::Handle best = reports.report(week);
        // The same pointer, not merely equal results: the second request joins the first read.
        QCOMPARE(summary.get(), best.get());
        QVERIFY(reports.report(lastNDaysRangeUtc(30)).get() != summary.get());
        // Awaited before the sale below is made, so the shared read is known to have finished with
        // no sales.
        QCOMPARE(await(*summary).figures.summary.transactionCount, 0);
        SaleRepository sales(context.database());
        // No time is given, so the sale falls on today, inside the week. It is paid exactly: 2 *
        // 3000 = 6000.
        await(sales.createSale({.deviceId = u"dev"_s,
                                .invoiceNo = u"INV-1"_s,
                                .items = {{.productId = u"p"_s,
                                           .name = u"Teh"_s,
                                           .price = 3000,
                                           .costPrice = 1000,
                                           .qty = 2}},
                                .paid = 6000}));
        // Still 0 after the sale, because the handles above keep the old result alive and the
        // cache hands it out again.
        QCOMPARE(await(*reports.report(week)).figures.summary.transactionCount, 0);
        // Both handles have to go: as long as one is left, the next request would get the old
        // result.
        summary.reset();
        best.reset();
        // The temporary handle lives until the end of the whole expression, so it holds the read
        // while await() waits for it.
        const SalesReport fresh = await(*reports.report(week));
        // Total 6000 from 1 sale, average 6000, and a profit of 2 * (3000 - 1000) = 4000.
        QCOMPARE(fresh.figures, (SalesFigures{{6000, 1, 6000}, 4000}));
        QCOMPARE(fresh.topProducts, (QList<TopProductEntry>{{u"Teh"_s, 2, 6000}}));

        // The registry's repository reads the registry's database.
        QCOMPARE(await(context.reportRepository().fetchReportData(week)).transactions.size(), 1);
        QCOMPARE(&context.reportRepository(), &context.reportRepository());
    }
};

// No widgets are used, so the tests run on a core application and need no display.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
