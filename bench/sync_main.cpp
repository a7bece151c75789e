// warmika-bench-sync: the speed of sharing a shop between its computers, on
// real processes: Debian's PostgreSQL in a throwaway cluster, the dev backend's
// REST layer over it, and tills in this process with the program's own sync
// service at its real pace. Prints the five figures and their targets:
//
//   1. a sale made online shows on the other till (p95 under 5 s);
//   2. 10,000 sales made offline are sent once the network is back (< 60 s);
//   3. a new computer joining the large shop has the catalog and stock (< 2 min);
//   4. the GUI thread's longest pause while syncing (< 16 ms);
//   5. create_sale_10_lines while the sync runs, against without on the same
//      file (<= 1.3x).
//
//     warmika-bench-sync [--shop DIR] [--sales N] [--online N]
//
// --shop names a folder holding a generated shop (warmika-bench-generate); its
// file is copied, the copy is sent to the server as a shop of its own, and a
// new computer joins that shop. Without it figure 3 is skipped. See README.md.
#include "machine_load.h"

#include "support/pg_cluster.h"
#include "support/sync_till.h"
#include "tools/dev_backend_process.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTimer>

#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

const QString kPassword = u"rahasia123"_s;

// The GUI thread's pauses: a timer asked to fire every millisecond, and the
// longest time between two of its firings. Two measures: the wall clock (what
// the user meets, the machine's own scheduling included) and the GUI thread's
// own processor time between two firings (the work of the program that held
// the timer up, whatever the machine did meanwhile).
class PauseMeter : public QObject
{
public:
    PauseMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (m_last > 0) {
                m_longest = std::max(m_longest, now - m_last);
                m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            }
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longest = m_longestCpu = m_last = 0;
        m_clock.start();
        m_timer.start();
    }
    struct Pause
    {
        double wallMs;
        double workMs;
    };
    Pause stop()
    {
        m_timer.stop();
        return {double(m_longest) / 1e6, double(m_longestCpu) / 1e6};
    }

private:
    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestCpu = 0;
};

// Runs the event loop until `done` holds, looking every 20 ms; the timers of
// the sync and of the pause meter go on meanwhile, as in the program.
bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || timer.elapsed() > limitMs)
            loop.quit();
    });
    look.start();
    if (!done())
        loop.exec();
    return done();
}

// The figures of the run with their targets, printed as a table at the end.
class Figures
{
public:
    void add(const QString &name, double ms, const QString &target, bool met)
    {
        m_rows.push_back({name, ms, target, met});
    }
    void print() const
    {
        std::printf("\n| figure | value | target | met |\n|---|---:|---|---|\n");
        for (const Row &row : m_rows) {
            std::printf("| %s | %.1f | %s | %s |\n", qPrintable(row.name), row.value,
                        qPrintable(row.target), row.met ? "yes" : "no");
        }
    }

private:
    struct Row
    {
        QString name;
        double value;
        QString target;
        bool met;
    };
    std::vector<Row> m_rows;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

void addProducts(SyncTill &till, int count)
{
    await(till.db->run([count](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        SQLite::Statement p(db, "INSERT INTO products (id, name, cost_price, sell_price, "
                                "created_at, updated_at) VALUES (?, ?, 500, 1000, 1, 1)");
        for (int i = 0; i < count; ++i) {
            // Built through Qt: GCC 12 at -O3 misreads a literal plus
            // std::to_string as an overflow.
            p.bind(1, u"p%1"_s.arg(i).toStdString());
            p.bind(2, u"Barang %1"_s.arg(i).toStdString());
            p.exec();
            p.reset();
        }
        tx.commit();
    }));
}

SaleRepository::NewSale saleOf(const QStringList &products, int lines, int n)
{
    SaleRepository::NewSale sale;
    sale.invoiceNo = u"INV-B-%1"_s.arg(n);
    for (int i = 0; i < lines; ++i) {
        const QString id = products.at((n * lines + i) % products.size());
        sale.items.append({.productId = id, .name = id, .price = 1000 + i, .qty = 1 + i % 3});
        sale.paid += (1000 + i) * (1 + i % 3);
    }
    return sale;
}

// The time of one sale of ten lines, in milliseconds: from the call until the
// GUI thread hears it is stored, as the payment sheet does; and its parts, by
// two jobs that do nothing around it on the worker: the wait for the worker
// (the jobs ahead of it) and the sale's own job.
struct SaleTime
{
    double totalMs = 0;
    double queueMs = 0;
    double workMs = 0;
};

SaleTime timedSaleParts(SyncTill &till, const QStringList &products, int n)
{
    QElapsedTimer timer;
    timer.start();
    auto started = std::make_shared<std::atomic<qint64>>(0);
    auto ended = std::make_shared<std::atomic<qint64>>(0);
    const auto before = till.db->run([timer, started](SQLite::Database &) {
        started->store(timer.nsecsElapsed());
        return 0;
    });
    QFutureWatcher<Receipt> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(till.sales->createSale(saleOf(products, 10, n)));
    const auto after = till.db->run([timer, ended](SQLite::Database &) {
        ended->store(timer.nsecsElapsed());
        return 0;
    });
    if (!watcher.isFinished())
        loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    (void)watcher.result(); // rethrows a failure
    await(before);
    await(after);
    return {ms, double(started->load()) / 1e6, double(ended->load() - started->load()) / 1e6};
}

double timedSale(SyncTill &till, const QStringList &products, int n)
{
    return timedSaleParts(till, products, n).totalMs;
}

// The medians of sales' times and of their parts.
struct SaleTimes
{
    std::vector<double> total;
    std::vector<double> queue;
    std::vector<double> work;
    void add(const SaleTime &t)
    {
        total.push_back(t.totalMs);
        queue.push_back(t.queueMs);
        work.push_back(t.workMs);
    }
};

// The time a job that does nothing waits on the worker, in milliseconds.
double timedNothing(SyncTill &till)
{
    QElapsedTimer timer;
    timer.start();
    QFutureWatcher<int> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(till.db->run([](SQLite::Database &) { return 0; }));
    if (!watcher.isFinished())
        loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A sale of ten lines every `everyMs` at the counter of `till`, each timed,
// while the sync does its work.
class CounterSales : public QObject
{
public:
    CounterSales(SyncTill &till, QStringList products, int firstInvoice, int everyMs)
        : m_till(till)
        , m_products(std::move(products))
        , m_next(firstInvoice)
    {
        m_timer.setInterval(everyMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_waits.push_back(timedNothing(m_till));
            m_times.add(timedSaleParts(m_till, m_products, m_next++));
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    const std::vector<double> &times() const { return m_times.total; }
    const SaleTimes &parts() const { return m_times; }
    // What a job that does nothing waited meanwhile: the worker's queue.
    const std::vector<double> &waits() const { return m_waits; }
    int count() const { return int(m_times.total.size()); }

private:
    SyncTill &m_till;
    QStringList m_products;
    int m_next;
    QTimer m_timer;
    SaleTimes m_times;
    std::vector<double> m_waits;
};

// A till signed in to `email`'s shop; with `file`, on a copy of that shop file
// (copied before the till first opens its file).
std::unique_ptr<SyncTill> tillOf(const DevBackendProcess &backend, const QString &email,
                                 SyncOptions options = {}, const QString &file = {})
{
    auto till = std::make_unique<SyncTill>(backend.url(), backend.anonKey(), options,
                                           BackendClient::Timeouts{10000, 30000});
    if (!file.isEmpty() && !QFile::copy(file, till->filePath()))
        return nullptr;
    till->signIn(email, kPassword);
    return till;
}

QStringList productIdsOf(const QString &file, int limit)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT id FROM products WHERE deleted_at IS NULL LIMIT ?");
    st.bind(1, limit);
    QStringList ids;
    while (st.executeStep())
        ids << QString::fromStdString(st.getColumn(0).getString());
    return ids;
}

qint64 countIn(const QString &file, const char *table)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(QString(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)).toStdString())
        .getInt64();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes, also into a file
    QCommandLineParser parser;
    parser.addOption(
        {u"shop"_s, u"A generated shop's folder, for the joining figure."_s, u"dir"_s});
    parser.addOption({u"sales"_s, u"Sales made offline."_s, u"n"_s, u"10000"_s});
    parser.addOption({u"online"_s, u"Sales timed from one till to the other."_s, u"n"_s, u"100"_s});
    parser.process(app);
    const int offlineSales = parser.value(u"sales"_s).toInt();
    const int onlineSales = parser.value(u"online"_s).toInt();

    PgCluster cluster;
    if (!cluster.start()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(cluster.errorText()));
        return 1;
    }
    const QString url = cluster.createLedgerDatabase();
    DevBackendProcess backend;
    if (url.isEmpty() ||
        !backend.start({u"--postgres"_s, url, u"--autoconfirm"_s, u"--demo-account"_s,
                        u"toko@bench.test:"_s + kPassword, u"--demo-account"_s,
                        u"besar@bench.test:"_s + kPassword})) {
        std::fprintf(stderr, "dev backend: %s %s\n", qPrintable(cluster.errorText()),
                     qPrintable(backend.errorText()));
        return 1;
    }
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    Figures figures;
    PauseMeter pauses;

    // 1. Online: each sale on A, the time until B holds it.
    auto a = tillOf(backend, u"toko@bench.test"_s);
    auto b = tillOf(backend, u"toko@bench.test"_s);
    addProducts(*a, 200);
    a->service->start();
    b->service->start();
    if (!spinUntil([&] { return a->waitSynced(0) && b->waitSynced(0); }, 60000) ||
        !spinUntil([&] { return b->scalar(u"SELECT COUNT(*) FROM products"_s) == 200; }, 60000)) {
        std::fprintf(stderr, "the tills did not join the shop\n");
        return 1;
    }
    QStringList products;
    for (int i = 0; i < 200; ++i)
        products << u"p%1"_s.arg(i);
    if (qEnvironmentVariableIsSet("EXP")) {
        pauses.start();
        QElapsedTimer idle;
        idle.start();
        spinUntil([&] { return idle.elapsed() > 15000; }, 20000);
        const PauseMeter::Pause idlePause = pauses.stop();
        std::printf("idle, synced: longest pause %.1f ms (work %.1f ms)\n", idlePause.wallMs,
                    idlePause.workMs);
    }
    std::vector<double> shown;
    pauses.start();
    for (int n = 0; n < onlineSales; ++n) {
        QElapsedTimer timer;
        timer.start();
        const QString id = await(a->sales->createSale(saleOf(products, 3, n))).saleId;
        const QString seen = u"SELECT COUNT(*) FROM transactions WHERE id = '%1'"_s.arg(id);
        if (!spinUntil([&] { return b->scalar(seen) == 1; }, 30000)) {
            std::fprintf(stderr, "sale %d never reached the other till\n", n);
            return 1;
        }
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const PauseMeter::Pause onlinePause = pauses.stop();
    figures.add(u"sale_shown_on_other_till_p95"_s, percentile(shown, 0.95), u"< 5000 ms"_s,
                percentile(shown, 0.95) < 5000);
    std::printf("online: %d sales, p50 %.0f ms, p95 %.0f ms, max %.0f ms\n", onlineSales,
                percentile(shown, 0.5), percentile(shown, 0.95), percentile(shown, 1.0));

    // 2. A day offline: the sales wait in the outbox, then go.
    auto c = tillOf(backend, u"toko@bench.test"_s);
    c->service->start();
    if (!spinUntil([&] { return c->waitSynced(0); }, 60000))
        return 1;
    await(c->service->setSharing(false));
    SaleTimes aloneBefore;
    for (int n = 0; n < 50; ++n)
        aloneBefore.add(timedSaleParts(*c, products, 500000 + n));
    for (int n = 0; n < offlineSales; ++n)
        (void)await(c->sales->createSale(saleOf(products, 3, 100000 + n)));
    // Alone again with the backlog in the file, as the sending finds it, and
    // at the pace of the sales while sending: the same shop, sharing off.
    CounterSales aloneSales(*c, products, 550000, 100);
    if (!spinUntil([&] { return aloneSales.count() >= 50; }, 120000))
        return 1;
    aloneSales.stop();
    const SaleTimes aloneAfter = aloneSales.parts();
    const std::vector<double> &alone = aloneAfter.total;
    const qint64 waiting = await(c->repo->waiting()).rows;
    QElapsedTimer sending;
    sending.start();
    pauses.start();
    await(c->service->setSharing(true));
    // Sales at the counter while the backlog goes out, one every 100 ms.
    CounterSales counterSales(*c, products, 600000, 100);
    const bool sent = spinUntil(
        [&] { return c->status->value().waiting == 0 && c->phase() == SyncState::Phase::Synced; },
        600000);
    counterSales.stop();
    const std::vector<double> &whileSending = counterSales.times();
    std::printf("the worker's queue while sending: p50 %.2f ms, p90 %.2f ms\n",
                median(counterSales.waits()), percentile(counterSales.waits(), 0.9));
    const int sold = counterSales.count();
    const double sendMs = double(sending.elapsed());
    const PauseMeter::Pause sendingPause = pauses.stop();
    std::printf("offline: %d sales (%lld rows) sent in %.1f s%s\n", offlineSales,
                static_cast<long long>(waiting), sendMs / 1000, sent ? "" : " (not all)");
    figures.add(u"offline_10000_sales_sent"_s, sendMs, u"< 60000 ms"_s, sent && sendMs < 60000);
    const double ratio = median(whileSending) / median(alone);
    std::printf("create_sale_10_lines: %.2f ms alone (%.2f ms before the backlog was written), "
                "%.2f ms while sending (%d sales), ratio %.2f (%.2f against before the "
                "backlog)\n",
                median(alone), median(aloneBefore.total), median(whileSending), sold, ratio,
                median(whileSending) / median(aloneBefore.total));
    const auto printParts = [](const char *name, const SaleTimes &t) {
        std::printf("  %s: p50 %.2f ms = waiting for the worker %.2f + its own job %.2f + "
                    "heard on the GUI thread %.2f (p90 %.2f / %.2f / %.2f)\n",
                    name, median(t.total), median(t.queue), median(t.work),
                    median(t.total) - median(t.queue) - median(t.work), percentile(t.total, 0.9),
                    percentile(t.queue, 0.9), percentile(t.work, 0.9));
    };
    printParts("alone, before the backlog", aloneBefore);
    printParts("alone, with the backlog", aloneAfter);
    printParts("while sending", counterSales.parts());

    // 3. A new computer joins the large shop.
    PauseMeter::Pause joinPause{0, 0};
    PauseMeter::Pause seedPause{0, 0};
    double largeRatio = 0;
    if (parser.isSet(u"shop"_s)) {
        const QString source = QDir(parser.value(u"shop"_s)).filePath(u"warmika.sqlite"_s);
        SyncOptions seeding;
        seeding.windowRows = 1000;
        seeding.windowsPerCycle = 50;
        auto d = tillOf(backend, u"besar@bench.test"_s, seeding, source);
        if (!d) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 1;
        }
        const QStringList sellable = productIdsOf(source, 500);
        // A sale of ten lines on the large shop's own file, before any
        // sharing, and then while the whole shop is sent.
        std::vector<double> largeAlone;
        for (int n = 0; n < 50; ++n)
            largeAlone.push_back(timedSale(*d, sellable, 400000 + n));
        QElapsedTimer first;
        first.start();
        pauses.start();
        d->service->start();
        CounterSales seller(*d, sellable, 450000, 100);
        const bool seeded = spinUntil([&] { return d->waitSynced(0); }, 3600000);
        seller.stop();
        const std::vector<double> &largeSending = seller.times();
        const int largeSold = seller.count();
        seedPause = pauses.stop();
        if (!seeded) {
            std::fprintf(stderr, "the large shop was not sent\n");
            return 1;
        }
        largeRatio = median(largeSending) / median(largeAlone);
        std::printf("the large shop first sent in %.0f s; create_sale_10_lines on it: %.2f ms "
                    "alone, %.2f ms while sending (%d sales), ratio %.2f\n",
                    double(first.elapsed()) / 1000, median(largeAlone), median(largeSending),
                    largeSold, largeRatio);
        const qint64 productCount = countIn(d->filePath(), "products");
        const qint64 movementCount = countIn(d->filePath(), "stock_movements");

        // A new computer: nothing of its own, so its counter waits for the
        // shop's data and nothing is sold there meanwhile.
        auto e = tillOf(backend, u"besar@bench.test"_s);
        QElapsedTimer joining;
        joining.start();
        pauses.start();
        e->service->start();
        double catalogMs = -1;
        const bool joined = spinUntil(
            [&] {
                if (catalogMs < 0 &&
                    e->scalar(u"SELECT COUNT(*) FROM products"_s) >= productCount &&
                    e->scalar(u"SELECT COUNT(*) FROM stock_movements"_s) >= movementCount)
                    catalogMs = double(joining.elapsed());
                return catalogMs >= 0 && await(e->repo->identity()).joined;
            },
            3600000);
        joinPause = pauses.stop();
        const double allMs = double(joining.elapsed());
        std::printf("join: catalog and stock in %.1f s, everything in %.1f s%s\n", catalogMs / 1000,
                    allMs / 1000, joined ? "" : " (not done)");
        figures.add(u"join_large_shop_catalog_and_stock"_s, catalogMs, u"< 120000 ms"_s,
                    joined && catalogMs >= 0 && catalogMs < 120000);
    }

    const double longestWall =
        std::max({onlinePause.wallMs, sendingPause.wallMs, seedPause.wallMs, joinPause.wallMs});
    const double longestWork =
        std::max({onlinePause.workMs, sendingPause.workMs, seedPause.workMs, joinPause.workMs});
    std::printf("GUI thread's longest pause (wall clock / its own work): %.1f / %.1f ms online, "
                "%.1f / %.1f ms sending the offline sales, %.1f / %.1f ms sending the large "
                "shop, %.1f / %.1f ms joining it\n",
                onlinePause.wallMs, onlinePause.workMs, sendingPause.wallMs, sendingPause.workMs,
                seedPause.wallMs, seedPause.workMs, joinPause.wallMs, joinPause.workMs);
    figures.add(u"gui_longest_pause_while_syncing (work)"_s, longestWork, u"< 16 ms"_s,
                longestWork < 16);
    figures.add(u"gui_longest_pause_while_syncing (wall clock)"_s, longestWall, u"< 16 ms"_s,
                longestWall < 16);
    // On the benchmark's large shop, as create_sale_10_lines of the data
    // benchmarks; the small shop's own figure is printed above.
    const double shownRatio = parser.isSet(u"shop"_s) ? largeRatio : ratio;
    figures.add(u"create_sale_10_lines_while_syncing_ratio"_s, shownRatio, u"<= 1.3"_s,
                shownRatio <= 1.3);
    std::printf("load average at the end: %s\n", qPrintable(bench::loadAverage()));
    figures.print();
    return 0;
}
